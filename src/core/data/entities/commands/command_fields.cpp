/*
 * Builds the shared id block for commands, reusing one block per thread for successive id-less
 * commands of one program.
 */
#include "core/data/entities/commands/command_fields.h"

namespace vantrel {

// With both ids empty, m_ids stays null and both getters return the empty text.
CommandFields::CommandFields(QString id, QString fkProgramId, int index) : m_index(index) {
    if (!id.isEmpty()) {
        m_ids = new Ids{{}, std::move(id), std::move(fkProgramId)};
    } else if (!fkProgramId.isEmpty()) {
        m_ids = programOnly(std::move(fkProgramId));
    }
}

QSharedDataPointer<CommandFields::Ids> CommandFields::programOnly(QString fkProgramId) {
    thread_local QSharedDataPointer<Ids> last;
    // Reused only when it belongs to the same program and carries no id; otherwise a fresh block
    // replaces it.
    if (!last || last.constData()->fkProgramId != fkProgramId || !last.constData()->id.isEmpty())
        last = new Ids{{}, QString(), std::move(fkProgramId)};
    return last;
}

QString CommandFields::fieldsToString() const {
    QString text = QStringLiteral("id: %1, fkProgramId: %2, index: %3")
                       .arg(id(), fkProgramId(), QString::number(m_index));
    if (m_continuesOnFailure) text += QStringLiteral(", ifFailed: continue");
    return text;
}

const QString& CommandFields::emptyText() {
    static const QString empty;
    return empty;
}

}  // namespace vantrel
