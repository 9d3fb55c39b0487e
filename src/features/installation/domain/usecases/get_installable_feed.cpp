/*
 * Loads the programs with the requested ids, then their categories, then each program's commands,
 * and assembles them into a tree of category nodes holding program nodes holding their commands.
 * The three store calls run one after another, each awaited in turn. The tree is built only once
 * all three have answered, and any error thrown by a store or by the command lookup leaves the
 * coroutine unhandled.
 */
#include "features/installation/domain/usecases/get_installable_feed.h"

#include <QHash>

namespace vantrel {

GetInstallableFeedUsecase::GetInstallableFeedUsecase(
    std::shared_ptr<CategoryDataSource> categoryDataSource,
    std::shared_ptr<ProgramDataSource> programDataSource,
    std::shared_ptr<GetProgramCommandsUsecase> getProgramCommands)
    : m_categoryDataSource(std::move(categoryDataSource)),
      m_programDataSource(std::move(programDataSource)),
      m_getProgramCommands(std::move(getProgramCommands)) {}

QCoro::Task<FeedTree> GetInstallableFeedUsecase::call(QStringList programIds) const {
    // Copied into the frame: this object may be gone before the stores answer.
    const auto categoryDataSource = m_categoryDataSource;
    const auto programDataSource = m_programDataSource;
    const auto getProgramCommands = m_getProgramCommands;

    const QList<Program> programs = co_await programDataSource->fromIdList(programIds);
    QStringList categoryIds;
    categoryIds.reserve(programs.size());
    // A category shared by several programs has its id appended once per program.
    for (const Program& program : programs) categoryIds.append(program.fkCategoryId());
    const QList<Category> categories = co_await categoryDataSource->fromIdList(categoryIds);

    const QHash<QString, QList<InteractableCommandPtr>> commandsByProgram =
        co_await getProgramCommands->callForRun(programs);

    FeedTree tree;
    tree.reserve(categories.size());
    // Categories set the order of the tree; a program whose category the store did not return
    // matches no category and drops out.
    for (const Category& category : categories) {
        auto categoryNode = std::make_shared<InteractableCategory>(category);
        // Every category scans every program, so the cost grows with categories times programs.
        for (const Program& program : programs) {
            if (program.fkCategoryId() != category.id()) continue;
            auto programNode = std::make_shared<InteractableProgram>(program);
            // A program with no entry in the map gets an empty command list, so its commandCount
            // is 0.
            programNode->commands = commandsByProgram.value(program.id());
            programNode->commandCount = programNode->commands.size();
            categoryNode->programs.append(std::move(programNode));
        }
        tree.append(std::move(categoryNode));
    }
    co_return tree;
}

}  // namespace vantrel
