#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>


namespace vantrel::testing {

/// Makes a fresh temporary folder the process's working directory for the life of the
/// object, then restores the previous one.
class ScopedWorkingDirectory {
public:
    ScopedWorkingDirectory();
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

    /// The absolute path of the temporary folder.
    [[nodiscard]] QString path() const { return m_dir.path(); }
    /// The absolute path of `relative` inside it.
    [[nodiscard]] QString absolute(const QString& relative) const;

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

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
