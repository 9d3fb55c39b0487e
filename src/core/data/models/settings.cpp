/*
 * Gives Settings its picture-file lookup, field-wise copy, text form and hash. The hash mixes the
 * same two fields that the defaulted equality compares, so equal settings hash alike.
 */
#include "core/data/models/settings.h"

#include <QFileInfo>
#include <QHashFunctions>

namespace vantrel {

std::optional<QString> Settings::backgroundImageFile() const {
    if (m_backgroundImagePath.isEmpty()) return std::nullopt;
    const QFileInfo file(m_backgroundImagePath);
    // A folder or a missing path gives nothing, so a stale setting yields no picture.
    if (!file.isFile()) return std::nullopt;
    // A stored relative path is resolved against the current directory at the time of the call.
    return file.absoluteFilePath();
}

Settings Settings::copyWith(std::optional<bool> showBackgroundImage,
                            const std::optional<QString>& backgroundImagePath) const {
    // An empty optional keeps the old field; an empty string given as the path does replace it.
    return Settings(showBackgroundImage.value_or(m_showBackgroundImage),
                    backgroundImagePath.value_or(m_backgroundImagePath));
}

QString Settings::toString() const {
    return QStringLiteral("Settings(showBackgroundImage: %1, backgroundImagePath: %2)")
        .arg(m_showBackgroundImage ? QStringLiteral("true") : QStringLiteral("false"),
             m_backgroundImagePath);
}

size_t qHash(const Settings& settings, size_t seed) noexcept {
    return qHashMulti(seed, settings.showBackgroundImage(), settings.backgroundImagePath());
}

}  // namespace vantrel
