#include "features/installation/domain/command_executor/process_launch.h"

#include "features/installation/domain/failures/installation_error.h"

namespace vantrel {

namespace {

// `%cd:~,%` is an empty substring of the always-defined variable "cd": placed after a "%", it
// makes cmd.exe consume that "%" without starting a variable reference (needs /e:ON).
const QString kPercentGuard = QStringLiteral("%%cd:~,");

bool needsQuotes(const QString& argument) {
    if (argument.isEmpty() || argument.endsWith(QLatin1Char('\\'))) return true;
    static const QString safe = QStringLiteral("#$*+-./:?@\\_");
    for (const QChar c : argument) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            const bool alnum =
                (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
            if (!alnum && !safe.contains(c)) return true;
        } else if (c.category() == QChar::Other_Control) {
            return true;
        }
    }
    return false;
}

void rejectLineBreaks(const QString& text) {
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        throw InstallationError(
            QStringLiteral("The command interpreter cannot pass on the argument \"%1\": it holds "
                           "a line break")
                .arg(text));
    }
}

}  // namespace

ProcessLaunch ProcessLaunch::direct(const QString& executable, const QStringList& arguments) {
    return {executable, arguments, {}};
}

ProcessLaunch ProcessLaunch::windows(const QString& executable, const QStringList& arguments,
                                     const QString& commandInterpreter) {
    const QString lower = executable.toLower();
    if (lower.endsWith(QLatin1String(".exe")) || lower.endsWith(QLatin1String(".com"))) {
        return direct(executable, arguments);
    }
    if (lower.endsWith(QLatin1String(".msi"))) {
        return direct(QStringLiteral("msiexec.exe"),
                      QStringList{QStringLiteral("/i"), executable} + arguments);
    }
    return {commandInterpreter, {}, commandInterpreterLine(executable, arguments)};
}

QString ProcessLaunch::commandInterpreterLine(const QString& script, const QStringList& arguments) {
    rejectLineBreaks(script);
    if (script.contains(QLatin1Char('"'))) {
        throw InstallationError(
            QStringLiteral("The command interpreter cannot start \"%1\": the path holds a quote")
                .arg(script));
    }
    // /s: strip exactly the outer pair of quotes after /c; /e:ON for the "%" guard; /v:OFF so
    // that "!" is never expanded; /d: no AutoRun commands from the registry.
    QString line = QStringLiteral("/d /e:ON /v:OFF /s /c \"\"");
    QString guardedScript = script;
    guardedScript.replace(QLatin1Char('%'), kPercentGuard + QLatin1Char('%'));
    line += guardedScript + QLatin1Char('"');
    for (const QString& argument : arguments) {
        line += QLatin1Char(' ') + commandInterpreterArgument(argument);
    }
    line += QLatin1Char('"');
    return line;
}

QString ProcessLaunch::commandInterpreterArgument(const QString& argument) {
    rejectLineBreaks(argument);
    const bool quote = needsQuotes(argument);
    QString out;
    if (quote) out += QLatin1Char('"');
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            out += c;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // Backslashes before a quote are doubled for the program's own argument parser;
            // the quote is doubled so that cmd.exe's quote state stays in step.
            out += QString(backslashes, QLatin1Char('\\'));
            out += QLatin1Char('"');
        } else if (c == QLatin1Char('%')) {
            out += kPercentGuard;
        }
        backslashes = 0;
        out += c;
    }
    if (quote) {
        out += QString(backslashes, QLatin1Char('\\'));
        out += QLatin1Char('"');
    }
    return out;
}

}  // namespace vantrel
