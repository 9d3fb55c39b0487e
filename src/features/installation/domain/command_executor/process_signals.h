#pragma once

// The signal set-up of Vantrel's own processes and of the programs its commands start.

namespace vantrel::process_signals {

/// Called at the start of each executable: a write past the file-size limit then fails with
/// "File too large" (EFBIG), which the command reports, instead of ending Vantrel (SIGXFSZ).
/// Nothing to do on Windows.
void setUpVantrel();

/// Called in a started program between fork and exec (POSIX): every signal back to its default
/// action, none blocked, whatever Vantrel ignores, handles or blocks for itself.
/// Async-signal-safe.
void restoreDefaultsInChild();

}  // namespace vantrel::process_signals
