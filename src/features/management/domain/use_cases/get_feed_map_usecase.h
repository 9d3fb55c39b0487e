#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

#include "core/async/stream.h"
#include "core/data/data_sources/category_data_source.h"
#include "core/data/data_sources/program_data_source.h"

namespace vantrel {

/// Category id to the ids of its programs: keys in category-list order, each list in
/// program-list order. A program whose category does not exist is in no list.
class FeedMap {
public:
    FeedMap() = default;
    FeedMap(const QList<Category>& categories, const QList<Program>& programs);

    /// The program ids of a category; empty for an unknown category.
    [[nodiscard]] QStringList programsOf(const QString& categoryId) const;
    [[nodiscard]] const QList<std::pair<QString, QStringList>>& entries() const {
        return m_entries;
    }
    [[nodiscard]] bool isEmpty() const { return m_entries.isEmpty(); }
    bool operator==(const FeedMap&) const = default;

private:
    QList<std::pair<QString, QStringList>> m_entries;
};

/// The feed map, rebuilt whenever the categories or the programs change.
class GetFeedMapUseCase {
public:
    GetFeedMapUseCase(std::shared_ptr<CategoryDataSource> categories,
                      std::shared_ptr<ProgramDataSource> programs)
        : m_categories(std::move(categories)), m_programs(std::move(programs)) {}

    /// One map from the latest two lists, from the moment both tables have been delivered.
    [[nodiscard]] Stream<FeedMap> call() const;

private:
    std::shared_ptr<CategoryDataSource> m_categories;
    std::shared_ptr<ProgramDataSource> m_programs;
};

}  // namespace vantrel
