/*
 * Writes a ScriptFile's id, program id and path as one line of text.
 */
#include "core/data/entities/script_file.h"

namespace vantrel {

QString ScriptFile::toString() const {
    return QStringLiteral("ScriptFile(id: %1, fkProgram: %2, path: %3)")
        .arg(m_id, m_fkProgram, m_path.toString());
}

}  // namespace vantrel
