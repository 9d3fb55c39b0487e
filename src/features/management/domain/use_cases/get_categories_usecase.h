#pragma once

#include <QList>
#include <memory>

#include "core/async/stream.h"
#include "core/data/data_sources/category_data_source.h"

namespace vantrel {

/// The live category list, for the category chooser of the entry editor.
class GetCategoriesUsecase {
public:
    explicit GetCategoriesUsecase(std::shared_ptr<CategoryDataSource> categories)
        : m_categories(std::move(categories)) {}

    /// The whole table in table order, now and after every change.
    [[nodiscard]] Stream<QList<Category>> call() const {
        return m_categories->getCategoryListStream();
    }

private:
    std::shared_ptr<CategoryDataSource> m_categories;
};

}  // namespace vantrel
