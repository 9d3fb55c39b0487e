/*
 * Builds the debug text of the command kinds and the hash of any command. Each toString begins
 * with the shared fields from fieldsToString and then adds the kind's own fields. qHash first
 * mixes the shared fields and the kind, then the kind's own fields, picked by visiting the
 * variant.
 */
#include "core/data/entities/commands/base_command.h"

#include <QStringList>

namespace vantrel {

namespace {
QString boolText(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}
}  // namespace

QString CommandExecute::toString() const {
    // The time limit and the further success codes are named only when set.
    QString extra;
    if (timeLimit())
        extra += QStringLiteral(", timeLimit: %1").arg(time_limits::toText(*timeLimit()));
    if (!successExitCodes().isEmpty()) {
        extra += QStringLiteral(", successExitCodes: [%1]")
                     .arg(exit_codes::listText(successExitCodes(), QStringLiteral(", ")));
    }
    return QStringLiteral(
               "CommandExecute(%1, executableFile: %2, expectedExitCode: %3, "
               "arguments: [%4]%5)")
        .arg(fieldsToString(), m_executableFile.toString(),
             expectedExitCode() ? QString::number(*expectedExitCode()) : QStringLiteral("null"),
             arguments().join(QStringLiteral(", ")), extra);
}

// Called with a kind's type name, giving e.g. "CommandCopy(id: …, sourceFile: …, destinationFile:
// …)".
QString SourceAndDestination::transferText(const char* typeName) const {
    return QStringLiteral("%1(%2, sourceFile: %3, destinationFile: %4)")
        .arg(QLatin1String(typeName), fieldsToString(), m_sourceFile.toString(),
             m_destinationFile.toString());
}

QString CommandDelete::toString() const {
    return QStringLiteral("CommandDelete(%1, targetEntity: %2, recursive: %3)")
        .arg(fieldsToString(), m_targetEntity.toString(), boolText(m_recursive));
}

QString CommandMakeDir::toString() const {
    return QStringLiteral("CommandMakeDir(%1, targetDirectory: %2)")
        .arg(fieldsToString(), m_targetDirectory.toString());
}

// Covers the same fields each kind's operator== compares, including CommandExecute's shared
// details, so equal commands hash alike.
size_t qHash(const BaseCommand& command, size_t seed) {
    seed = qHashMulti(seed, static_cast<int>(command.commandName()), command.id(),
                      command.fkProgramId(), command.index(), command.continuesOnFailure());
    return std::visit(
        [seed](const auto& c) -> size_t {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, CommandExecute>) {
                // The presence flag is hashed apart from the value, so an unset expected code and
                // an explicit 0, which compare unequal, also hash differently; a missing time
                // limit hashes as 0 seconds.
                return qHashMulti(seed, c.executableFile(), c.expectedExitCode().has_value(),
                                  c.expectedExitCode().value_or(0), c.arguments(),
                                  c.timeLimit() ? c.timeLimit()->count() : 0, c.successExitCodes());
            } else if constexpr (std::is_same_v<T, CommandDelete>) {
                return qHashMulti(seed, c.targetEntity(), c.recursive());
            } else if constexpr (std::is_same_v<T, CommandMakeDir>) {
                return qHashMulti(seed, c.targetDirectory());
            } else {
                // Only copy and move reach this branch, and both are hashed by their source and
                // destination.
                return qHashMulti(seed, c.sourceFile(), c.destinationFile());
            }
        },
        command.variant());
}

}  // namespace vantrel
