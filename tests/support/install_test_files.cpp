/*
 * Gives tests small file helpers: writing a file with its missing parent folders made first,
 * reading one back, writing an executable shell script, and listing what lies under a root.
 * writeShellScript builds on writeFile, and the two listings share one walker that returns sorted
 * paths relative to the root.
 */
#include "support/install_test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace vantrel::testing {

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate drops any longer old content; a failed open or a write error throws, so a test
    // stops instead of going on with a missing fixture.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives a null array instead of throwing, unlike writeFile.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void writeShellScript(const QString& path, const QByteArray& body) {
    writeFile(path, "#!/bin/sh\n" + body);
    // The execute bits are added to the permissions the file already has.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner |
                                    QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

namespace {

QStringList entriesBelow(const QString& root, QDir::Filters filters) {
    QStringList out;
    const QDir base(QFileInfo(root).absoluteFilePath());
    // Hidden is added so that dot-files are listed too.
    QDirIterator it(base.path(), filters | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out.append(base.relativeFilePath(it.next()));
    // Sorting makes the order independent of the file system.
    out.sort();
    return out;
}

}  // namespace

QStringList filesBelow(const QString& root) {
    return entriesBelow(root, QDir::Files);
}

QStringList foldersBelow(const QString& root) {
    return entriesBelow(root, QDir::Dirs);
}

}  // namespace vantrel::testing
