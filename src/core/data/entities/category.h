/*
 * A Category value holding an id and a name. It is compared field by field and hashed, so it can
 * key Qt hash containers.
 */
#pragma once

#include <QHashFunctions>
#include <QString>

namespace vantrel {

/// A named group of programs.
class Category {
public:
    Category() = default;
    Category(QString id, QString categoryName)
        : m_id(std::move(id)), m_categoryName(std::move(categoryName)) {}

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] const QString& categoryName() const { return m_categoryName; }

    [[nodiscard]] QString toString() const;
    bool operator==(const Category&) const = default;

private:
    QString m_id;
    QString m_categoryName;
};

// Hashes the same two fields that operator== compares, so equal categories hash alike; the literal
// type name is mixed in as well.
inline size_t qHash(const Category& c, size_t seed = 0) {
    return qHashMulti(seed, QStringLiteral("Category"), c.id(), c.categoryName());
}

}  // namespace vantrel
