#pragma once

#include <QList>
#include <exception>
#include <optional>

#include "core/data/entities/commands/base_command.h"
#include "core/data/entities/program.h"
#include "core/data/entities/script_file.h"

namespace vantrel {

/// A program entry as the editor loads it: the program, its commands and its script-file
/// record. Each part is absent when there is none. When the commands could not be produced
/// (a script that does not parse), `commands` is absent and `commandsError` holds why, while
/// the program and its script-file record are still there to be edited.
struct EditableProgram {
    std::optional<Program> program;
    std::optional<QList<BaseCommand>> commands;
    std::optional<ScriptFile> scriptFile;
    std::exception_ptr commandsError;

    bool operator==(const EditableProgram& other) const {
        return program == other.program && commands == other.commands &&
               scriptFile == other.scriptFile && commandsError == other.commandsError;
    }
};

}  // namespace vantrel
