#pragma once

// The signal set-up of Vantrel's own processes and of the programs its commands start.

namespace vantrel::process_signals {

/// Called at the start of each executable: a write past the file-size limit then fails with
/// "File too large" (EFBIG), which the command reports, instead of ending Vantrel (SIGXFSZ).
/// Nothing to do on Windows.
void setUpVantrel();

/// Called in Vantrel before a program is started (POSIX): looks up, once, which signals Vantrel
/// ignores, so that the started program needs no look-up of its own.
void prepareForChildren();

/// Called in a started program between fork and exec (POSIX): every signal back to its default
/// action, none blocked, whatever Vantrel ignores, handles or blocks for itself (exec resets the
/// handled ones; this resets the ignored ones). Async-signal-safe after prepareForChildren().
void restoreDefaultsInChild();

}  // namespace vantrel::process_signals
