#include "core/data/entities/commands/command_fields.h"

namespace vantrel {

QString CommandFields::fieldsToString() const {
    return QStringLiteral("id: %1, fkProgramId: %2, index: %3")
        .arg(m_id, m_fkProgramId, QString::number(m_index));
}

}  // namespace vantrel
