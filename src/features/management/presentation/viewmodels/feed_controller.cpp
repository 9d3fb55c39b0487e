/*
 * Keeps the feed's tick state over one feed map and offers it, with the feed streams, as
 * providers. Ticking a category header adds it and its programs from the map. Each change notifies
 * listeners, and the selection providers then re-read the controller's lists.
 */
#include "features/management/presentation/viewmodels/feed_controller.h"

#include "core/async/concat_streams.h"
#include "features/management/presentation/providers/use_cases_providers.h"

namespace vantrel {

FeedController::FeedController(FeedMap feedMap,
                               std::shared_ptr<DeleteSingleProgramUsecase> deleteProgram,
                               std::shared_ptr<DeleteSingleCategoryUsecase> deleteCategory)
    : m_feedMap(std::move(feedMap)),
      m_deleteProgram(std::move(deleteProgram)),
      m_deleteCategory(std::move(deleteCategory)) {}

void FeedController::onCategoryInteraction(const QString& categoryId, bool value) {
    const QStringList programs = m_feedMap.programsOf(categoryId);
    if (value) {
        m_selectedCategories.append(categoryId);
        m_selectedPrograms.append(programs);
        // A program ticked alone before its header would otherwise be listed twice; the first
        // occurrence keeps its place. Example: [b], then a header with [a, b] gives [b, a, b],
        // then [b, a].
        m_selectedPrograms.removeDuplicates();
    } else {
        m_selectedCategories.removeOne(categoryId);
        // Unticking a header drops every program of that category, including ones ticked one by
        // one.
        m_selectedPrograms.removeIf([&](const QString& id) { return programs.contains(id); });
    }
    notifyListeners();
}

void FeedController::onProgramInteraction(const QString& programId, const QString& categoryId,
                                          bool value) {
    if (value) {
        m_selectedPrograms.append(programId);
    } else {
        m_selectedPrograms.removeOne(programId);
        // Unticking one program also unticks its header, while the category's other programs stay
        // ticked.
        m_selectedCategories.removeOne(categoryId);
    }
    notifyListeners();
}

QCoro::Task<> FeedController::deleteSingleProgramById(QString programId) {
    // The local copy keeps the use case alive across the suspension.
    const auto deleteProgram = m_deleteProgram;
    co_await deleteProgram->call(programId);
}

VANTREL_PROVIDER(Provider<FeedMap>, feedMapProvider, Lifetime::kept, [](Ref& ref) {
    // While the use case yields no value, the map is empty.
    return ref.watch(getFeedMapUsecaseProvider).valueOrNull().value_or(FeedMap());
});

VANTREL_PROVIDER(ChangeNotifierProvider<FeedController>, feedControllerProvider, Lifetime::kept,
                 [](Ref& ref) {
                     // Watching the map means each new map builds a new controller with nothing
                     // ticked.
                     return std::make_shared<FeedController>(
                         ref.watch(feedMapProvider), ref.watch(deleteSingleProgramUsecaseProvider),
                         ref.watch(deleteSingleCategoryUsecaseProvider));
                 });

VANTREL_PROVIDER(Provider<QStringList>, selectedProgramsProvider, Lifetime::kept,
                 [](Ref& ref) { return ref.watch(feedControllerProvider)->selectedPrograms(); });

VANTREL_PROVIDER(Provider<QStringList>, selectedCategoriesStateProvider, Lifetime::kept,
                 [](Ref& ref) { return ref.watch(feedControllerProvider)->selectedCategories(); });

VANTREL_PROVIDER(Provider<Stream<PendingFeedTree>>, selectableFeedStreamProvider,
                 Lifetime::autoDispose,
                 [](Ref& ref) { return ref.watch(getFeedStreamUsecaseProvider)->call(); });

VANTREL_PROVIDER(Provider<Stream<FeedTree>>, showableSelectableFeedStreamProvider,
                 Lifetime::autoDispose,
                 [](Ref& ref) { return concatStreams(ref.watch(selectableFeedStreamProvider)); });

}  // namespace vantrel
