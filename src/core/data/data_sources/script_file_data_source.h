#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "core/data/entities/script_file.h"

namespace vantrel {

/// Access to the script_files table.
class ScriptFileDataSource {
public:
    virtual ~ScriptFileDataSource() = default;

    /// The program's script-file record; more than one row is an error.
    virtual QCoro::Task<std::optional<ScriptFile>> fetchByProgramId(QString programId) = 0;
    /// Every script-file record, in table order.
    virtual QCoro::Task<QList<ScriptFile>> fetchAll() = 0;
    /// Inserts the full row, or updates every column when the id exists.
    virtual QCoro::Task<> insert(ScriptFile scriptFile) = 0;
};

}  // namespace vantrel
