#include "core/data/data_sources/program_local_data_source.h"

#include "core/data/database/main_database.h"

namespace vantrel {

namespace {
const QString kId = QStringLiteral("id");
}  // namespace

ProgramLocalDataSource::ProgramLocalDataSource(std::shared_ptr<MainDatabase> database)
    : m_database(std::move(database)) {}

Stream<QList<Program>> ProgramLocalDataSource::getProgramListStream() {
    return m_database->watch(m_database->programs());
}

QCoro::Task<QList<Program>> ProgramLocalDataSource::fromIdList(QStringList ids) {
    co_return m_database->select(m_database->programs(), Where::isIn(kId, ids));
}

QCoro::Task<std::optional<Program>> ProgramLocalDataSource::fetchSingle(QString id) {
    co_return m_database->selectSingleOrNull(m_database->programs(), Where::equals(kId, id));
}

QCoro::Task<> ProgramLocalDataSource::insert(Program program) {
    m_database->insertOrUpdate(m_database->programs(), program);
    co_return;
}

QCoro::Task<> ProgramLocalDataSource::deleteById(QString id) {
    m_database->deleteWhere(m_database->programs(), Where::equals(kId, id));
    co_return;
}

}  // namespace vantrel
