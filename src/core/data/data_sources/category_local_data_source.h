#pragma once

#include <memory>

#include "core/data/data_sources/category_data_source.h"

namespace vantrel {

class MainDatabase;

/// The category store over the `categories` and `programs` tables of the MainDatabase.
class CategoryLocalDataSource : public CategoryDataSource {
public:
    explicit CategoryLocalDataSource(std::shared_ptr<MainDatabase> database);

    [[nodiscard]] Stream<QList<Category>> getCategoryListStream() override;
    QCoro::Task<QString> createCategory(Category category) override;
    QCoro::Task<> updateEntity(Category category) override;
    QCoro::Task<bool> checkExistenceByName(QString name) override;
    QCoro::Task<bool> checkExistenceById(QString id) override;
    QCoro::Task<std::optional<Category>> fetchById(QString id) override;
    QCoro::Task<> deleteById(QString id) override;
    QCoro::Task<QList<Category>> fromIdList(QStringList ids) override;

private:
    std::shared_ptr<MainDatabase> m_database;
    /// One watch shared by every listener (the feed, its map, the counters): the rows are
    /// read once per change however many listen.
    Stream<QList<Category>> m_listStream;
};

}  // namespace vantrel
