#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/async/stream.h"
#include "core/data/entities/program.h"

namespace vantrel {

/// Access to the programs table. Holds no business rules; errors pass through unchanged.
class ProgramDataSource {
public:
    virtual ~ProgramDataSource() = default;

    /// The whole table, in table order, when first listened to and after every change
    /// (including the deletions a category deletion causes). Each emission is a new list.
    [[nodiscard]] virtual Stream<QList<Program>> getProgramListStream() = 0;
    /// The programs with these ids, each once, in table order (never in the order of the ids).
    virtual QCoro::Task<QList<Program>> fromIdList(QStringList ids) = 0;
    virtual QCoro::Task<std::optional<Program>> fetchSingle(QString id) = 0;
    /// Inserts the full row, or updates every column when the id exists.
    virtual QCoro::Task<> insert(Program program) = 0;
    virtual QCoro::Task<> deleteById(QString id) = 0;
    /// Runs body so that what it writes through the catalogue's stores is stored together or
    /// not at all: a failure, or the process ending midway, leaves none of it. Body's writes
    /// must not wait on anything but these stores. A store without transactions just runs it.
    virtual QCoro::Task<> inOneTransaction(std::function<QCoro::Task<>()> body) { co_await body(); }
};

}  // namespace vantrel
