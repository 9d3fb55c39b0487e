/*
 * Mirrors the entry editor's providers into the properties of the program information pane.
 * start() follows each provider, stores its latest value and emits changed(), so every bound
 * property is read again. The setters never touch the fields: they write into the container, and
 * the followed callbacks bring the new values back. The name and category messages are computed on
 * each read from the stored values and the errors-shown flag. Every action does nothing while the
 * view model is not attached.
 */
#include "features/management/presentation/screens/program_information/program_information_view_model.h"

#include <QtDebug>

#include "core/async/detached.h"
#include "core/providers/global_validators.h"
#include "features/management/presentation/providers/controllers_providers.h"
#include "features/management/presentation/providers/editing_context_providers.h"
#include "features/management/presentation/providers/use_cases_providers.h"
#include "features/management/presentation/viewmodels/add_command_controller.h"
#include "features/management/presentation/viewmodels/add_program_entry_controller.h"
#include "features/management/presentation/viewmodels/create_category_viewmodel.h"
#include "features/management/presentation/viewmodels/unsaved_changes_guard.h"

namespace vantrel {

// The category list is keyed by category id, and its two roles take the values of each row in the
// order start() gives them.
ProgramInformationViewModel::ProgramInformationViewModel(QObject* parent)
    : ProviderViewModel(parent),
      m_categories({QByteArrayLiteral("categoryId"), QByteArrayLiteral("categoryName")}) {}

void ProgramInformationViewModel::start() {
    // The validators are read once, not followed; nameError() and categoryError() dereference
    // them, so they rely on start() having run.
    m_validators = container().read(textFieldValidatorsProvider);
    follow(addProgramEntryViewModelProvider,
           [this](const std::shared_ptr<AddProgramEntryViewModel>& vm) { m_viewModel = vm; });
    // Only whether an id is present matters here; the id itself is not kept.
    follow(selectedProgramIdForEditingProvider, [this](const std::optional<QString>& id) {
        m_editing = id.has_value();
        Q_EMIT changed();
    });
    // A replaced name controller goes through setNameController() so that the typed flag and the
    // textChanged connection move to the new one.
    follow(programNameControllerProvider,
           [this](const std::shared_ptr<TextEditingController>& c) { setNameController(c); });
    follow(programDescriptionControllerProvider,
           [this](const std::shared_ptr<TextEditingController>& c) {
               m_description = c;
               Q_EMIT changed();
           });
    follow(forcedInstallBoolStateProvider, [this](bool v) {
        m_forcedInstall = v;
        Q_EMIT changed();
    });
    follow(selectedByDefaultBoolStateProvider, [this](bool v) {
        m_selectedByDefault = v;
        Q_EMIT changed();
    });
    follow(selectedProgramCommandStorageTypeProvider, [this](ProgramCommandStorageType t) {
        m_storageType = static_cast<int>(t);
        Q_EMIT changed();
    });
    // The three states are tested in order: an error wins even if a value is also present, a value
    // means data, and neither means loading. The error text is cleared first, so it is non-empty
    // only in the error state.
    follow(getCategoriesUseCaseProvider, [this](const AsyncValue<QList<Category>>& list) {
        m_categoriesErrorText.clear();
        if (list.hasError()) {
            m_categoriesState = QStringLiteral("error");
            m_categoriesErrorText = list.errorText();
        } else if (const auto value = list.valueOrNull()) {
            m_categoriesState = QStringLiteral("data");
            std::vector<KeyedListModel::Row> rows;
            // Each row's key is the category id, so categoryIndex() can find the shown category
            // with indexOf(). During loading or error setRows() is not called, and the last rows
            // stay.
            for (const Category& c : *value) rows.push_back({c.id(), {c.id(), c.categoryName()}});
            m_categories.setRows(std::move(rows));
        } else {
            m_categoriesState = QStringLiteral("loading");
        }
        Q_EMIT changed();
    });
    follow(selectedCategoryIdForShowingProvider, [this](const std::optional<QString>& id) {
        m_categoryId = id;
        Q_EMIT changed();
    });
    follow(entryErrorsShownProvider, [this](bool shown) {
        m_errorsShown = shown;
        Q_EMIT changed();
    });
    follow(programEntrySaveFailureProvider, [this](const std::optional<QString>& failure) {
        m_saveFailure = failure;
        Q_EMIT changed();
    });
}

void ProgramInformationViewModel::setNameController(
    std::shared_ptr<TextEditingController> controller) {
    // Without this disconnect, edits in a controller no longer shown would still mark the name as
    // typed.
    if (m_name) disconnect(m_name.get(), nullptr, this, nullptr);
    m_name = std::move(controller);
    // A new controller starts untyped, so its message stays hidden until the user types or a save
    // is tried.
    m_nameTyped = false;
    connect(m_name.get(), &TextEditingController::textChanged, this, [this] {
        m_nameTyped = true;
        Q_EMIT changed();
    });
    Q_EMIT changed();
}

QString ProgramInformationViewModel::nameError() const {
    // No message without a controller, or before the name was typed or a save was tried. An empty
    // optional from the validator means the text passes, and gives the empty string.
    if (!m_name || !(m_nameTyped || m_errorsShown)) return {};
    return m_validators->textRequiredValidator(m_name->text()).value_or(QString());
}

int ProgramInformationViewModel::categoryIndex() const {
    // No shown id gives -1; otherwise the row whose key is the shown id.
    return m_categoryId ? m_categories.indexOf(*m_categoryId) : -1;
}

QString ProgramInformationViewModel::categoryError() const {
    // No message while the list failed to load, since the list's error text stands in for it, and
    // none before a save was tried. With no shown id the validator gets the empty string.
    if (m_categoriesState == QStringLiteral("error") || !m_errorsShown) return {};
    return m_validators->categoryRequiredValidator(m_categoryId.value_or(QString()))
        .value_or(QString());
}

void ProgramInformationViewModel::setForcedInstall(bool value) {
    if (!isAttached()) return;
    container().set(forcedInstallBoolStateProvider, value);
}

void ProgramInformationViewModel::setSelectedByDefault(bool value) {
    if (!isAttached()) return;
    container().set(selectedByDefaultBoolStateProvider, value);
}

void ProgramInformationViewModel::setStorageType(int value) {
    if (!isAttached()) return;
    // 0 becomes script; any other value becomes persistent.
    container().set(
        selectedProgramCommandStorageTypeProvider,
        value == 0 ? ProgramCommandStorageType::script : ProgramCommandStorageType::persistent);
}

void ProgramInformationViewModel::selectCategory(const QString& categoryId) {
    if (!isAttached()) return;
    // An empty id is ignored rather than stored as a selection.
    if (categoryId.isEmpty()) return;
    // The shown category does not change here: m_categoryId comes back only through the
    // selectedCategoryIdForShowingProvider callback.
    container().set(selectedCategoryIdProvider, std::optional<QString>(categoryId));
}

void ProgramInformationViewModel::save() {
    if (!isAttached()) return;
    if (!m_viewModel) return;
    // The flag is set before the save starts, so the messages show even if the save fails at once.
    container().set(entryErrorsShownProvider, true);
    // The view model lives as long as the saving.
    auto saving = [](std::shared_ptr<AddProgramEntryViewModel> vm) -> QCoro::Task<> {
        // The view model is a parameter, not a capture: parameters are copied into the coroutine
        // frame, while the lambda object holding a capture is destroyed as soon as this expression
        // ends.
        co_await vm->addNewProgramEntry();
    }(m_viewModel);
    // The save runs on by itself under this description; save() returns before it ends.
    detached(std::move(saving), QStringLiteral("Saving the entry"));
}

void ProgramInformationViewModel::startNewEntry() {
    if (!isAttached()) return;
    ProviderContainer* c = &container();
    // The guard either runs the lambda at once or after asking the user about unsaved input. The
    // lambda keeps only the container pointer, not this.
    c->read(unsavedChangesGuardProvider)->runOrAsk([c] {
        c->set(selectedCommandIdProvider, std::optional<QString>());
        // Clearing both the selected command and the edited program puts the editor on a new
        // entry.
        c->set(selectedProgramIdForEditingProvider, std::optional<QString>());
        const auto form = c->read(selectedCommandFormProvider).second;
        // A form holding input of its own keeps it; one left as loaded is reset.
        if (!form->hasUnsavedInput()) form->reset();
    });
}

void ProgramInformationViewModel::prepareCategoryDialog() {
    if (!isAttached()) return;
    // Invalidating the provider makes its next read build a new controller, so the dialog opens
    // with an empty name field.
    container().invalidate(categoryNameControllerProvider);
}

}  // namespace vantrel
