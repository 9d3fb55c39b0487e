// The JSON form of a run's report.
#include "core/data/entities/commands/command_name.h"
#include "core/type_converters/json_text.h"
#include "features/installation/domain/failures/install_failure.h"
#include "features/installation/domain/report/run_report_text.h"
#include "features/installation/domain/report/run_report_writer.h"

namespace vantrel {

namespace {

using namespace report_text;

/// Writes one JSON object, members in the order they are added.
class JsonObject {
public:
    // The opening brace is written at once. close must be called to end the object; nothing else
    // ends it. Keys are string literals written unescaped, so they must hold no quote or
    // backslash.
    explicit JsonObject(QByteArray& out) : m_out(out) { appendLiteral(m_out, "{"); }
    template <std::size_t N>
    JsonObject& key(const char (&name)[N]) {
        // Every key but the first gets a comma before it, so the separators stay right whatever
        // members are added.
        if (!m_first) appendLiteral(m_out, ",");
        m_first = false;
        appendLiteral(m_out, "\"");
        appendLiteral(m_out, name);
        appendLiteral(m_out, "\":");
        return *this;
    }
    template <std::size_t N>
    JsonObject& string(const char (&name)[N], QStringView value) {
        key(name);
        appendJsonString(m_out, value);
        return *this;
    }
    template <std::size_t N>
    JsonObject& stringOrNull(const char (&name)[N], QStringView value) {
        key(name);
        if (value.isEmpty()) {
            appendLiteral(m_out, "null");
        } else {
            appendJsonString(m_out, value);
        }
        return *this;
    }
    template <std::size_t N>
    JsonObject& number(const char (&name)[N], qint64 value) {
        key(name);
        appendNumber(m_out, value);
        return *this;
    }
    template <std::size_t N>
    JsonObject& boolean(const char (&name)[N], bool value) {
        key(name);
        if (value) {
            appendLiteral(m_out, "true");
        } else {
            appendLiteral(m_out, "false");
        }
        return *this;
    }
    void close() { appendLiteral(m_out, "}"); }

private:
    QByteArray& m_out;
    bool m_first = true;
};

/// The few texts every command repeats (its kind, its state), written once as JSON strings.
class RepeatedTexts {
public:
    // Caches each kind's quoted JSON text by its enum int value, and each state's text the same
    // way. An empty slot means the text is not built yet.
    const QByteArray& kind(CommandName name) {
        QByteArray& text = m_kinds[int(name)];
        if (text.isEmpty()) appendJsonString(text, commandNameText(name));
        return text;
    }
    const QByteArray& state(ExecutionState state) {
        QByteArray& text = m_states[int(state)];
        if (text.isEmpty()) appendJsonString(text, executionStateName(state));
        return text;
    }

private:
    QByteArray m_kinds[8];
    QByteArray m_states[16];
};

// Writes one command as an object, in this order: position, kind, the one-line command, an execute
// command's expected exit code, state, duration, failure text and kind, whether the failure was
// allowed, output and the restart flag. line is the caller's buffer, reused across commands.
void appendCommandJson(QByteArray& out, const InteractableCommand& command, qsizetype position,
                       const RunReportTexts& texts, RepeatedTexts& repeated, QString& line) {
    JsonObject object(out);
    object.number("position", position).key("kind");
    appendBytes(out, repeated.kind(command.command.commandName()));
    commandLine(command.command, line);
    object.string("command", line);
    if (const auto* execute = command.command.as<CommandExecute>()) {
        // Only execute commands get expectedExitCode; one with no code set is written as 0.
        object.number("expectedExitCode", execute->expectedExitCode().value_or(0));
    }
    object.key("state");
    appendBytes(out, repeated.state(command.executionState));
    object.key("durationMs");
    // A negative duration, meaning the command did not run, is written as null instead of a
    // number.
    if (const qint64 duration = commandDuration(command); duration >= 0) {
        appendNumber(out, duration);
    } else {
        appendLiteral(out, "null");
    }
    object.stringOrNull("failure", failureOf(command, texts));
    object.key("failureKind");
    // failureKind is the failure's own untranslated toString, given only for a failed command that
    // has a failure object. A notRun command therefore has a failure text but a null kind.
    if (command.executionState == ExecutionState::failed && command.failure) {
        appendJsonString(out, command.failure->toString());
    } else {
        appendLiteral(out, "null");
    }
    // A failed command says whether its failure was allowed (its program went on).
    if (command.executionState == ExecutionState::failed) {
        object.boolean("ignored", command.command.continuesOnFailure());
    }
    object.string("output", command.output).boolean("restartNeeded", command.restartNeeded);
    object.close();
}

}  // namespace

// Builds the document in one buffer: the run's facts, then the totals object, then the categories,
// each with its programs and each program with its commands, all in tree order. Arrays are opened
// and closed by hand, with a first flag per level to place the commas.
QByteArray runReportJson(const RunReport& report, const RunReportTexts& texts) {
    const RunTotals totals = RunTotals::of(report.tree);
    QByteArray out;
    // More than a command usually takes, so the document grows without copies.
    out.reserve(4096 + qsizetype(totals.commands) * 512);
    JsonObject root(out);
    root.string("report", u"vantrel-installation")
        .number("formatVersion", 2)
        .string("startedAt", timeText(report.startedAt))
        .string("endedAt", timeText(report.endedAt))
        .number("durationMs", report.startedAt.msecsTo(report.endedAt))
        .string("machine", report.machine)
        .string("user", report.user)
        .string("vantrelVersion", report.version)
        .string("outcome", runOutcomeName(report.outcome))
        .stringOrNull("error", report.errorText)
        .boolean("restartNeeded", totals.restartNeeded > 0);
    root.key("totals");
    // A temporary object written straight after the totals key becomes that key's value. close
    // ends it before the next key.
    JsonObject(out)
        .number("categories", totals.categories)
        .number("programs", totals.programs)
        .number("commands", totals.commands)
        .number("executed", totals.executed)
        .number("failed", totals.failed)
        .number("ignored", totals.ignored)
        .number("aborted", totals.aborted)
        .number("notRun", totals.notRun)
        .number("notReached", totals.notReached)
        .number("restartNeeded", totals.restartNeeded)
        .number("programsDone", totals.programsDone)
        .number("programsWithWarnings", totals.programsWithWarnings)
        .number("programsFailed", totals.programsFailed)
        .number("programsNotRun", totals.programsNotRun)
        .close();
    root.key("categories");
    appendLiteral(out, "[");
    // Shared across the whole tree, so each kind and each state is escaped once per report.
    RepeatedTexts repeated;
    QString line;
    bool firstCategory = true;
    for (const InteractableCategoryPtr& category : report.tree) {
        if (!firstCategory) appendLiteral(out, ",");
        firstCategory = false;
        JsonObject categoryObject(out);
        categoryObject.string("name", category->category.categoryName())
            .string("state", executionStateName(category->executionState))
            .number("durationMs", categoryDuration(*category));
        categoryObject.key("programs");
        appendLiteral(out, "[");
        bool firstProgram = true;
        for (const InteractableProgramPtr& program : category->programs) {
            if (!firstProgram) appendLiteral(out, ",");
            firstProgram = false;
            JsonObject programObject(out);
            programObject.string("name", program->program.name())
                .string("state", executionStateName(program->executionState))
                .number("warnings", program->warnings())
                .number("durationMs", programDuration(*program))
                .stringOrNull("commandsError", program->commandsError);
            programObject.key("commands");
            appendLiteral(out, "[");
            for (qsizetype i = 0; i < program->commands.size(); ++i) {
                if (i > 0) appendLiteral(out, ",");
                appendCommandJson(out, *program->commands.at(i), i + 1, texts, repeated, line);
            }
            appendLiteral(out, "]");
            programObject.close();
        }
        appendLiteral(out, "]");
        categoryObject.close();
    }
    appendLiteral(out, "]");
    root.close();
    // A newline follows the root object.
    out += '\n';
    return out;
}

}  // namespace vantrel
