/*
 * Debug text of a Category, giving its id and name.
 */
#include "core/data/entities/category.h"

namespace vantrel {

QString Category::toString() const {
    return QStringLiteral("Category(id: %1, categoryName: %2)").arg(m_id, m_categoryName);
}

}  // namespace vantrel
