#pragma once

#include <memory>

#include "core/providers/provider_container.h"
#include "features/management/presentation/viewmodels/add_program_entry_view_model.h"

namespace vantrel {

/// A new entry view model over the current values of the editor's state.
extern const ChangeNotifierProvider<AddProgramEntryViewModel> addProgramEntryViewModelProvider;

}  // namespace vantrel
