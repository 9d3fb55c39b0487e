#pragma once

#include "core/data/entities/commands/command_copy.h"
#include "features/installation/domain/command_executor/command_executor.h"

namespace vantrel {

/// Copies a file into a folder or to a file path, or a folder tree into a folder. What the
/// destination is (a folder there, or a path to write) is decided when the command runs. Only
/// regular files and folders are copied, and nothing is written onto Vantrel's own files: such a
/// copy is refused before anything is written.
class CommandExecutorCopy : public CommandExecutor<CommandCopy> {
public:
    QCoro::Task<InstallResult<CommandCopy>> call(CommandCopy command) override;
};

}  // namespace vantrel
