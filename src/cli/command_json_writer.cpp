/*
 * Serialises commands to JSON by hand, so that keys keep the order in which they are written
 * instead of being sorted. JsonMembers accumulates "key": value pairs whose values are already
 * JSON text, and CommandJsonWriter feeds it: the common keys of each command first, then the keys
 * of its kind, then ifFailed when it is set. toJson wraps the per-command objects in an array with
 * one object per line.
 */
#include "cli/command_json_writer.h"

#include <variant>

#include "core/type_converters/json_text.h"

namespace vantrel {

// Keys are inserted without escaping, so they must be plain JSON-safe text. For example, add("a",
// "1").add("b", "2") leaves m_text as "a": 1, "b": 2, and object() wraps it in braces.
JsonMembers& JsonMembers::add(const char* key, const QByteArray& value) {
    if (!m_text.isEmpty()) m_text += ", ";
    m_text += '"';
    m_text += key;
    m_text += "\": ";
    m_text += value;
    return *this;
}

QByteArray CommandJsonWriter::string(const QString& text) {
    QByteArray out;
    appendJsonString(out, text);
    return out;
}

QByteArray CommandJsonWriter::path(const FileSystemEntity& entity) {
    return JsonMembers()
        .add("path", string(entity.path()))
        .add("type", entity.isDirectory() ? "\"directory\"" : "\"file\"")
        .object();
}

// Every object starts with command, id, fkProgramId and index in that order, whatever the kind;
// index is a bare number while the others are strings.
QByteArray CommandJsonWriter::object(const BaseCommand& command) {
    JsonMembers members;
    members.add("command", string(commandNameText(command.commandName())))
        .add("id", string(command.id()))
        .add("fkProgramId", string(command.fkProgramId()))
        .add("index", QByteArray::number(command.index()));
    std::visit(
        [&members](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, CommandExecute>) {
                QByteArray arguments = "[";
                for (qsizetype i = 0; i < c.arguments().size(); ++i) {
                    if (i > 0) arguments += ", ";
                    arguments += string(c.arguments()[i]);
                }
                arguments += ']';
                members.add("executableFile", path(c.executableFile()))
                    .add("expectedExitCode", c.expectedExitCode()
                                                 ? QByteArray::number(*c.expectedExitCode())
                                                 : QByteArray("null"))
                    .add("arguments", arguments);
                // timeLimitSeconds and successExitCodes appear only when set, so older readers see
                // the same keys as before for commands without them.
                if (c.timeLimit()) {
                    members.add("timeLimitSeconds",
                                QByteArray::number(qint64(c.timeLimit()->count())));
                }
                if (!c.successExitCodes().isEmpty()) {
                    members.add("successExitCodes",
                                '[' +
                                    exit_codes::listText(c.successExitCodes(), QStringLiteral(", "))
                                        .toUtf8() +
                                    ']');
                }
            } else if constexpr (std::is_same_v<T, CommandCopy> || std::is_same_v<T, CommandMove>) {
                members.add("sourceFile", path(c.sourceFile()))
                    .add("destinationFile", path(c.destinationFile()));
            } else if constexpr (std::is_same_v<T, CommandDelete>) {
                members.add("targetEntity", path(c.targetEntity()))
                    .add("recursive", c.recursive() ? "true" : "false");
            } else {
                members.add("targetDirectory", path(c.targetDirectory()));
            }
        },
        command.variant());
    // Only when set: the object of a command that ends its program is as it always was.
    if (command.continuesOnFailure()) members.add("ifFailed", "\"continue\"");
    return members.object();
}

QByteArray CommandJsonWriter::toJson(const QList<BaseCommand>& commands) {
    // An empty list gives "[]" on one line. Otherwise two commands give "[", then each object
    // indented by two spaces with a comma after all but the last, then "]", each on its own line.
    if (commands.isEmpty()) return "[]\n";
    QByteArray out = "[\n";
    for (qsizetype i = 0; i < commands.size(); ++i) {
        out += "  ";
        out += object(commands[i]);
        out += i + 1 < commands.size() ? ",\n" : "\n";
    }
    out += "]\n";
    return out;
}

}  // namespace vantrel
