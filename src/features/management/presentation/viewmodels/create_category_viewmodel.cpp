/*
 * Creates categories from the text of a name controller and supplies the providers for picking a
 * category to edit. createCategory runs the create use case. It keeps the failure for display, or
 * passes the returned value to the caller's callback, and notifies listeners in both cases. The
 * selected id feeds a future lookup through the category data source, and that lookup seeds the
 * name controller the view model reads from. Objects handed to QML are set to C++ ownership, so
 * the QML engine does not delete objects that shared pointers own.
 */
#include "features/management/presentation/viewmodels/create_category_viewmodel.h"

#include <QQmlEngine>

#include "core/providers/data_source_providers.h"
#include "features/management/presentation/providers/use_cases_providers.h"

namespace vantrel {

QCoro::Task<> CreateCategoryViewModel::createCategory(
    std::function<void(const QString&)> onCreated) {
    // The use case and name are copied before the await, so the call does not depend on members
    // while it runs.
    const auto usecase = m_usecase;
    const QString name = m_nameController->text();
    const auto result = co_await usecase->call(name);
    if (result.isFailure()) {
        // A later success does not clear this; only resetFailureMessage does.
        m_createCategoryFailure = result.failureValue();
    } else if (onCreated) {
        onCreated(result.value());
    }
    // Called after both success and failure, so the view updates either way.
    notifyListeners();
}

void CreateCategoryViewModel::resetFailureMessage() {
    m_createCategoryFailure.reset();
    notifyListeners();
}

VANTREL_PROVIDER(StateProvider<std::optional<QString>>, selectedCategoryIdForEditionProvider,
                 Lifetime::kept, [](Ref&) -> std::optional<QString> { return std::nullopt; });

VANTREL_PROVIDER(FutureProvider<std::optional<Category>>, selectedCategoryForEditionProvider,
                 Lifetime::kept, [](Ref& ref) -> QCoro::Task<std::optional<Category>> {
                     const std::optional<QString> id =
                         ref.watch(selectedCategoryIdForEditionProvider);
                     if (!id)
                         return []() -> QCoro::Task<std::optional<Category>> {
                             co_return std::nullopt;
                         }();
                     // ref.read takes the data source once, without watching it; only a change of
                     // the id reloads the category.
                     return ref.read(categoryDataSourceProvider)->fetchById(*id);
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<TextEditingController>>, categoryNameControllerProvider,
                 Lifetime::kept, [](Ref& ref) {
                     const auto loaded = ref.watch(selectedCategoryForEditionProvider);
                     QString name;
                     // Empty while loading, on error, or when no category was found for the id.
                     if (loaded.hasValue() && loaded.value()) name = loaded.value()->categoryName();
                     auto controller = std::make_shared<TextEditingController>(name);
                     QQmlEngine::setObjectOwnership(controller.get(), QQmlEngine::CppOwnership);
                     return controller;
                 });

VANTREL_PROVIDER(ChangeNotifierProvider<CreateCategoryViewModel>, createCategoryViewModelProvider,
                 Lifetime::autoDispose, [](Ref& ref) {
                     auto viewModel = std::make_shared<CreateCategoryViewModel>(
                         ref.watch(createCategoryUsecaseProvider),
                         ref.watch(categoryNameControllerProvider));
                     QQmlEngine::setObjectOwnership(viewModel.get(), QQmlEngine::CppOwnership);
                     return viewModel;
                 });

}  // namespace vantrel
