#include "features/management/domain/use_cases/save_program_commands_usecase.h"

namespace vantrel {

QCoro::Task<> SaveProgramCommandsUsecase::call(QList<BaseCommand> commands,
                                               QString programId) const {
    const auto dataSource = m_dataSource;
    QList<BaseCommand> numbered;
    numbered.reserve(commands.size());
    for (int i = 0; i < commands.size(); ++i) {
        numbered.append(commands[i].copyCommandWith(std::nullopt, i));
    }
    // One transaction: a failed write leaves the stored list as it was.
    co_await dataSource->replaceCommandsOfProgram(programId, std::move(numbered));
}

}  // namespace vantrel
