/*
 * Path helpers for bundle import: a containment test whose letter case follows the platform, a
 * catalogue path made absolute, and a path made relative.
 */
#include "features/bundle/domain/bundle_paths.h"

#include <QDir>
#include <QFileInfo>

namespace vantrel::bundle_paths {

namespace {
#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif
}  // namespace

bool isInside(const QString& folder, const QString& path) {
    // The folder itself counts as inside.
    if (path.compare(folder, kCase) == 0) return true;
    // The trailing "/" keeps "/work" from containing "/workshop"; a folder already ending in "/",
    // such as "/", is used as is.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix, kCase);
}

QString absoluteIn(const QString& folder, const QString& path) {
    const QString text = QDir::fromNativeSeparators(path);
    // An absolute path is only cleaned; a relative one is joined to folder and then cleaned, so
    // "../x" can lead out of it.
    if (QFileInfo(text).isAbsolute()) return QDir::cleanPath(text);
    return QDir::cleanPath(folder + QLatin1Char('/') + text);
}

QString relativeTo(const QString& folder, const QString& path) {
    return QDir(folder).relativeFilePath(path);
}

}  // namespace vantrel::bundle_paths
