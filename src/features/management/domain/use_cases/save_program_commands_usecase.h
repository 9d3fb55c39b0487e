#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "core/data/data_sources/command_persistent_data_source.h"

namespace vantrel {

/// Replaces a program's stored command list.
class SaveProgramCommandsUsecase {
public:
    explicit SaveProgramCommandsUsecase(std::shared_ptr<CommandPersistentDataSource> dataSource)
        : m_dataSource(std::move(dataSource)) {}

    /// Stores commands as the program's whole list, numbered 0, 1, 2, ... in list order.
    [[nodiscard]] QCoro::Task<> call(QList<BaseCommand> commands, QString programId) const;

private:
    std::shared_ptr<CommandPersistentDataSource> m_dataSource;
};

}  // namespace vantrel
