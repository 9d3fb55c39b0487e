#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

#include "core/data/data_sources/category_data_source.h"

namespace vantrel {

/// Deletes a category with its programs (and, by the cascade, their commands and scripts).
class DeleteSingleCategoryUsecase {
public:
    explicit DeleteSingleCategoryUsecase(std::shared_ptr<CategoryDataSource> categories)
        : m_categories(std::move(categories)) {}

    /// An unknown id changes nothing.
    QCoro::Task<> call(QString categoryId) const;

private:
    std::shared_ptr<CategoryDataSource> m_categories;
};

}  // namespace vantrel
