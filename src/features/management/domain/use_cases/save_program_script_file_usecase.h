#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

#include "core/data/data_sources/script_file_data_source.h"

namespace vantrel {

/// Points a program to its command-script file (only the path is stored).
class SaveProgramScriptFileUsecase {
public:
    explicit SaveProgramScriptFileUsecase(std::shared_ptr<ScriptFileDataSource> dataSource)
        : m_dataSource(std::move(dataSource)) {}

    /// Writes the program's script-file record with scriptPath, keeping the id of the record it
    /// already has.
    [[nodiscard]] QCoro::Task<> call(QString programId, QString scriptPath) const;

private:
    std::shared_ptr<ScriptFileDataSource> m_dataSource;
};

}  // namespace vantrel
