#include "features/installation/domain/usecases/calculate_installation_progress_usecase.h"

namespace vantrel {

CalculateInstallationProgressUsecase::CalculateInstallationProgressUsecase(FeedTree tree)
    : m_tree(std::move(tree)) {}

double CalculateInstallationProgressUsecase::call() const {
    qsizetype total = 0;
    qsizetype executed = 0;
    for (const auto& category : m_tree) {
        for (const auto& program : category->programs) {
            for (const auto& command : program->commands) {
                ++total;
                if (command->executionState == ExecutionState::executed) ++executed;
            }
        }
    }
    if (total == 0) return 0.0;
    return static_cast<double>(executed) / static_cast<double>(total) * 100.0;
}

}  // namespace vantrel
