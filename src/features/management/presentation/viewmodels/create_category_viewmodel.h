#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/data/entities/category.h"
#include "core/providers/change_notifier.h"
#include "core/providers/provider_container.h"
#include "core/viewmodels/text_editing_controller.h"
#include "features/management/domain/use_cases/create_category_usecase.h"
#include "features/management/failures/failures.h"

namespace vantrel {

/// The logic of the category dialog: creates a category, or renames the one being edited,
/// from the text of the name controller, and keeps the failure of the last attempt.
class CreateCategoryViewModel : public ChangeNotifier {
    Q_OBJECT
public:
    CreateCategoryViewModel(std::shared_ptr<CreateCategoryUsecase> usecase,
                            std::shared_ptr<TextEditingController> nameController)
        : m_usecase(std::move(usecase)), m_nameController(std::move(nameController)) {}

    /// Runs the use case with the name text; onCreated receives the category id on success.
    /// Listeners are notified in both cases.
    QCoro::Task<> createCategory(std::function<void(const QString&)> onCreated);
    /// Clears the failure (the dialog calls it whenever the name text changes).
    void resetFailureMessage();

    /// The failure of the last attempt; null at first and after a reset.
    [[nodiscard]] const ManagementFailurePtr& createCategoryFailure() const {
        return m_createCategoryFailure;
    }
    [[nodiscard]] const std::shared_ptr<TextEditingController>& nameController() const {
        return m_nameController;
    }
    /// Whether the dialog renames an existing category rather than creating one.
    [[nodiscard]] bool isEditing() const { return m_usecase->idForEdition().has_value(); }

private:
    std::shared_ptr<CreateCategoryUsecase> m_usecase;
    std::shared_ptr<TextEditingController> m_nameController;
    ManagementFailurePtr m_createCategoryFailure;
};

/// The id of the category whose name the dialog edits; absent when it creates one. The edit
/// action of a category header sets it; the dialog resets it when it closes.
extern const StateProvider<std::optional<QString>> selectedCategoryIdForEditionProvider;
/// The category with that id, or absent when no id is set or none is stored.
extern const FutureProvider<std::optional<Category>> selectedCategoryForEditionProvider;
/// A new name controller: the loaded category's name once it has loaded, otherwise empty.
extern const Provider<std::shared_ptr<TextEditingController>> categoryNameControllerProvider;
/// A new view model over the current use case and name controller.
extern const ChangeNotifierProvider<CreateCategoryViewModel> createCategoryViewModelProvider;

}  // namespace vantrel
