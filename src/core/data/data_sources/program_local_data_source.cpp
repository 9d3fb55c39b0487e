/*
 * Implements the program store on the MainDatabase's programs table, with the list stream built
 * once from a watch, as in the category store. inOneTransaction opens a database transaction,
 * awaits body and commits; if body or the commit throws, it rolls back and rethrows the same
 * exception.
 */
#include "core/data/data_sources/program_local_data_source.h"

#include "core/data/database/main_database.h"

namespace vantrel {

namespace {
const QString kProgramIdColumn = QStringLiteral("id");
}  // namespace

ProgramLocalDataSource::ProgramLocalDataSource(std::shared_ptr<MainDatabase> database)
    : m_database(std::move(database)),
      m_listStream(m_database->watch(m_database->programs(), Where::all().inStoredOrder())) {}

Stream<QList<Program>> ProgramLocalDataSource::getProgramListStream() {
    return m_listStream;
}

QCoro::Task<QList<Program>> ProgramLocalDataSource::fromIdList(QStringList ids) {
    // In the order the feed shows them, never in the order of the ids (the id index would
    // give that).
    co_return m_database->select(m_database->programs(),
                                 Where::isIn(kProgramIdColumn, ids).inStoredOrder());
}

QCoro::Task<std::optional<Program>> ProgramLocalDataSource::fetchSingle(QString id) {
    co_return m_database->selectSingleOrNull(m_database->programs(),
                                             Where::equals(kProgramIdColumn, id));
}

QCoro::Task<> ProgramLocalDataSource::insert(Program program) {
    // insertOrUpdate lets insert also save an edited program whose id already exists.
    m_database->insertOrUpdate(m_database->programs(), program);
    co_return;
}

QCoro::Task<> ProgramLocalDataSource::deleteById(QString id) {
    m_database->deleteWhere(m_database->programs(), Where::equals(kProgramIdColumn, id));
    co_return;
}

QCoro::Task<> ProgramLocalDataSource::inOneTransaction(std::function<QCoro::Task<>()> body) {
    // Copying the shared pointer keeps the database in the coroutine frame, so the steps after the
    // co_await do not reach it through this object.
    const auto database = m_database;
    database->beginTransaction();
    try {
        co_await body();
    } catch (...) {
        database->rollbackTransaction();
        throw;
    }
    try {
        database->commitTransaction();
    } catch (...) {
        // A failed commit is rolled back as well, so no transaction stays open after an exception.
        database->rollbackTransaction();
        throw;
    }
}

}  // namespace vantrel
