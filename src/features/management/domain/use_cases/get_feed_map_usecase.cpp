/*
 * Groups program ids under their category ids, and builds that grouping again each time either
 * table's stream delivers a list.
 */
#include "features/management/domain/use_cases/get_feed_map_usecase.h"

#include <QHash>

namespace vantrel {

FeedMap::FeedMap(const QList<Category>& categories, const QList<Program>& programs) {
    QHash<QString, QStringList> byCategory;
    for (const Program& program : programs) byCategory[program.fkCategoryId()].append(program.id());
    m_entries.reserve(categories.size());
    for (const Category& category : categories) {
        // value() gives an empty list to a category with no programs, so every category still gets
        // an entry.
        m_entries.append({category.id(), byCategory.value(category.id())});
    }
}

QStringList FeedMap::programsOf(const QString& categoryId) const {
    // Linear scan over the entries; if a category id appears twice, the first entry wins.
    for (const auto& [id, programs] : m_entries) {
        if (id == categoryId) return programs;
    }
    return {};
}

Stream<FeedMap> GetFeedMapUseCase::call() const {
    return combineLatest(m_categories->getCategoryListStream(), m_programs->getProgramListStream(),
                         [](const QList<Category>& categories, const QList<Program>& programs) {
                             return FeedMap(categories, programs);
                         });
}

}  // namespace vantrel
