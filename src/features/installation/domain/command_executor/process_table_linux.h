#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX

#include <sys/types.h>

#include <QByteArray>
#include <optional>
#include <vector>

// The processes of the system as Linux shows them under /proc.

namespace vantrel::process_table {

/// One process: its id, its parent's, its process group and session, its state letter ('R',
/// 'S', 'T', 'Z', ...) and when it started (in clock ticks since boot), which tells a process
/// from a later one that was given the same id.
struct ProcessEntry {
    pid_t pid = 0;
    pid_t parent = 0;
    pid_t group = 0;
    pid_t session = 0;
    char state = 0;
    unsigned long long startTime = 0;

    /// Whether it still runs: a zombie only waits to be collected by its parent.
    [[nodiscard]] bool running() const { return state != 'Z' && state != 'X'; }
    /// Whether it is stopped (by a signal, or by a tracer).
    [[nodiscard]] bool stopped() const { return state == 'T' || state == 't'; }
};

/// The process `pid`, or nothing when there is none.
[[nodiscard]] std::optional<ProcessEntry> read(pid_t pid);
/// Every process there is now.
[[nodiscard]] std::vector<ProcessEntry> all();
/// The children of the process `pid`, of every one of its threads; nothing when the system does
/// not tell them.
[[nodiscard]] std::optional<std::vector<pid_t>> childrenOf(pid_t pid);
/// Whether the environment the process started with holds `entry` ("NAME=value"). False when
/// it cannot be read (a zombie, another user's process).
[[nodiscard]] bool environmentHolds(pid_t pid, const QByteArray& entry);

}  // namespace vantrel::process_table

#endif
