#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace vantrel {

/// Tells the watched queries which tables a committed write has changed. A deletion is
/// passed on along the foreign keys that cascade, transitively.
class TableUpdateNotifier {
public:
    using ListenerId = quint64;

    /// A deletion in `table` also changes each table of `alsoChanged`.
    void addDeleteCascade(const QString& table, const QStringList& alsoChanged);
    /// The table itself and every table a deletion in it reaches.
    [[nodiscard]] QSet<QString> reachedByDelete(const QString& table) const;

    /// Calls `callback` after each notification that concerns one of `tables`.
    ListenerId addListener(QSet<QString> tables, std::function<void()> callback);
    void removeListener(ListenerId id);

    void notify(const QSet<QString>& changedTables);

private:
    struct Listener {
        QSet<QString> tables;
        std::function<void()> callback;
    };

    QHash<QString, QStringList> m_deleteCascades;
    std::map<ListenerId, Listener> m_listeners;
    ListenerId m_nextId = 1;
};

}  // namespace vantrel
