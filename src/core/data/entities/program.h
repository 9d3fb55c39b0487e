/*
 * Holds one catalogue program as a value: its id, its category's id, a name, an optional
 * description, two flags and where its commands come from. Every field is set at construction and
 * read through getters. Equality compares all fields. qHash and toString, defined in program.cpp,
 * use the same fields.
 */
#pragma once

#include <QHashFunctions>
#include <QString>
#include <optional>

#include "core/data/entities/program_command_storage_type.h"

namespace vantrel {

/// An installable program entry of the catalogue.
class Program {
public:
    // A default Program has empty texts, no description, both flags false and script storage.
    Program() = default;
    Program(QString id, QString fkCategoryId, QString name, std::optional<QString> description,
            bool selectedByDefault, bool forceInstall,
            ProgramCommandStorageType programCommandStorageType)
        : m_id(std::move(id)),
          m_fkCategoryId(std::move(fkCategoryId)),
          m_name(std::move(name)),
          m_description(std::move(description)),
          m_selectedByDefault(selectedByDefault),
          m_forceInstall(forceInstall),
          m_programCommandStorageType(programCommandStorageType) {}

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] const QString& fkCategoryId() const { return m_fkCategoryId; }
    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] const std::optional<QString>& description() const { return m_description; }
    [[nodiscard]] bool selectedByDefault() const { return m_selectedByDefault; }
    [[nodiscard]] bool forceInstall() const { return m_forceInstall; }
    [[nodiscard]] ProgramCommandStorageType programCommandStorageType() const {
        return m_programCommandStorageType;
    }

    [[nodiscard]] QString toString() const;
    bool operator==(const Program&) const = default;

private:
    QString m_id;
    QString m_fkCategoryId;
    QString m_name;
    // An empty optional means no description, which is kept apart from an empty text; toString
    // shows it as null.
    std::optional<QString> m_description;
    bool m_selectedByDefault = false;
    bool m_forceInstall = false;
    ProgramCommandStorageType m_programCommandStorageType = ProgramCommandStorageType::script;
};

size_t qHash(const Program& p, size_t seed = 0);

}  // namespace vantrel
