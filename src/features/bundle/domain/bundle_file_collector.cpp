/*
 * Gathers files and folders from inside one working folder for a bundle. It fills files (relative
 * name -> canonical path), sizes, folders and notCarried. addScript and addNamed are the entry
 * points: each resolves a path against the working folder, has checkedCanonical confirm that the
 * real location lies inside it, and names the entry through relativeOf. addFolder walks a
 * directory tree recursively through walk. The first path collected under a relative name wins,
 * and later duplicates are dropped.
 */
#include "features/bundle/domain/bundle_file_collector.h"

#include <QDir>
#include <QFileInfo>

#include "features/bundle/domain/bundle_error.h"
#include "features/bundle/domain/bundle_format.h"
#include "features/bundle/domain/bundle_paths.h"

namespace vantrel {

// Unlike addNamed, a missing script is an error rather than a notCarried line.
QString BundleFileCollector::addScript(const QString& path, const QString& program) {
    const QString absolute = bundle_paths::absoluteIn(m_folder, path);
    const QFileInfo info(absolute);
    if (!info.isFile()) {
        throw BundleError(QStringLiteral("the script file %1 of the program %2 does not exist")
                              .arg(bundle_format::quoted(path), bundle_format::quoted(program)));
    }
    return addFile(path, absolute);
}

// An empty path is ignored. An absolute path outside the folder is skipped without a note. A
// relative path that leads outside, such as "../x", goes on and makes checkedCanonical throw. A
// missing path or the working folder itself is listed in notCarried.
void BundleFileCollector::addNamed(const QString& path) {
    if (path.isEmpty()) return;
    const QString absolute = bundle_paths::absoluteIn(m_folder, path);
    const bool relative = QFileInfo(QDir::fromNativeSeparators(path)).isRelative();
    if (!relative && !bundle_paths::isInside(m_folder, absolute)) return;
    const QFileInfo info(absolute);
    if (!info.exists()) {
        notCarried.append(QStringLiteral("%1: does not exist").arg(path));
        return;
    }
    if (absolute == m_folder) {
        notCarried.append(QStringLiteral("%1: the working folder itself").arg(path));
        return;
    }
    if (info.isDir()) {
        addFolder(path, absolute);
    } else {
        addFile(path, absolute);
    }
}

// canonicalFilePath resolves links and is empty for a path that does not exist; both an empty
// result and a location outside the folder throw. For example, "data/link" pointing outside the
// working folder is refused even though its own name lies inside.
QString BundleFileCollector::checkedCanonical(const QString& named, const QString& absolute) const {
    QString canonical = QFileInfo(absolute).canonicalFilePath();
    if (canonical.isEmpty() || !bundle_paths::isInside(m_folder, canonical)) {
        throw BundleError(
            QStringLiteral("%1 lies outside the working folder %2 (it resolves to %3); a "
                           "bundle carries only what is inside it")
                .arg(bundle_format::quoted(named),
                     bundle_format::quoted(QDir::toNativeSeparators(m_folder)),
                     bundle_format::quoted(
                         QDir::toNativeSeparators(canonical.isEmpty() ? absolute : canonical))));
    }
    return canonical;
}

// A link inside the folder keeps the name it was given: "data/current" pointing to "data/v2" is
// carried as "data/current".
QString BundleFileCollector::relativeOf(const QString& absolute, const QString& canonical) const {
    // The name the catalogue uses, unless it reaches the file from outside (a path
    // through ".." that comes back in): then the file's own place.
    const QString lexical = bundle_paths::absoluteIn(m_folder, absolute);
    if (bundle_paths::isInside(m_folder, lexical) && lexical != m_folder) {
        return bundle_paths::relativeTo(m_folder, lexical);
    }
    return bundle_paths::relativeTo(m_folder, canonical);
}

QString BundleFileCollector::addFile(const QString& named, const QString& absolute) {
    const QString canonical = checkedCanonical(named, absolute);
    QString relative = relativeOf(absolute, canonical);
    // The catalogue file is listed as not carried, but its relative name is still returned to the
    // caller.
    if (bundle_format::isCatalogueFile(relative)) {
        notCarried.append(QStringLiteral("%1: the catalogue itself").arg(named));
        return relative;
    }
    if (!files.contains(relative)) {
        files.insert(relative, canonical);
        sizes.insert(relative, QFileInfo(canonical).size());
    }
    return relative;
}

void BundleFileCollector::addFolder(const QString& named, const QString& absolute) {
    const QString canonical = checkedCanonical(named, absolute);
    const QString relative = relativeOf(absolute, canonical);
    // visited is fresh for each addFolder call, so it only guards against loops within one walk.
    QSet<QString> visited;
    walk(relative, canonical, visited);
}

void BundleFileCollector::walk(const QString& relative, const QString& canonical,
                               QSet<QString>& visited) {
    if (visited.contains(canonical)) return;  // a link back to a folder already walked
    visited.insert(canonical);
    const QDir dir(canonical);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // Only a folder with no entries is recorded in folders; any other folder appears through the
    // paths of what it holds.
    if (entries.isEmpty()) folders.insert(relative);
    for (const QFileInfo& entry : entries) {
        // Children are named under the parent's relative name, not their canonical place, so a
        // linked subfolder appears where the link sits.
        const QString childRelative = relative + QLatin1Char('/') + entry.fileName();
        const QString childNamed = QDir::toNativeSeparators(childRelative);
        // A link whose target does not exist reports exists() as false.
        if (!entry.exists()) {
            notCarried.append(QStringLiteral("%1: a link to nothing").arg(childNamed));
            continue;
        }
        // Every child is checked, so one link inside that points outside the folder makes the
        // whole export throw.
        const QString childCanonical = checkedCanonical(childNamed, entry.absoluteFilePath());
        if (entry.isDir()) {
            walk(childRelative, childCanonical, visited);
        } else if (entry.isFile()) {
            if (bundle_format::isCatalogueFile(childRelative)) {
                notCarried.append(QStringLiteral("%1: the catalogue itself").arg(childNamed));
            } else if (!files.contains(childRelative)) {
                files.insert(childRelative, childCanonical);
                sizes.insert(childRelative, QFileInfo(childCanonical).size());
            }
        } else {
            // Anything that is neither a folder nor a regular file is listed here rather than
            // carried.
            notCarried.append(QStringLiteral("%1: not a file or a folder").arg(childNamed));
        }
    }
}

}  // namespace vantrel
