/*
 * Implements the category store on the MainDatabase: each method builds a Where on one column and
 * hands it, with the categories or programs table, to a single database call. The list stream is
 * built once, at construction, from a watch of all rows in stored order, and every call to
 * getCategoryListStream returns that same stream. Each task makes its database call and returns
 * the result.
 */
#include "core/data/data_sources/category_local_data_source.h"

#include "core/data/database/main_database.h"

namespace vantrel {

namespace {
const QString kCategoryIdColumn = QStringLiteral("id");
}  // namespace

// m_database is declared first, so it is set before the watch is built from it; the watch is
// created once here, not per listener.
CategoryLocalDataSource::CategoryLocalDataSource(std::shared_ptr<MainDatabase> database)
    : m_database(std::move(database)),
      m_listStream(m_database->watch(m_database->categories(), Where::all().inStoredOrder())) {}

Stream<QList<Category>> CategoryLocalDataSource::getCategoryListStream() {
    return m_listStream;
}

QCoro::Task<QString> CategoryLocalDataSource::createCategory(Category category) {
    // The returned id comes from the row insertReturning hands back, not from the argument, so an
    // id filled in on insert is what the caller gets.
    co_return m_database->insertReturning(m_database->categories(), category).id();
}

QCoro::Task<> CategoryLocalDataSource::updateEntity(Category category) {
    m_database->update(m_database->categories(), category,
                       Where::equals(kCategoryIdColumn, category.id()));
    co_return;
}

QCoro::Task<bool> CategoryLocalDataSource::checkExistenceByName(QString name) {
    // Existence means selectSingleOrNull found a row whose category_name equals the given name.
    co_return m_database
        ->selectSingleOrNull(m_database->categories(),
                             Where::equals(QStringLiteral("category_name"), name))
        .has_value();
}

QCoro::Task<bool> CategoryLocalDataSource::checkExistenceById(QString id) {
    co_return m_database
        ->selectSingleOrNull(m_database->categories(), Where::equals(kCategoryIdColumn, id))
        .has_value();
}

QCoro::Task<std::optional<Category>> CategoryLocalDataSource::fetchById(QString id) {
    co_return m_database->selectSingleOrNull(m_database->categories(),
                                             Where::equals(kCategoryIdColumn, id));
}

QCoro::Task<> CategoryLocalDataSource::deleteById(QString id) {
    // The category row goes first; the programs deletion then removes by fk_category_id whatever
    // the first one left.
    m_database->deleteWhere(m_database->categories(), Where::equals(kCategoryIdColumn, id));
    // With foreign keys on, the first deletion has already taken the programs along.
    m_database->deleteWhere(m_database->programs(),
                            Where::equals(QStringLiteral("fk_category_id"), id));
    co_return;
}

// Ids that are not in the table match nothing and are left out; a repeated id still yields its row
// once, since rows are picked by membership.
QCoro::Task<QList<Category>> CategoryLocalDataSource::fromIdList(QStringList ids) {
    // In the order the feed shows them, never in the order of the ids (the id index would
    // give that).
    co_return m_database->select(m_database->categories(),
                                 Where::isIn(kCategoryIdColumn, ids).inStoredOrder());
}

}  // namespace vantrel
