#pragma once

// Looks at processes a test's programs started, by the pids they wrote to files (POSIX).

#ifndef _WIN32

#include <signal.h>
#include <sys/types.h>

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <vector>

namespace vantrel::testing {

/// The pid written to the file at path (e.g. by `echo $$ > path`), or 0 while there is none.
inline pid_t pidIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = file.readAll().trimmed();
    bool ok = false;
    const long pid = text.toLong(&ok);
    return ok && pid > 1 ? static_cast<pid_t>(pid) : 0;
}

/// Whether the process no longer runs: gone, or a zombie that only waits to be collected by
/// its parent (init, or whoever adopted it).
inline bool processEnded(pid_t pid) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    // "pid (name) S ...": the state follows the last closing bracket.
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.size() > close + 2 &&
           (text[close + 2] == 'Z' || text[close + 2] == 'X');
}

/// Whether the process is gone for good: ended and collected by its parent, not even a zombie
/// left.
inline bool processGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

/// Waits (without running the event loop) until the process has ended or the timeout passes.
inline bool waitUntilEnded(pid_t pid,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    QElapsedTimer clock;
    clock.start();
    while (!processEnded(pid)) {
        if (clock.elapsed() > timeout.count()) return false;
        QThread::msleep(20);
    }
    return true;
}

/// Kills the processes it holds that still run when it goes, so that a failed test leaves
/// nothing behind.
class LeftoverKiller {
public:
    LeftoverKiller() = default;
    LeftoverKiller(const LeftoverKiller&) = delete;
    LeftoverKiller& operator=(const LeftoverKiller&) = delete;
    ~LeftoverKiller() {
        for (const pid_t pid : m_pids) {
            if (!processEnded(pid)) ::kill(pid, SIGKILL);
        }
    }
    void add(pid_t pid) {
        if (pid > 1) m_pids.push_back(pid);
    }

private:
    std::vector<pid_t> m_pids;
};

}  // namespace vantrel::testing

#endif
