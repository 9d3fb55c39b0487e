#pragma once

#include <QString>
#include <optional>

namespace vantrel {

/// The fields every command kind starts with.
class CommandFields {
public:
    CommandFields() = default;
    CommandFields(QString id, QString fkProgramId, int index)
        : m_id(std::move(id)), m_fkProgramId(std::move(fkProgramId)), m_index(index) {}

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] const QString& fkProgramId() const { return m_fkProgramId; }
    /// Position in the program's stored command list; -1 when not placed in one.
    [[nodiscard]] int index() const { return m_index; }

    bool operator==(const CommandFields&) const = default;

protected:
    /// "id: …, fkProgramId: …, index: …" for the string forms of the kinds.
    [[nodiscard]] QString fieldsToString() const;
    void replace(const std::optional<QString>& id, std::optional<int> index) {
        if (id) m_id = *id;
        if (index) m_index = *index;
    }

private:
    QString m_id;
    QString m_fkProgramId;
    int m_index = -1;
};

}  // namespace vantrel
