/*
 * Deletes a program by id, holding the data source in the coroutine frame across the wait.
 */
#include "features/management/domain/use_cases/delete_single_program_usecase.h"

namespace vantrel {

QCoro::Task<> DeleteSingleProgramUsecase::call(QString programId) const {
    const auto programs = m_programs;
    co_await programs->deleteById(programId);
}

}  // namespace vantrel
