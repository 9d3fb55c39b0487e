/*
 * Returns the selected id, or else the UUID that GetUuidUsecase keeps for a new entry.
 */
#include "features/management/domain/use_cases/get_editing_program_id_usecase.h"

namespace vantrel {

QString GetEditingProgramIdUsecase::call() const {
    if (m_selectedProgramId) return *m_selectedProgramId;
    return m_getUuid->call();
}

}  // namespace vantrel
