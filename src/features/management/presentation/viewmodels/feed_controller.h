#pragma once

#include <QCoroTask>
#include <QStringList>
#include <memory>

#include "core/async/stream.h"
#include "core/data/models/interactable_category.h"
#include "core/providers/change_notifier.h"
#include "core/providers/provider_container.h"
#include "features/management/domain/use_cases/delete_single_category_usecase.h"
#include "features/management/domain/use_cases/delete_single_program_usecase.h"
#include "features/management/domain/use_cases/get_feed_map_usecase.h"
#include "features/management/domain/use_cases/get_feed_stream_usecase.h"

namespace vantrel {

/// What the user ticked in the feed. Built over the feed map of its time; a new catalogue
/// gives a new controller, so the selection never outlives a catalogue change.
class FeedController : public ChangeNotifier {
    Q_OBJECT
public:
    FeedController(FeedMap feedMap, std::shared_ptr<DeleteSingleProgramUsecase> deleteProgram,
                   std::shared_ptr<DeleteSingleCategoryUsecase> deleteCategory);

    /// A category header was ticked (value true) or unticked.
    void onCategoryInteraction(const QString& categoryId, bool value);
    /// One program was ticked or unticked; categoryId is its category.
    void onProgramInteraction(const QString& programId, const QString& categoryId, bool value);
    /// Deletes the program; the feed hears of it through the stores.
    QCoro::Task<> deleteSingleProgramById(QString programId);

    /// The ticked programs in tick order: the installation set.
    [[nodiscard]] const QStringList& selectedPrograms() const { return m_selectedPrograms; }
    /// The ticked category headers; they only shape the display.
    [[nodiscard]] const QStringList& selectedCategories() const { return m_selectedCategories; }
    [[nodiscard]] const FeedMap& feedMap() const { return m_feedMap; }
    [[nodiscard]] const std::shared_ptr<DeleteSingleCategoryUsecase>& deleteSingleCategoryUsecase()
        const {
        return m_deleteCategory;
    }

private:
    FeedMap m_feedMap;
    std::shared_ptr<DeleteSingleProgramUsecase> m_deleteProgram;
    std::shared_ptr<DeleteSingleCategoryUsecase> m_deleteCategory;
    QStringList m_selectedPrograms;
    QStringList m_selectedCategories;
};

/// The latest feed map; empty while none has arrived.
extern const Provider<FeedMap> feedMapProvider;
/// A new controller, with nothing ticked, for every new feed map.
extern const ChangeNotifierProvider<FeedController> feedControllerProvider;
/// The ids of the programs ticked in the feed, in tick order: the installation set.
extern const Provider<QStringList> selectedProgramsProvider;
/// The ids of the ticked category headers.
extern const Provider<QStringList> selectedCategoriesStateProvider;
/// The pending trees of the current selection, one per catalogue change.
extern const Provider<Stream<PendingFeedTree>> selectableFeedStreamProvider;
/// The finished trees, in the order of the catalogue changes that caused them.
extern const Provider<Stream<FeedTree>> showableSelectableFeedStreamProvider;

}  // namespace vantrel
