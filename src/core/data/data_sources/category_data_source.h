#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "core/async/stream.h"
#include "core/data/entities/category.h"

namespace vantrel {

/// Access to the categories table. Holds no business rules; errors pass through unchanged.
class CategoryDataSource {
public:
    virtual ~CategoryDataSource() = default;

    /// The whole table, in table order, when first listened to and after every change.
    [[nodiscard]] virtual Stream<QList<Category>> getCategoryListStream() = 0;
    /// Inserts the full row; returns the id actually stored (an empty id becomes a UUID).
    virtual QCoro::Task<QString> createCategory(Category category) = 0;
    /// Updates every column of the row with the record's id; no row, no change.
    virtual QCoro::Task<> updateEntity(Category category) = 0;
    virtual QCoro::Task<bool> checkExistenceByName(QString name) = 0;
    virtual QCoro::Task<bool> checkExistenceById(QString id) = 0;
    virtual QCoro::Task<std::optional<Category>> fetchById(QString id) = 0;
    /// Deletes the category, then its programs.
    virtual QCoro::Task<> deleteById(QString id) = 0;
    /// Each matching row once, in no defined order; unknown ids are skipped.
    virtual QCoro::Task<QList<Category>> fromIdList(QStringList ids) = 0;
};

}  // namespace vantrel
