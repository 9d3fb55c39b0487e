/*
 * Builds a local-file URL for the settings' background picture, adding a query item "v" whose
 * value is the file's modification time in milliseconds and its size, joined by a dash, as
 * "v=<ms>-<bytes>".
 */
#include "core/data/models/background_image_url.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUrlQuery>

namespace vantrel {

QUrl backgroundImageUrl(const Settings& settings) {
    const auto file = settings.backgroundImageFile();
    if (!file) return {};
    const QFileInfo info(*file);
    QUrl url = QUrl::fromLocalFile(*file);
    QUrlQuery version;
    version.addQueryItem(QStringLiteral("v"),
                         QString::number(info.lastModified().toMSecsSinceEpoch()) +
                             QLatin1Char('-') + QString::number(info.size()));
    url.setQuery(version);
    return url;
}

}  // namespace vantrel
