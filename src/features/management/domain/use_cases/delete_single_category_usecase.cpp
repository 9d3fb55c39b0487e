/*
 * Deletes a category by id, holding the data source in the coroutine frame across the wait.
 */
#include "features/management/domain/use_cases/delete_single_category_usecase.h"

namespace vantrel {

QCoro::Task<> DeleteSingleCategoryUsecase::call(QString categoryId) const {
    const auto categories = m_categories;
    co_await categories->deleteById(categoryId);
}

}  // namespace vantrel
