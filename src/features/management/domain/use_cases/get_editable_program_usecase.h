#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

#include "core/data/data_sources/program_data_source.h"
#include "core/data/data_sources/script_file_data_source.h"
#include "features/management/domain/use_cases/editable_program.h"
#include "features/management/domain/use_cases/get_program_commands_usecase.h"

namespace vantrel {

/// Loads a program entry for the editor.
class GetEditableProgramUsecase {
public:
    GetEditableProgramUsecase(std::shared_ptr<ProgramDataSource> programDataSource,
                              std::shared_ptr<GetProgramCommandsUsecase> getProgramCommands,
                              std::shared_ptr<ScriptFileDataSource> scriptFileDataSource)
        : m_programDataSource(std::move(programDataSource)),
          m_getProgramCommands(std::move(getProgramCommands)),
          m_scriptFileDataSource(std::move(scriptFileDataSource)) {}

    /// The program, its commands (parsed from its script or stored) and its script-file
    /// record; all absent when no program has that id. A script that does not parse leaves
    /// the commands absent with the parser's error beside them.
    [[nodiscard]] QCoro::Task<EditableProgram> call(QString programId) const;

private:
    std::shared_ptr<ProgramDataSource> m_programDataSource;
    std::shared_ptr<GetProgramCommandsUsecase> m_getProgramCommands;
    std::shared_ptr<ScriptFileDataSource> m_scriptFileDataSource;
};

}  // namespace vantrel
