#pragma once

#include <QSet>
#include <QStringList>
#include <memory>

#include "core/async/stream.h"
#include "core/data/data_sources/category_data_source.h"
#include "core/data/data_sources/program_data_source.h"
#include "core/data/models/interactable_category.h"
#include "features/management/domain/use_cases/feed_commands_cache.h"

namespace vantrel {

/// A feed tree still being built: a stream that delivers the one tree (or the error that
/// stopped it) and ends. Its work starts when it is listened to.
using PendingFeedTree = Stream<FeedTree>;

/// Builds the feed tree, with the selection flags of the given selection, whenever the
/// categories or the programs change.
class GetFeedStreamUsecase {
public:
    GetFeedStreamUsecase(std::shared_ptr<CategoryDataSource> categories,
                         std::shared_ptr<ProgramDataSource> programs,
                         const QStringList& selectedCategories, const QStringList& selectedPrograms,
                         std::shared_ptr<FeedCommandsCache> commands);

    /// One pending tree per combination of the latest category and program lists.
    [[nodiscard]] Stream<PendingFeedTree> call() const;

    /// The tree of these lists: every category in order with its programs in order, each
    /// node selected as the selection says, programs of a missing category left out.
    static FeedTree buildTree(const QList<Category>& categories, const QList<Program>& programs,
                              const QSet<QString>& selectedCategories,
                              const QSet<QString>& selectedPrograms,
                              const QHash<QString, FeedProgramCommands>& commands);

private:
    std::shared_ptr<CategoryDataSource> m_categories;
    std::shared_ptr<ProgramDataSource> m_programs;
    QSet<QString> m_selectedCategories;
    QSet<QString> m_selectedPrograms;
    std::shared_ptr<FeedCommandsCache> m_commands;
};

}  // namespace vantrel
