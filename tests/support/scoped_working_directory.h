#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include "core/providers/global_providers.h"

namespace vantrel::test {

/// A fresh temporary folder that is the process's working directory while this object lives.
class ScopedWorkingDirectory {
public:
    ScopedWorkingDirectory() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~ScopedWorkingDirectory() { QDir::setCurrent(m_previous); }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

    /// The folder, as QDir::currentPath() gives it.
    [[nodiscard]] QString path() const { return QDir::currentPath(); }
    /// The folder in native separators followed by one separator, as the application's root.
    [[nodiscard]] QString root() const { return rootDirectoryPathOf(path()); }
    /// relative with "/" turned into the native separator.
    [[nodiscard]] static QString native(const QString& relative) {
        return QDir::toNativeSeparators(relative);
    }

    /// Creates the folder (with its parents) at the relative path.
    bool makeDirectory(const QString& relative) const { return QDir().mkpath(relative); }
    /// Writes bytes to the relative path, creating its folder.
    bool writeFile(const QString& relative, const QByteArray& bytes = {}) const {
        const QString dir = QFileInfo(relative).path();
        if (!dir.isEmpty()) QDir().mkpath(dir);
        QFile file(relative);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

}  // namespace vantrel::test
