/*
 * Backs the category dialog, which creates a category or renames the one selected for edition.
 * start() reads the failure converter once and follows the edition selection, the name field's
 * controller and the create-category view model. confirm() runs the save as a detached task, and a
 * completion callback then updates the selections and emits finished(). cancel() only clears the
 * edition selection.
 */
#include "features/management/presentation/screens/program_information/category_dialog_view_model.h"

#include <QPointer>
#include <QtDebug>

#include "core/async/detached.h"
#include "features/management/presentation/providers/editing_context_providers.h"
#include "features/management/presentation/viewmodels/add_program_entry_controller.h"
#include "features/management/presentation/viewmodels/create_category_viewmodel.h"

namespace vantrel {

CategoryDialogViewModel::CategoryDialogViewModel(QObject* parent) : ProviderViewModel(parent) {}

void CategoryDialogViewModel::start() {
    m_converter = container().read(failureConverterProvider);
    follow(selectedCategoryForEditionProvider,
           [this](const AsyncValue<std::optional<Category>>& category) {
               // A selection that is still loading or has failed counts as creating, not renaming.
               const bool renaming = category.hasValue() && category.value().has_value();
               if (renaming == m_renaming) return;
               m_renaming = renaming;
               Q_EMIT changed();
           });
    follow(categoryNameControllerProvider,
           [this](const std::shared_ptr<TextEditingController>& controller) {
               m_name = controller;
               Q_EMIT changed();
           });
    follow(createCategoryViewModelProvider,
           [this](const std::shared_ptr<CreateCategoryViewModel>& vm) {
               m_viewModel = vm;
               Q_EMIT changed();
           });
}

bool CategoryDialogViewModel::hasFailure() const {
    return m_viewModel && m_viewModel->createCategoryFailure() != nullptr;
}

QString CategoryDialogViewModel::failureText() const {
    if (!hasFailure()) return {};
    // The text is empty when the converter has no message for the failure.
    return m_converter->convert(m_viewModel->createCategoryFailure()).value_or(QString());
}

void CategoryDialogViewModel::confirm() {
    if (!isAttached()) return;
    if (!m_viewModel) return;
    // The mode is captured when confirm is pressed, so the callback uses it even if the edition
    // selection changes during the save.
    const bool renaming = m_renaming;
    QPointer<CategoryDialogViewModel> self(this);
    ProviderContainer* c = &container();
    auto onDone = [self, c, renaming](const QString& categoryId) {
        if (!self) return;
        // A newly created category becomes the selected one, while a rename leaves the current
        // selection unchanged.
        if (!renaming) c->set(selectedCategoryIdProvider, std::optional<QString>(categoryId));
        c->set(selectedCategoryIdForEditionProvider, std::optional<QString>());
        Q_EMIT self->finished();
    };
    // The view model lives as long as the saving.
    auto saving = [](std::shared_ptr<CreateCategoryViewModel> vm,
                     std::function<void(const QString&)> onDone) -> QCoro::Task<> {
        co_await vm->createCategory(std::move(onDone));
    }(m_viewModel, std::move(onDone));
    detached(std::move(saving), QStringLiteral("Saving the category"));
}

void CategoryDialogViewModel::cancel() {
    if (!isAttached()) return;
    container().set(selectedCategoryIdForEditionProvider, std::optional<QString>());
}

void CategoryDialogViewModel::nameEdited() {
    // Editing the name clears a shown failure, so the old message does not stay beside new input.
    if (m_viewModel && hasFailure()) m_viewModel->resetFailureMessage();
}

}  // namespace vantrel
