/*
 * Reflects the container's edit-mode flag as a QML property and changes it. Switching edit mode on
 * writes the flag at once. Switching it off goes through the unsaved-changes guard, which runs the
 * clearing step now or only after the user's answer.
 */
#include "features/management/presentation/screens/edit_program_list/edit_program_list_view_model.h"

#include "features/management/presentation/providers/editing_context_providers.h"
#include "features/management/presentation/viewmodels/add_command_controller.h"
#include "features/management/presentation/viewmodels/create_category_viewmodel.h"
#include "features/management/presentation/viewmodels/unsaved_changes_guard.h"

namespace vantrel {

EditProgramListViewModel::EditProgramListViewModel(QObject* parent) : ProviderViewModel(parent) {}

void EditProgramListViewModel::start() {
    follow(editModeEnabledProvider, [this](bool enabled) {
        // Repeated values from the provider emit nothing.
        if (enabled == m_editMode) return;
        m_editMode = enabled;
        Q_EMIT editModeChanged();
    });
}

void EditProgramListViewModel::setEditMode(bool enabled) {
    if (!isAttached()) return;
    if (enabled) {
        container().set(editModeEnabledProvider, true);
        return;
    }
    // Leaving closes the editor: its unsaved input is asked about first.
    ProviderContainer* c = &container();
    container().read(unsavedChangesGuardProvider)->runOrAsk([c] {
        c->set(editModeEnabledProvider, false);
        c->set(selectedProgramIdForEditingProvider, std::optional<QString>());
        c->set(selectedCategoryIdForEditionProvider, std::optional<QString>());
        c->set(selectedCommandIdProvider, std::optional<QString>());
    });
}

}  // namespace vantrel
