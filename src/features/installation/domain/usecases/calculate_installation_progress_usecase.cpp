/*
 * Counts every command across the tree's categories and programs, and turns the finished ones into
 * a percentage with the shared percent helper.
 */
#include "features/installation/domain/usecases/calculate_installation_progress_usecase.h"

namespace vantrel {

CalculateInstallationProgressUsecase::CalculateInstallationProgressUsecase(FeedTree tree)
    : m_tree(std::move(tree)) {}

double CalculateInstallationProgressUsecase::call() const {
    qsizetype total = 0;
    qsizetype finished = 0;
    for (const auto& category : m_tree) {
        for (const auto& program : category->programs) {
            for (const auto& command : program->commands) {
                ++total;
                if (isFinished(command->executionState)) ++finished;
            }
        }
    }
    // An empty tree gives total 0 and so 0 percent; 3 finished of 4 commands gives 75.
    return percent(finished, total);
}

}  // namespace vantrel
