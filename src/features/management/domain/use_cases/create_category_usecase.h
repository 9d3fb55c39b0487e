#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "core/data/data_sources/category_data_source.h"
#include "core/failures/result.h"
#include "features/management/failures/failures.h"

namespace vantrel {

/// Creates a category, or renames the category being edited.
class CreateCategoryUsecase {
public:
    using ResultType = Result<ManagementFailurePtr, QString>;

    /// idForEdition: the category being renamed; absent when a new one is created.
    CreateCategoryUsecase(std::shared_ptr<CategoryDataSource> categories,
                          std::optional<QString> idForEdition)
        : m_categories(std::move(categories)), m_idForEdition(std::move(idForEdition)) {}

    /// EmptyFieldFailure for an empty name, EntityAlreadyExistFailure when a category has
    /// exactly this name (the edited one included); otherwise the id of the category written.
    [[nodiscard]] QCoro::Task<ResultType> call(QString name) const;

    [[nodiscard]] const std::optional<QString>& idForEdition() const { return m_idForEdition; }

private:
    std::shared_ptr<CategoryDataSource> m_categories;
    std::optional<QString> m_idForEdition;
};

}  // namespace vantrel
