#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace vantrel {

/// A list model for QML whose rows carry a key. setRows() brings the model to a new list by
/// a keyed diff (removals, moves, insertions and dataChanged of the rows whose values
/// changed), never a reset, so a view keeps its scroll position, focus and delegates.
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    /// One row: its key (unique in the list) and one value per role, in role order.
    struct Row {
        QString key;
        QVariantList values;
        friend bool operator==(const Row&, const Row&) = default;
    };

    /// roles are the role names QML sees, in the order of Row::values. None may be "id" or
    /// "index".
    explicit KeyedListModel(QList<QByteArray> roles, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows; }
    /// The row of key, or -1.
    [[nodiscard]] int indexOf(const QString& key) const { return m_index.value(key, -1); }
    /// The role number of a role name, for data() in tests; -1 when unknown.
    [[nodiscard]] int role(const QByteArray& name) const;
    /// The value of role name in row, for tests and invokables.
    Q_INVOKABLE [[nodiscard]] QVariant valueAt(int row, const QString& roleName) const;

    /// Brings the model to rows by a keyed diff. Rows with a repeated key keep the first.
    void setRows(std::vector<Row> rows);
    /// Replaces the values of the row of key (a dataChanged of the roles that differ).
    /// False when no row has that key.
    bool updateRow(const QString& key, const QVariantList& values);

Q_SIGNALS:
    void countChanged();

private:
    void reindex();
    void emitChanged(int row, const QVariantList& before, const QVariantList& after);

    QList<QByteArray> m_roles;
    std::vector<Row> m_rows;
    QHash<QString, int> m_index;
};

}  // namespace vantrel
