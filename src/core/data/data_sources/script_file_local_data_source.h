#pragma once

#include <memory>

#include "core/data/data_sources/script_file_data_source.h"

namespace vantrel {

class MainDatabase;

/// The script-file store over the `script_files` table of the MainDatabase.
class ScriptFileLocalDataSource : public ScriptFileDataSource {
public:
    explicit ScriptFileLocalDataSource(std::shared_ptr<MainDatabase> database);

    QCoro::Task<std::optional<ScriptFile>> fetchByProgramId(QString programId) override;
    QCoro::Task<QList<ScriptFile>> fetchAll() override;
    QCoro::Task<> insert(ScriptFile scriptFile) override;

private:
    std::shared_ptr<MainDatabase> m_database;
};

}  // namespace vantrel
