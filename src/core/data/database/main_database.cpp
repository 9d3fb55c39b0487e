/*
 * Builds the catalogue database around one connection and routes its writes. The constructor
 * installs the opening steps, which wait for a worker that is opening the file first and then skip
 * the file check the worker already did, and registers which tables a delete cascades to.
 * runWrite() and runDelete() settle any prefetch, run the statement and report changed tables
 * through written(). written() notifies watchers at once, or collects the names while a
 * transaction is open.
 */
#include "core/data/database/main_database.h"

namespace vantrel {

MainDatabase::MainDatabase(std::shared_ptr<NativeDatabase> native)
    : m_native(std::move(native)), m_notifier(std::make_shared<TableUpdateNotifier>()) {
    m_native->setOpeningSteps([gate = m_openingGate](NativeDatabase& native) {
        bool checked = false;
        if (gate->checkedByWorker) {
            // The worker is opening the file (maybe making its schema): this one waits for it.
            checked = gate->checkedByWorker->get();
            // Reset after one use, so a later opening of this connection checks the file itself.
            gate->checkedByWorker.reset();
        }
        CatalogueSchema::runOpeningSteps(native, !checked);
    });
    // What ON DELETE CASCADE removes along with a deleted row.
    m_notifier->addDeleteCascade(Categories::info().name(), {Programs::info().name()});
    m_notifier->addDeleteCascade(Programs::info().name(),
                                 {ScriptFiles::info().name(), CommandsExecuteTable::info().name(),
                                  CommandsCopy::info().name(), CommandsDelete::info().name(),
                                  CommandsMove::info().name(), CommandsMakeDir::info().name()});
}

// A running prefetch is waited for before the connection and the other members go.
MainDatabase::~MainDatabase() {
    settlePrefetch();
}

// Function-local statics: every MainDatabase shares the same table objects.
const Categories& MainDatabase::categories() const {
    static const Categories table;
    return table;
}
const Programs& MainDatabase::programs() const {
    static const Programs table;
    return table;
}
const ScriptFiles& MainDatabase::scriptFiles() const {
    static const ScriptFiles table;
    return table;
}
const CommandsExecuteTable& MainDatabase::commandsExecuteTable() const {
    static const CommandsExecuteTable table;
    return table;
}
const CommandsCopy& MainDatabase::commandsCopy() const {
    static const CommandsCopy table;
    return table;
}
const CommandsDelete& MainDatabase::commandsDelete() const {
    static const CommandsDelete table;
    return table;
}
const CommandsMove& MainDatabase::commandsMove() const {
    static const CommandsMove table;
    return table;
}
const CommandsMakeDir& MainDatabase::commandsMakeDir() const {
    static const CommandsMakeDir table;
    return table;
}

int MainDatabase::runWrite(const TableInfo& table, const QString& sql, const SqlRow& row,
                           const Where* where, int firstWhereParameter) {
    settlePrefetch();
    table.validate(row);
    auto statement = m_native->prepare(sql);
    statement.bindAll(row);
    // Where parameters follow the row's: for a row of five columns they bind from 6 on.
    if (where) statement.bindAll(where->arguments(), firstWhereParameter);
    statement.run();
    const int changed = m_native->changes();
    // Watchers hear nothing of a statement that changed no row.
    if (changed > 0) written(table, false);
    return changed;
}

int MainDatabase::runDelete(const TableInfo& table, const Where& where) {
    settlePrefetch();
    auto statement = m_native->prepare(table.deleteSql() + where.clause());
    statement.bindAll(where.arguments());
    statement.run();
    const int changed = m_native->changes();
    // A delete passes isDelete so that tables emptied by ON DELETE CASCADE are reported too.
    if (changed > 0) written(table, true);
    return changed;
}

void MainDatabase::written(const TableInfo& table, bool isDelete) {
    const QSet<QString> changed =
        isDelete ? m_notifier->reachedByDelete(table.name()) : QSet<QString>{table.name()};
    if (m_changedInTransaction) {
        m_changedInTransaction->unite(changed);
    } else {
        m_notifier->notify(changed);
    }
}

}  // namespace vantrel
