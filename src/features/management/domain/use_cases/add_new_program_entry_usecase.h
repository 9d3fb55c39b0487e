#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "core/data/data_sources/category_data_source.h"
#include "core/data/data_sources/program_data_source.h"
#include "core/data/entities/program_command_storage_type.h"
#include "core/failures/result.h"
#include "features/management/domain/use_cases/get_editing_program_id_usecase.h"
#include "features/management/domain/use_cases/save_program_commands_usecase.h"
#include "features/management/domain/use_cases/save_program_script_file_usecase.h"
#include "features/management/failures/failures.h"

namespace vantrel {

/// Writes a new or edited program entry: the program row, then its script-file record or its
/// command list, as its storage type says.
class AddNewProgramEntryUsecase {
public:
    using ResultType = Result<ManagementFailurePtr, QString>;

    AddNewProgramEntryUsecase(std::shared_ptr<CategoryDataSource> categoryDataSource,
                              std::shared_ptr<ProgramDataSource> programDataSource,
                              std::shared_ptr<SaveProgramScriptFileUsecase> saveScriptFile,
                              std::shared_ptr<SaveProgramCommandsUsecase> saveCommands,
                              std::shared_ptr<GetEditingProgramIdUsecase> getEditingProgramId)
        : m_categoryDataSource(std::move(categoryDataSource)),
          m_programDataSource(std::move(programDataSource)),
          m_saveScriptFile(std::move(saveScriptFile)),
          m_saveCommands(std::move(saveCommands)),
          m_getEditingProgramId(std::move(getEditingProgramId)) {}

    /// The id the entry was written under, or InvalidFieldFailure when the category does not
    /// exist (then nothing is written). The other storage type's data is left as it is.
    [[nodiscard]] QCoro::Task<ResultType> call(QString categoryId, QList<BaseCommand> commands,
                                               std::optional<QString> description,
                                               bool forcedInstall, QString name,
                                               ProgramCommandStorageType storageType,
                                               QString scriptPath, bool selectedByDefault) const;

private:
    std::shared_ptr<CategoryDataSource> m_categoryDataSource;
    std::shared_ptr<ProgramDataSource> m_programDataSource;
    std::shared_ptr<SaveProgramScriptFileUsecase> m_saveScriptFile;
    std::shared_ptr<SaveProgramCommandsUsecase> m_saveCommands;
    std::shared_ptr<GetEditingProgramIdUsecase> m_getEditingProgramId;
};

}  // namespace vantrel
