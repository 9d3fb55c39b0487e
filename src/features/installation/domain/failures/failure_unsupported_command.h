#pragma once

#include "core/data/entities/commands/command_name.h"
#include "features/installation/domain/failures/install_failure.h"

namespace vantrel {

/// No executor is registered for the kind of a command.
class FailureUnsupportedCommand final : public InstallFailure {
public:
    explicit FailureUnsupportedCommand(CommandName commandName) : m_commandName(commandName) {}

    [[nodiscard]] QString toString() const override;

    /// The kind of the command that has no executor.
    [[nodiscard]] CommandName commandName() const { return m_commandName; }

private:
    CommandName m_commandName;
};

}  // namespace vantrel
