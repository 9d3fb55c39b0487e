/*
 * Turns each pairing of the latest category and program lists into a stream that yields one feed
 * tree. call captures the selection sets and the shared FeedCommandsCache. Each pending tree, once
 * listened to, runs buildInto, which awaits the cache's command counts and then builds the nodes
 * with buildTree. Every pending tree uses the same cache, so later builds read again only what
 * changed.
 */
#include "features/management/domain/use_cases/get_feed_stream_usecase.h"

#include <QHash>

namespace vantrel {

namespace {

struct Snapshot {
    QList<Category> categories;
    QList<Program> programs;
};

// Parameters are taken by value so they live in the coroutine frame after the caller returns. Any
// failure, from the database or from the build, goes to the sink as an error, and the sink is
// closed in every case, so the stream ends after one tree or one error.
QCoro::Task<> buildInto(Snapshot snapshot, QSet<QString> selectedCategories,
                        QSet<QString> selectedPrograms, std::shared_ptr<FeedCommandsCache> commands,
                        Stream<FeedTree>::Sink sink) {
    std::optional<FeedTree> tree;
    try {
        const auto loaded = co_await commands->load(snapshot.programs);
        tree.emplace(GetFeedStreamUsecase::buildTree(snapshot.categories, snapshot.programs,
                                                     selectedCategories, selectedPrograms, loaded));
    } catch (...) {
        sink->addError(std::current_exception());
    }
    if (tree) sink->add(*tree);
    sink->close();
}

}  // namespace

GetFeedStreamUsecase::GetFeedStreamUsecase(std::shared_ptr<CategoryDataSource> categories,
                                           std::shared_ptr<ProgramDataSource> programs,
                                           const QStringList& selectedCategories,
                                           const QStringList& selectedPrograms,
                                           std::shared_ptr<FeedCommandsCache> commands)
    : m_categories(std::move(categories)),
      m_programs(std::move(programs)),
      m_selectedCategories(selectedCategories.begin(), selectedCategories.end()),
      m_selectedPrograms(selectedPrograms.begin(), selectedPrograms.end()),
      m_commands(std::move(commands)) {}

Stream<PendingFeedTree> GetFeedStreamUsecase::call() const {
    return combineLatest(
        m_categories->getCategoryListStream(), m_programs->getProgramListStream(),
        [selectedCategories = m_selectedCategories, selectedPrograms = m_selectedPrograms,
         commands = m_commands](const QList<Category>& categories, const QList<Program>& programs) {
            Snapshot snapshot{categories, programs};
            return PendingFeedTree([=](Stream<FeedTree>::Sink sink) -> std::function<void()> {
                // Started without being awaited; it reports only through the sink.
                buildInto(snapshot, selectedCategories, selectedPrograms, commands,
                          std::move(sink));
                return {};
            });
        });
}

FeedTree GetFeedStreamUsecase::buildTree(const QList<Category>& categories,
                                         const QList<Program>& programs,
                                         const QSet<QString>& selectedCategories,
                                         const QSet<QString>& selectedPrograms,
                                         const QHash<QString, FeedProgramCommands>& commands) {
    // Pointers into programs stay valid only during this call; grouping keeps each category's
    // programs in list order.
    QHash<QString, QList<const Program*>> byCategory;
    for (const Program& program : programs) byCategory[program.fkCategoryId()].append(&program);

    FeedTree tree;
    tree.reserve(categories.size());
    for (const Category& category : categories) {
        auto node = std::make_shared<InteractableCategory>(category);
        const bool ticked = selectedCategories.contains(category.id());
        // Starts true, so a category with no programs is marked selected. With programs p1 and p2
        // and only p1 in selectedPrograms, it ends false unless the category id itself is
        // selected.
        bool allProgramsSelected = true;
        for (const Program* program : byCategory.value(category.id())) {
            auto programNode = std::make_shared<InteractableProgram>(*program);
            programNode->isSelected = ticked || selectedPrograms.contains(program->id());
            allProgramsSelected = allProgramsSelected && selectedPrograms.contains(program->id());
            const auto loaded = commands.constFind(program->id());
            // A program missing from commands keeps the node's default count and error.
            if (loaded != commands.constEnd()) {
                programNode->commandCount = loaded->count;
                programNode->commandsError = loaded->error;
            }
            node->programs.append(std::move(programNode));
        }
        node->isSelected = ticked || allProgramsSelected;
        tree.append(std::move(node));
    }
    return tree;
}

}  // namespace vantrel
