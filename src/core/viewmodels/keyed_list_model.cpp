/*
 * Holds a flat list of keyed rows for QML views, mapping each role to one column of a row's
 * values, starting at Qt::UserRole + 1. m_rows holds the rows in order and m_index maps each key
 * to its row; reindex rebuilds that map after structural changes. setRows removes keys that have
 * vanished and then walks the deduplicated target, keeping, moving or inserting rows in place.
 * Both setRows and updateRow signal dataChanged only for the roles whose values differ.
 */
#include "core/viewmodels/keyed_list_model.h"

#include <QSet>
#include <algorithm>

namespace vantrel {

KeyedListModel::KeyedListModel(QList<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent), m_roles(std::move(roles)) {
    // Checked only in debug builds; a release build accepts these names.
    Q_ASSERT(!m_roles.contains("id") && !m_roles.contains("index"));
}

int KeyedListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
    // Example: with roles ["name","size"], role Qt::UserRole + 2 is column 1, the size.
    const int column = role - (Qt::UserRole + 1);
    if (!index.isValid() || index.row() >= count() || column < 0) return {};
    const auto& values = m_rows.at(index.row()).values;
    // A row with fewer values than roles yields an invalid QVariant for the missing roles.
    return column < values.size() ? values.at(column) : QVariant();
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i) names.insert(Qt::UserRole + 1 + i, m_roles.at(i));
    return names;
}

int KeyedListModel::role(const QByteArray& name) const {
    const auto i = m_roles.indexOf(name);
    return i < 0 ? -1 : Qt::UserRole + 1 + static_cast<int>(i);
}

QVariant KeyedListModel::valueAt(int row, const QString& roleName) const {
    // An unknown role name gives -1, which returns an empty value.
    const int r = role(roleName.toUtf8());
    if (row < 0 || row >= count() || r < 0) return {};
    return data(index(row), r);
}

void KeyedListModel::reindex() {
    m_index.clear();
    m_index.reserve(static_cast<qsizetype>(m_rows.size()));
    for (int i = 0; i < count(); ++i) m_index.insert(m_rows.at(i).key, i);
}

// Compares position by position up to the longer list, so a value added or removed at the end also
// counts as a change.
void KeyedListModel::emitChanged(int row, const QVariantList& before, const QVariantList& after) {
    QList<int> roles;
    const auto n = std::max(before.size(), after.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QVariant a = i < before.size() ? before.at(i) : QVariant();
        const QVariant b = i < after.size() ? after.at(i) : QVariant();
        if (a != b) roles.push_back(Qt::UserRole + 1 + static_cast<int>(i));
    }
    // A row whose values are all equal emits nothing.
    if (!roles.isEmpty()) Q_EMIT dataChanged(index(row), index(row), roles);
}

void KeyedListModel::setRows(std::vector<Row> rows) {
    const int countBefore = count();
    // Keep the first row of a repeated key.
    QSet<QString> wanted;
    std::vector<Row> target;
    target.reserve(rows.size());
    for (auto& row : rows) {
        if (wanted.contains(row.key)) continue;
        wanted.insert(row.key);
        target.push_back(std::move(row));
    }

    // 1. Remove the rows whose key is gone, in contiguous runs from the end.
    for (int i = static_cast<int>(m_rows.size()) - 1; i >= 0;) {
        if (wanted.contains(m_rows.at(i).key)) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !wanted.contains(m_rows.at(first - 1).key)) --first;
        beginRemoveRows({}, first, i);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + i + 1);
        endRemoveRows();
        i = first - 1;
    }
    // After this, every remaining row's key is in the target, and m_index is used below only to
    // ask whether a key existed before.
    reindex();

    // 2. Walk the target: keep, move into place, or insert; then update the values.
    for (int i = 0; i < static_cast<int>(target.size()); ++i) {
        const Row& want = target.at(i);
        // Invariant: rows 0 to i-1 already match the target keys in order.
        if (i < count() && m_rows.at(i).key == want.key) {
            const QVariantList before = m_rows.at(i).values;
            m_rows[i].values = want.values;
            emitChanged(i, before, want.values);
            continue;
        }
        int from = -1;
        for (int j = i + 1; j < count(); ++j) {
            if (m_rows.at(j).key == want.key) {
                from = j;
                break;
            }
        }
        if (from >= 0) {
            // from is always after i, so the destination i lies before the source as beginMoveRows
            // requires; rotate moves the row at from to i and shifts the rows between down by one.
            beginMoveRows({}, from, from, {}, i);
            std::rotate(m_rows.begin() + i, m_rows.begin() + from, m_rows.begin() + from + 1);
            endMoveRows();
            const QVariantList before = m_rows.at(i).values;
            m_rows[i].values = want.values;
            emitChanged(i, before, want.values);
        } else {
            // Insert the whole run of new rows that starts here at once.
            int last = i;
            // The run stops at the first target key that an old row already holds, since that row
            // must be moved rather than inserted.
            while (last + 1 < static_cast<int>(target.size()) &&
                   !m_index.contains(target.at(last + 1).key))
                ++last;
            beginInsertRows({}, i, last);
            // Inserted rows carry their target values directly, so no dataChanged is needed for
            // them.
            m_rows.insert(m_rows.begin() + i, target.begin() + i, target.begin() + last + 1);
            endInsertRows();
            i = last;
        }
    }
    // Positions changed through moves and inserts, so the map is rebuilt once at the end rather
    // than after each step.
    reindex();
    if (count() != countBefore) Q_EMIT countChanged();
}

bool KeyedListModel::updateRow(const QString& key, const QVariantList& values) {
    const int row = indexOf(key);
    // An unknown key leaves the model untouched; updateRow never adds rows.
    if (row < 0) return false;
    const QVariantList before = m_rows.at(row).values;
    m_rows[row].values = values;
    emitChanged(row, before, values);
    return true;
}

}  // namespace vantrel
