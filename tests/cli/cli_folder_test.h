#pragma once

// A command-line test in a working folder of its own: runs vantrel-cli there and reads and
// writes the folder's files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "cli/cli_result.h"

namespace vantrel::test {

class CliFolderTest : public ::testing::Test {
protected:
    /// Runs vantrel-cli with args in the folder, through wrapper (a command and its arguments)
    /// when one is given, and waits for its end.
    Finished run(
        const QStringList& args, const QStringList& wrapper = {},
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) const {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.setProcessEnvironment(environment);
        QStringList all = wrapper;
        all << QStringLiteral(VANTREL_CLI_PATH) << args;
        process.start(all.takeFirst(), all);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }
    [[nodiscard]] QString path(const QString& relative) const { return dir.filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    /// The file's bytes; empty when it cannot be read.
    [[nodiscard]] QByteArray read(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    /// A POSIX shell script the exec executor can start; returns its relative path.
    QString script(const QString& name, const QByteArray& body) const {
        const QString file = name + QStringLiteral(".sh");
        write(file, "#!/bin/sh\n" + body);
        QFile(path(file))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther);
        return file;
    }

    QTemporaryDir dir;
};

}  // namespace vantrel::test
