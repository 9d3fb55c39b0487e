#pragma once

#include <memory>

#include "core/data/data_sources/program_data_source.h"

namespace vantrel {

class MainDatabase;

/// The program store over the `programs` table of the MainDatabase.
class ProgramLocalDataSource : public ProgramDataSource {
public:
    explicit ProgramLocalDataSource(std::shared_ptr<MainDatabase> database);

    [[nodiscard]] Stream<QList<Program>> getProgramListStream() override;
    QCoro::Task<QList<Program>> fromIdList(QStringList ids) override;
    QCoro::Task<std::optional<Program>> fetchSingle(QString id) override;
    QCoro::Task<> insert(Program program) override;
    QCoro::Task<> deleteById(QString id) override;
    QCoro::Task<> inOneTransaction(std::function<QCoro::Task<>()> body) override;

private:
    std::shared_ptr<MainDatabase> m_database;
    /// One watch shared by every listener (the feed, its map, the counters): the rows are
    /// read once per change however many listen.
    Stream<QList<Program>> m_listStream;
};

}  // namespace vantrel
