#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vantrel::testing {

/// Writes `content` to `path`, creating the missing parent folders.
void writeFile(const QString& path, const QByteArray& content);
/// The whole content of the file, or a null array when it cannot be read.
[[nodiscard]] QByteArray readFile(const QString& path);
/// Writes a POSIX shell script with `body` and makes it executable.
void writeShellScript(const QString& path, const QByteArray& body);
/// Every file below `root` as a sorted list of relative paths with "/" separators.
[[nodiscard]] QStringList filesBelow(const QString& root);
/// Every folder below `root` as a sorted list of relative paths with "/" separators.
[[nodiscard]] QStringList foldersBelow(const QString& root);

}  // namespace vantrel::testing
