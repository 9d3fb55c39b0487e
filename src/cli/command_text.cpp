/*
 * Renders a command as a single human-readable line, and gives the exit code that counts as
 * success for exec commands. commandText starts from the kind's name, then appends the paths and
 * arguments for that kind, each quoted only when needed, then any limits in parentheses and the
 * continue-on-failure note. All the parts are joined with single spaces.
 */
#include "cli/command_text.h"

#include <QStringList>
#include <variant>

namespace vantrel {

namespace {

// Text is quoted when it is empty, or contains a space or a double quote, and inner quotes are
// escaped with a backslash. For example, my file becomes "my file", a"b becomes "a\"b", and an
// empty path becomes "", so it still shows as a part.
QString quotedIfNeeded(const QString& text) {
    if (!text.isEmpty() && !text.contains(QLatin1Char(' ')) && !text.contains(QLatin1Char('"'))) {
        return text;
    }
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

}  // namespace

QString commandText(const BaseCommand& command) {
    QStringList parts{commandNameText(command.commandName())};
    std::visit(
        [&parts](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, CommandExecute>) {
                parts << quotedIfNeeded(c.executableFile().path());
                for (const QString& argument : c.arguments()) parts << quotedIfNeeded(argument);
                // The time limit and the further success codes, when set.
                QStringList limits;
                if (c.timeLimit()) {
                    limits
                        << QStringLiteral("time limit %1").arg(time_limits::toText(*c.timeLimit()));
                }
                if (!c.successExitCodes().isEmpty()) {
                    limits << QStringLiteral("also succeeds on exit codes %1")
                                  .arg(exit_codes::listText(c.successExitCodes(),
                                                            QStringLiteral(", ")));
                }
                // The limits share one pair of parentheses, separated by "; ", and nothing is
                // added when neither is set.
                if (!limits.isEmpty()) {
                    parts << QLatin1Char('(') + limits.join(QStringLiteral("; ")) +
                                 QLatin1Char(')');
                }
            } else if constexpr (std::is_same_v<T, CommandCopy> || std::is_same_v<T, CommandMove>) {
                parts << quotedIfNeeded(c.sourceFile().path()) << QStringLiteral("->")
                      << quotedIfNeeded(c.destinationFile().path());
            } else if constexpr (std::is_same_v<T, CommandDelete>) {
                // For a delete command only the target is shown; whether the delete is recursive
                // is not part of the text.
                parts << quotedIfNeeded(c.targetEntity().path());
            } else {
                parts << quotedIfNeeded(c.targetDirectory().path());
            }
        },
        command.variant());
    if (command.continuesOnFailure()) parts << QStringLiteral("(if failed: continue)");
    return parts.join(QLatin1Char(' '));
}

std::optional<ExitCode> effectiveExitCode(const BaseCommand& command) {
    const auto* execute = command.as<CommandExecute>();
    if (!execute) return std::nullopt;
    // An exec command that names no expected code counts 0 as success; any other kind gives
    // nullopt, because as<CommandExecute>() returns null for it.
    return execute->expectedExitCode().value_or(0);
}

}  // namespace vantrel
