#pragma once

namespace vantrel::cli {

/// Every selected command executed (or, for other commands, success).
constexpr int kExitOk = 0;
/// At least one command failed.
constexpr int kExitFailed = 1;
/// The run was aborted by an interrupt.
constexpr int kExitAborted = 2;
/// The run could not start or ended with an error (database, script that does not parse, ...).
constexpr int kExitError = 3;
/// Wrong usage (EX_USAGE), including names that match nothing.
constexpr int kExitUsage = 64;
/// The input is refused for what it holds or names (EX_DATAERR): a hostile or damaged bundle,
/// a file to carry that lies outside the working folder.
constexpr int kExitDataError = 65;
/// The input file named does not exist (EX_NOINPUT).
constexpr int kExitNoInput = 66;

}  // namespace vantrel::cli
