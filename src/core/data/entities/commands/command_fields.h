#pragma once

#include <QSharedData>
#include <QString>
#include <optional>

namespace vantrel {

/// The fields every command kind starts with. The two ids live in one shared block, so that
/// every record of a command list (as big as its largest kind) stays small: the commands of
/// a script have no id of their own, and one after another they share the block of their
/// program.
class CommandFields {
public:
    CommandFields() = default;
    CommandFields(QString id, QString fkProgramId, int index);

    [[nodiscard]] const QString& id() const { return m_ids ? m_ids->id : emptyText(); }
    [[nodiscard]] const QString& fkProgramId() const {
        return m_ids ? m_ids->fkProgramId : emptyText();
    }
    /// Position in the program's stored command list; -1 when not placed in one.
    [[nodiscard]] int index() const { return m_index; }
    /// Whether the command's program goes on when this command fails (script option
    /// `--if-failed continue`). By default a failed command ends its program.
    [[nodiscard]] bool continuesOnFailure() const { return m_continuesOnFailure; }
    /// Sets continuesOnFailure() while the record is being made.
    void setContinuesOnFailure(bool on) { m_continuesOnFailure = on; }

    bool operator==(const CommandFields& other) const {
        return m_index == other.m_index && m_continuesOnFailure == other.m_continuesOnFailure &&
               id() == other.id() && fkProgramId() == other.fkProgramId();
    }

protected:
    /// "id: …, fkProgramId: …, index: …" for the string forms of the kinds, followed by
    /// ", ifFailed: continue" for a command that lets its program go on.
    [[nodiscard]] QString fieldsToString() const;
    void replace(const std::optional<QString>& id, std::optional<int> index) {
        if (id && *id != this->id()) {
            if (!m_ids) m_ids = new Ids;
            m_ids->id = *id;
        }
        if (index) m_index = *index;
    }

private:
    struct Ids : QSharedData {
        QString id;
        QString fkProgramId;
    };
    static const QString& emptyText();
    /// The block of a command with no id of its own in the given program, shared with the
    /// command made just before it on this thread when that one was of the same program.
    static QSharedDataPointer<Ids> programOnly(QString fkProgramId);

    QSharedDataPointer<Ids> m_ids;
    int m_index = -1;
    bool m_continuesOnFailure = false;
};

}  // namespace vantrel
