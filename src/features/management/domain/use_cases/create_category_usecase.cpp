/*
 * Creates a category, or renames the one being edited when an id for edition is set. An empty
 * name, or a name that is already taken, fails before anything is written.
 */
#include "features/management/domain/use_cases/create_category_usecase.h"

namespace vantrel {

QCoro::Task<CreateCategoryUsecase::ResultType> CreateCategoryUsecase::call(QString name) const {
    // Copied into the frame: this object may be gone before the store answers.
    const auto categories = m_categories;
    const auto idForEdition = m_idForEdition;

    if (name.isEmpty()) co_return ResultType::failure(std::make_shared<EmptyFieldFailure>());
    if (co_await categories->checkExistenceByName(name)) {
        co_return ResultType::failure(std::make_shared<EntityAlreadyExistFailure>(name));
    }
    // With an id set, the existing row is updated under that same id, and that id is returned.
    if (idForEdition) {
        co_await categories->updateEntity(Category(*idForEdition, name));
        co_return ResultType::success(*idForEdition);
    }
    const QString id = co_await categories->createCategory(Category(QString(), name));
    co_return ResultType::success(id);
}

}  // namespace vantrel
