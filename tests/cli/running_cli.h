#pragma once

// vantrel-cli started by a test and watched while it runs.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

#include "cli/cli_result.h"

namespace vantrel::test {

/// vantrel-cli running in the background, watched as it writes.
class RunningCli {
public:
    /// With ownProcessGroup, it leads a process group of its own, as a terminal's foreground
    /// job does (POSIX only).
    RunningCli(const QString& folder, const QStringList& args, bool ownProcessGroup = false) {
#ifndef _WIN32
        if (ownProcessGroup) m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
        m_process.setWorkingDirectory(folder);
        m_process.start(QStringLiteral(VANTREL_CLI_PATH), args);
        EXPECT_TRUE(m_process.waitForStarted(10000));
    }
    ~RunningCli() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    /// Waits until standard output holds `needle`.
    bool waitForOutput(const QByteArray& needle) {
        return waitFor(m_out, needle);
    }
    /// Waits until standard error holds `needle`.
    bool waitForError(const QByteArray& needle) {
        return waitFor(m_err, needle);
    }
#ifndef _WIN32
    void send(int signal) {
        ::kill(static_cast<pid_t>(m_process.processId()), signal);
    }
    /// As Ctrl+C in a terminal: the signal goes to the whole process group.
    void sendToGroup(int signal) {
        ::kill(-static_cast<pid_t>(m_process.processId()), signal);
    }
#endif
    Finished finish() {
        EXPECT_TRUE(m_process.waitForFinished(30000));
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        read();
        return {m_process.exitCode(), m_out, m_err};
    }

private:
    void read() {
        m_out += m_process.readAllStandardOutput();
        m_err += m_process.readAllStandardError();
    }
    bool waitFor(const QByteArray& stream, const QByteArray& needle) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            read();
            if (stream.contains(needle)) return true;
            if (m_process.state() == QProcess::NotRunning) return false;
            m_process.waitForReadyRead(20);
        }
        return false;
    }

    QProcess m_process;
    QByteArray m_out;
    QByteArray m_err;
};

}  // namespace vantrel::test
