#pragma once

#include "features/installation/domain/failures/install_failure.h"

namespace vantrel {

/// An executed process ended with an exit code other than the expected one, or crashed.
class FailureUnexpectedExitCode final : public InstallFailure {
public:
    /// `crashed`: the process did not end by itself, so `exitCode` tells nothing.
    FailureUnexpectedExitCode(int exitCode, int expectedExitCode, bool crashed = false)
        : m_exitCode(exitCode), m_expectedExitCode(expectedExitCode), m_crashed(crashed) {}

    [[nodiscard]] QString toString() const override;

    /// The exit code the process returned; meaningless when crashed().
    [[nodiscard]] int exitCode() const { return m_exitCode; }
    /// The exit code the command expected.
    [[nodiscard]] int expectedExitCode() const { return m_expectedExitCode; }
    /// Whether the process ended abnormally (killed, crashed) instead of returning a code.
    [[nodiscard]] bool crashed() const { return m_crashed; }

private:
    int m_exitCode;
    int m_expectedExitCode;
    bool m_crashed;
};

}  // namespace vantrel
