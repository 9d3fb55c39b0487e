#pragma once

#include <memory>

#include "core/data/entities/commands/exit_code.h"
#include "features/installation/domain/failures/install_failure.h"

namespace vantrel {

/// An executed process ended with an exit code other than the expected one, or crashed.
class FailureUnexpectedExitCode final : public InstallFailure {
public:
    /// `crashed`: the process did not end by itself, so `exitCode` tells nothing.
    FailureUnexpectedExitCode(ExitCode exitCode, ExitCode expectedExitCode, bool crashed = false)
        : m_exitCode(exitCode), m_expectedExitCode(expectedExitCode), m_crashed(crashed) {}

    /// How a process ended, judged against the code it was expected to return: nothing when
    /// it returned that code, the failure otherwise. `exitCode` and `normalExit` are what
    /// QProcess reports. Codes are compared as unsigned 32-bit values, so a code written
    /// signed matches the same code returned unsigned; a code above 255 never matches a POSIX
    /// process, whose codes are 0 to 255. A code in `alsoAccepted` counts as success too.
    [[nodiscard]] static std::shared_ptr<FailureUnexpectedExitCode> judge(
        ExitCode expected, int exitCode, bool normalExit, const QList<ExitCode>& alsoAccepted = {});

    [[nodiscard]] QString toString() const override;

    /// The exit code the process returned; meaningless when crashed().
    [[nodiscard]] ExitCode exitCode() const { return m_exitCode; }
    /// The exit code the command expected.
    [[nodiscard]] ExitCode expectedExitCode() const { return m_expectedExitCode; }
    /// Whether the process ended abnormally (killed, crashed) instead of returning a code.
    [[nodiscard]] bool crashed() const { return m_crashed; }

private:
    ExitCode m_exitCode;
    ExitCode m_expectedExitCode;
    bool m_crashed;
};

}  // namespace vantrel
