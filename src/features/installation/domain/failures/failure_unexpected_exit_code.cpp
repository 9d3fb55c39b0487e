#include "features/installation/domain/failures/failure_unexpected_exit_code.h"

#include <QtGlobal>

namespace vantrel {

namespace {

/// The code a process ended with, or nothing when it did not end by itself.
std::optional<ExitCode> returnedCode(int exitCode, bool normalExit) {
    const auto code = static_cast<ExitCode>(exitCode);
    if (normalExit) return code;
#ifdef Q_OS_WIN
    // QProcess reports the codes 0x80000000 to 0xCFFFFFFF (NTSTATUS errors such as
    // 0xC0000005) as a crash, yet they are the codes the process ended with; 0xF291 is the code
    // QProcess::kill() ends a process with.
    if (code != 0xF291u) return code;
#endif
    return std::nullopt;
}

}  // namespace

std::shared_ptr<FailureUnexpectedExitCode> FailureUnexpectedExitCode::judge(
    ExitCode expected, int exitCode, bool normalExit, const QList<ExitCode>& alsoAccepted) {
    const std::optional<ExitCode> returned = returnedCode(exitCode, normalExit);
    if (returned == expected) return nullptr;
    if (returned && alsoAccepted.contains(*returned)) return nullptr;
    return std::make_shared<FailureUnexpectedExitCode>(returned.value_or(0), expected,
                                                       !returned.has_value());
}

QString FailureUnexpectedExitCode::toString() const {
    if (m_crashed) {
        return QStringLiteral("FailureUnexpectedExitCode(crashed, expected: %1)")
            .arg(exit_codes::toText(m_expectedExitCode));
    }
    return QStringLiteral("FailureUnexpectedExitCode(returned: %1, expected: %2)")
        .arg(exit_codes::toText(m_exitCode), exit_codes::toText(m_expectedExitCode));
}

}  // namespace vantrel
