#pragma once

#include <QtGlobal>

#ifndef Q_OS_WIN

#include <sys/types.h>

namespace vantrel::tree_guard {

/// Starts the tree guard, once per Vantrel process: a small process that kills the process
/// groups still registered when Vantrel ends, however it ends. Called before a program starts,
/// so that no fork of the guard copies a program's state.
void start();
/// Registers a command's process group while it is under way, and removes it after. The
/// program registers its own group between fork and exec (watch is async-signal-safe once the
/// guard has started), so that the group is guarded before anything in it runs, however late
/// Vantrel itself gets to run after the fork.
void watch(pid_t group);
void forget(pid_t group);

}  // namespace vantrel::tree_guard

#endif
