/*
 * Keeps two registries. The first maps each table to the tables a deletion in it also changes, and
 * reachedByDelete follows that map transitively. The second holds listeners under ids that keep
 * growing, and notify calls each listener whose tables meet the changed set.
 */
#include "core/data/database/table_update_notifier.h"

#include <vector>

namespace vantrel {

void TableUpdateNotifier::addDeleteCascade(const QString& table, const QStringList& alsoChanged) {
    m_deleteCascades[table] << alsoChanged;
}

// Depth-first walk with a visited set, so cycles end and no table is added twice; e.g. cascades
// A→B and B→A from A give {A, B}.
QSet<QString> TableUpdateNotifier::reachedByDelete(const QString& table) const {
    QSet<QString> reached{table};
    QStringList pending{table};
    while (!pending.isEmpty()) {
        const QString current = pending.takeLast();
        for (const auto& next : m_deleteCascades.value(current)) {
            if (reached.contains(next)) continue;
            reached.insert(next);
            pending << next;
        }
    }
    return reached;
}

TableUpdateNotifier::ListenerId TableUpdateNotifier::addListener(QSet<QString> tables,
                                                                 std::function<void()> callback) {
    // Ids start at 1 and only grow, so 0 never names a listener and a removed id is not handed out
    // again.
    const ListenerId id = m_nextId++;
    m_listeners.emplace(id, Listener{std::move(tables), std::move(callback)});
    return id;
}

void TableUpdateNotifier::removeListener(ListenerId id) {
    m_listeners.erase(id);
}

void TableUpdateNotifier::notify(const QSet<QString>& changedTables) {
    if (changedTables.isEmpty()) return;
    // A callback may add or remove listeners; work on a snapshot and skip removed ones.
    std::vector<ListenerId> due;
    for (const auto& [id, listener] : m_listeners) {
        if (listener.tables.intersects(changedTables)) due.push_back(id);
    }
    for (ListenerId id : due) {
        auto it = m_listeners.find(id);
        if (it == m_listeners.end()) continue;
        // The callback is copied before the call, so removing this listener inside it does not
        // destroy the running function.
        auto callback = it->second.callback;
        callback();
    }
}

}  // namespace vantrel
