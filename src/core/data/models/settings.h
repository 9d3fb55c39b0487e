#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace vantrel {

/// The user's background-picture settings, as kept in config.yaml.
class Settings {
public:
    Settings() = default;
    Settings(bool showBackgroundImage, QString backgroundImagePath)
        : m_showBackgroundImage(showBackgroundImage),
          m_backgroundImagePath(std::move(backgroundImagePath)) {}

    /// Whether the background picture is shown behind the home and installation pages.
    [[nodiscard]] bool showBackgroundImage() const { return m_showBackgroundImage; }
    /// The picture's path as stored (relative to the working directory when picked through the
    /// application); empty when there is none.
    [[nodiscard]] const QString& backgroundImagePath() const { return m_backgroundImagePath; }

    /// The picture file when the path is set and a file exists there (asked afresh each time):
    /// its absolute path.
    [[nodiscard]] std::optional<QString> backgroundImageFile() const;

    /// A copy with the given fields replaced.
    [[nodiscard]] Settings copyWith(std::optional<bool> showBackgroundImage,
                                    const std::optional<QString>& backgroundImagePath = {}) const;

    /// "Settings(showBackgroundImage: true, backgroundImagePath: pictures\sea.png)".
    [[nodiscard]] QString toString() const;

    friend bool operator==(const Settings&, const Settings&) = default;

private:
    bool m_showBackgroundImage = false;
    QString m_backgroundImagePath;
};

[[nodiscard]] size_t qHash(const Settings& settings, size_t seed = 0) noexcept;

}  // namespace vantrel
