#pragma once

#include <QCoroTask>
#include <QStringList>
#include <memory>

#include "core/data/data_sources/category_data_source.h"
#include "core/data/data_sources/program_data_source.h"
#include "core/data/models/interactable_category.h"
#include "features/management/domain/use_cases/get_program_commands_usecase.h"

namespace vantrel {

/// Builds a fresh feed tree of the programs to install, with their categories and commands.
class GetInstallableFeedUsecase {
public:
    GetInstallableFeedUsecase(std::shared_ptr<CategoryDataSource> categoryDataSource,
                              std::shared_ptr<ProgramDataSource> programDataSource,
                              std::shared_ptr<GetProgramCommandsUsecase> getProgramCommands);

    /// The tree of the programs with these ids, in the stores' order (not the order of the
    /// ids), every node idle and unselected. A program whose category does not exist is left
    /// out. Errors of the stores and of script parsing are thrown, as is a script file that
    /// is missing: nothing may run on a catalogue whose commands cannot all be read.
    QCoro::Task<FeedTree> call(QStringList programIds) const;

private:
    std::shared_ptr<CategoryDataSource> m_categoryDataSource;
    std::shared_ptr<ProgramDataSource> m_programDataSource;
    std::shared_ptr<GetProgramCommandsUsecase> m_getProgramCommands;
};

}  // namespace vantrel
