/*
 * Helpers that both report writers share: UTC time text, command, program and category durations,
 * a command as one quoted line, a command's failure text, and byte-level appends for numbers and
 * durations. Durations build upward: programDuration sums commandDuration, and categoryDuration
 * sums programDuration.
 */
#include "features/installation/domain/report/run_report_text.h"

#include <algorithm>
#include <charconv>

#include "core/data/entities/commands/command_name.h"
#include "core/type_converters/json_text.h"
#include "features/installation/domain/failures/failure_timed_out.h"

namespace vantrel::report_text {

QString timeText(const QDateTime& time) {
    // Converted to UTC first, so the text is in UTC whatever the zone of the stored time.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

qint64 commandDuration(const InteractableCommand& command) {
    // A negative duration, meaning the command did not run, is returned as it is.
    if (command.durationMs < 0) return command.durationMs;
    if (const auto* timedOut = dynamic_cast<const FailureTimedOut*>(command.failure.get())) {
        const qint64 limitMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(timedOut->limit()).count();
        // A command measured at 29996 ms under a 30 s limit is shown as 30000 ms. One measured
        // past its limit keeps its own time.
        return std::max(command.durationMs, limitMs);
    }
    return command.durationMs;
}

qint64 programDuration(const InteractableProgram& program) {
    qint64 total = 0;
    for (const InteractableCommandPtr& command : program.commands) {
        const qint64 duration = commandDuration(*command);
        // Commands without a time are skipped, so the sum is never negative and commands that did
        // not run add nothing.
        if (duration > 0) total += duration;
    }
    return total;
}

qint64 categoryDuration(const InteractableCategory& category) {
    qint64 total = 0;
    for (const InteractableProgramPtr& program : category.programs) {
        total += programDuration(*program);
    }
    return total;
}

namespace {

// Adds a space, then the text as it is if it is non-empty and holds no space or quote. Otherwise
// the text goes in quotes, each quote escaped with a backslash; other backslashes are left alone.
// An empty text appears as two quotes.
void appendPart(QString& line, const QString& text) {
    line += QLatin1Char(' ');
    if (!text.isEmpty() && !text.contains(QLatin1Char(' ')) && !text.contains(QLatin1Char('"'))) {
        line += text;
        return;
    }
    line += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) line += QLatin1Char('\\');
        line += c;
    }
    line += QLatin1Char('"');
}

}  // namespace

// Kinds not handled below show only their name.
void commandLine(const BaseCommand& command, QString& line) {
    line.clear();
    line += commandNameText(command.commandName());
    if (const auto* execute = command.as<CommandExecute>()) {
        appendPart(line, execute->executableFile().path());
        for (const QString& argument : execute->arguments()) appendPart(line, argument);
    } else if (const auto* copy = command.as<CommandCopy>()) {
        appendPart(line, copy->sourceFile().path());
        // Copies and moves put an arrow between source and destination.
        line += QLatin1String(" ->");
        appendPart(line, copy->destinationFile().path());
    } else if (const auto* move = command.as<CommandMove>()) {
        appendPart(line, move->sourceFile().path());
        line += QLatin1String(" ->");
        appendPart(line, move->destinationFile().path());
    } else if (const auto* remove = command.as<CommandDelete>()) {
        appendPart(line, remove->targetEntity().path());
    } else if (const auto* makeDir = command.as<CommandMakeDir>()) {
        appendPart(line, makeDir->targetDirectory().path());
    }
}

QString failureOf(const InteractableCommand& command, const RunReportTexts& texts) {
    // A skipped command gets the fixed earlierCommandFailed text, looked up without the report.
    // prefix, or the key itself when there is no label function.
    if (command.executionState == ExecutionState::notRun) {
        const QString key = QStringLiteral("installFailure.earlierCommandFailed");
        return texts.label ? texts.label(key, {}) : key;
    }
    // Any other state, or a failed command with no failure object, gives empty text.
    if (command.executionState != ExecutionState::failed || !command.failure) return QString();
    return texts.failure ? texts.failure(*command.failure) : command.failure->toString();
}

void appendNumber(QByteArray& out, qint64 value) {
    // 24 characters hold any qint64; its longest form, the minimum with its sign, is 20
    // characters.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    appendBytes(out, digits, qsizetype(end - digits));
}

void appendDuration(QByteArray& out, qint64 ms) {
    if (ms < 0) {
        out += "\xE2\x80\x93";  // an en dash: not measured
    } else if (ms < 1000) {
        appendNumber(out, ms);
        appendLiteral(out, " ms");
    } else {
        out += QByteArray::number(double(ms) / 1000.0, 'f', 1);
        out += " s";
    }
}

}  // namespace vantrel::report_text
