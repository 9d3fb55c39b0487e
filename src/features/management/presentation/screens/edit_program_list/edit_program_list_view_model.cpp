#include "features/management/presentation/screens/edit_program_list/edit_program_list_view_model.h"

#include "features/management/presentation/providers/editing_context_providers.h"
#include "features/management/presentation/viewmodels/add_command_controller.h"
#include "features/management/presentation/viewmodels/create_category_viewmodel.h"

namespace vantrel {

EditProgramListViewModel::EditProgramListViewModel(QObject* parent) : ProviderViewModel(parent) {
    follow(editModeEnabledProvider, [this](bool enabled) {
        if (enabled == m_editMode) return;
        m_editMode = enabled;
        Q_EMIT editModeChanged();
    });
}

void EditProgramListViewModel::setEditMode(bool enabled) {
    container().set(editModeEnabledProvider, enabled);
    if (enabled) return;
    container().set(selectedProgramIdForEditingProvider, std::optional<QString>());
    container().set(selectedCategoryIdForEditionProvider, std::optional<QString>());
    container().set(selectedCommandIdProvider, std::optional<QString>());
}

}  // namespace vantrel
