/*
 * Writes a Program as text listing all its fields, and hashes it from those same fields, so
 * programs that compare equal hash alike.
 */
#include "core/data/entities/program.h"

namespace vantrel {

QString Program::toString() const {
    return QStringLiteral(
               "Program(id: %1, fkCategoryId: %2, name: %3, description: %4, "
               "selectedByDefault: %5, forceInstall: %6, programCommandStorageType: %7)")
        .arg(m_id, m_fkCategoryId, m_name, m_description.value_or(QStringLiteral("null")),
             m_selectedByDefault ? QStringLiteral("true") : QStringLiteral("false"),
             m_forceInstall ? QStringLiteral("true") : QStringLiteral("false"),
             vantrel::toString(m_programCommandStorageType));
}

size_t qHash(const Program& p, size_t seed) {
    // The has_value flag keeps an absent description apart from an empty one, which value_or alone
    // would merge.
    return qHashMulti(seed, QStringLiteral("Program"), p.id(), p.fkCategoryId(), p.name(),
                      p.description().has_value(), p.description().value_or(QString()),
                      p.selectedByDefault(), p.forceInstall(),
                      static_cast<int>(p.programCommandStorageType()));
}

}  // namespace vantrel
