/*
 * Converts between Qt strings and std::filesystem paths, using wide strings on Windows and Qt's
 * file-name encoding elsewhere. It also turns system errors into a FileOperationError that carries
 * the path in native separators and the error's message text.
 */
#include "features/installation/domain/command_executor/file_system_paths.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace vantrel::file_system_paths {

namespace fs = std::filesystem;

fs::path toStdPath(const QString& path) {
#ifdef Q_OS_WIN
    return fs::path(path.toStdWString());
#else
    return fs::path(QFile::encodeName(path).toStdString());
#endif
}

QString fromStdPath(const fs::path& path) {
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

fs::path systemPath(const QString& path) {
    return path.isEmpty() ? fs::path(".") : toStdPath(path);
}

QString describe(const std::error_code& error) {
    return QString::fromLocal8Bit(error.message());
}

QString shown(const fs::path& path) {
    return QDir::toNativeSeparators(fromStdPath(path));
}

void fail(FileOperation operation, const fs::path& path, const std::error_code& error) {
    throw FileOperationError(operation, shown(path), describe(error));
}

void fail(FileOperation operation, const fs::path& path, std::errc error) {
    fail(operation, path, std::make_error_code(error));
}

// The name is ".vantrel-" plus the first 16 hex digits of a random UUID plus ".tmp", in the
// destination's own folder; a destination with no parent gets the bare name, relative to the
// working folder.
fs::path temporaryBeside(const fs::path& destination) {
    const QString name =
        QStringLiteral(".vantrel-%1.tmp").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
    return destination.parent_path() / toStdPath(name);
}

}  // namespace vantrel::file_system_paths
