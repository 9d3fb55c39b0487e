#include "features/installation/domain/report/run_report_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include "core/data/entities/commands/command_name.h"
#include "core/type_converters/json_text.h"
#include "features/installation/domain/failures/install_failure.h"

namespace vantrel {

namespace {

// ---- JSON -------------------------------------------------------------------------------

/// Writes one JSON object, members in the order they are added.
class JsonObject {
public:
    explicit JsonObject(QByteArray& out) : m_out(out) { m_out += '{'; }
    JsonObject& key(const char* name) {
        if (!m_first) m_out += ',';
        m_first = false;
        m_out += '"';
        m_out += name;
        m_out += "\":";
        return *this;
    }
    JsonObject& string(const char* name, const QString& value) {
        key(name);
        appendJsonString(m_out, value);
        return *this;
    }
    JsonObject& stringOrNull(const char* name, const QString& value) {
        key(name);
        if (value.isEmpty()) {
            m_out += "null";
        } else {
            appendJsonString(m_out, value);
        }
        return *this;
    }
    JsonObject& number(const char* name, qint64 value) {
        key(name);
        m_out += QByteArray::number(value);
        return *this;
    }
    JsonObject& boolean(const char* name, bool value) {
        key(name);
        m_out += value ? "true" : "false";
        return *this;
    }
    void close() { m_out += '}'; }

private:
    QByteArray& m_out;
    bool m_first = true;
};

QString timeText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

qint64 programDuration(const InteractableProgram& program) {
    qint64 total = 0;
    for (const InteractableCommandPtr& command : program.commands) {
        if (command->durationMs > 0) total += command->durationMs;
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

QString quotedIfNeeded(const QString& text) {
    if (!text.isEmpty() && !text.contains(QLatin1Char(' ')) && !text.contains(QLatin1Char('"'))) {
        return text;
    }
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

/// The command in one line: its kind and what it works on, paths as stored.
QString commandLine(const BaseCommand& command) {
    QStringList parts{commandNameText(command.commandName())};
    if (const auto* execute = command.as<CommandExecute>()) {
        parts << quotedIfNeeded(execute->executableFile().path());
        for (const QString& argument : execute->arguments()) parts << quotedIfNeeded(argument);
    } else if (const auto* copy = command.as<CommandCopy>()) {
        parts << quotedIfNeeded(copy->sourceFile().path()) << QStringLiteral("->")
              << quotedIfNeeded(copy->destinationFile().path());
    } else if (const auto* move = command.as<CommandMove>()) {
        parts << quotedIfNeeded(move->sourceFile().path()) << QStringLiteral("->")
              << quotedIfNeeded(move->destinationFile().path());
    } else if (const auto* remove = command.as<CommandDelete>()) {
        parts << quotedIfNeeded(remove->targetEntity().path());
    } else if (const auto* makeDir = command.as<CommandMakeDir>()) {
        parts << quotedIfNeeded(makeDir->targetDirectory().path());
    }
    return parts.join(QLatin1Char(' '));
}

QString failureOf(const InteractableCommand& command, const RunReportTexts& texts) {
    if (command.executionState != ExecutionState::failed || !command.failure) return QString();
    return texts.failure ? texts.failure(*command.failure) : command.failure->toString();
}

void appendCommandJson(QByteArray& out, const InteractableCommand& command, qsizetype position,
                       const RunReportTexts& texts) {
    JsonObject object(out);
    object.number("position", position)
        .string("kind", commandNameText(command.command.commandName()))
        .string("command", commandLine(command.command));
    if (const auto* execute = command.command.as<CommandExecute>()) {
        object.key("expectedExitCode");
        out += QByteArray::number(execute->expectedExitCode().value_or(0));
    }
    object.string("state", executionStateName(command.executionState));
    object.key("durationMs");
    out += command.durationMs >= 0 ? QByteArray::number(command.durationMs) : "null";
    object.stringOrNull("failure", failureOf(command, texts));
    object.key("failureKind");
    if (command.executionState == ExecutionState::failed && command.failure) {
        appendJsonString(out, command.failure->toString());
    } else {
        out += "null";
    }
    object.string("output", command.output).boolean("restartNeeded", command.restartNeeded);
    object.close();
}

// ---- HTML -------------------------------------------------------------------------------

QString escaped(const QString& text) {
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return out;
}

QString durationText(qint64 ms) {
    if (ms < 0) return QStringLiteral("–");
    if (ms < 1000) return QString::number(ms) + QStringLiteral(" ms");
    return QString::number(double(ms) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

const char* const kStyle =
    "body{font-family:'Segoe UI',sans-serif;margin:24px;color:#201f1e;background:#faf9f8}"
    "h1{font-size:24px;margin:0 0 12px}h2{font-size:18px;margin:20px 0 6px}"
    "h3{font-size:15px;margin:12px 0 4px}"
    "table{border-collapse:collapse;margin:4px 0 8px}"
    "td,th{border:1px solid #e1dfdd;padding:4px 8px;text-align:left;vertical-align:top}"
    "th{background:#f3f2f1}.executed{color:#107c10}.failed{color:#ca5010;font-weight:600}"
    ".aborted{color:#d13438}.idle{color:#605e5c}.executing,.paused{color:#323130}"
    ".banner{padding:8px 12px;border-radius:4px;margin:8px 0}"
    ".bad{background:#fde7e9;color:#a4262c}.good{background:#dff6dd;color:#107c10}"
    ".restart{background:#fff4ce;color:#7a5d00}"
    "pre{background:#f3f2f1;padding:8px;white-space:pre-wrap;word-break:break-all;"
    "max-height:24em;overflow:auto;margin:4px 0}code{font-family:Consolas,monospace}";

}  // namespace

QByteArray runReportJson(const RunReport& report, const RunReportTexts& texts) {
    QByteArray out;
    out.reserve(4096);
    const RunTotals totals = RunTotals::of(report.tree);
    JsonObject root(out);
    root.string("report", QStringLiteral("vantrel-installation"))
        .number("formatVersion", 1)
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
    JsonObject(out)
        .number("categories", totals.categories)
        .number("programs", totals.programs)
        .number("commands", totals.commands)
        .number("executed", totals.executed)
        .number("failed", totals.failed)
        .number("aborted", totals.aborted)
        .number("notRun", totals.notRun)
        .number("restartNeeded", totals.restartNeeded)
        .close();
    root.key("categories");
    out += '[';
    bool firstCategory = true;
    for (const InteractableCategoryPtr& category : report.tree) {
        if (!firstCategory) out += ',';
        firstCategory = false;
        JsonObject categoryObject(out);
        categoryObject.string("name", category->category.categoryName())
            .string("state", executionStateName(category->executionState))
            .number("durationMs", categoryDuration(*category));
        categoryObject.key("programs");
        out += '[';
        bool firstProgram = true;
        for (const InteractableProgramPtr& program : category->programs) {
            if (!firstProgram) out += ',';
            firstProgram = false;
            JsonObject programObject(out);
            programObject.string("name", program->program.name())
                .string("state", executionStateName(program->executionState))
                .number("durationMs", programDuration(*program))
                .stringOrNull("commandsError", program->commandsError);
            programObject.key("commands");
            out += '[';
            for (qsizetype i = 0; i < program->commands.size(); ++i) {
                if (i > 0) out += ',';
                appendCommandJson(out, *program->commands.at(i), i + 1, texts);
            }
            out += ']';
            programObject.close();
        }
        out += ']';
        categoryObject.close();
    }
    out += ']';
    root.close();
    out += '\n';
    return out;
}

QByteArray runReportHtml(const RunReport& report, const RunReportTexts& texts) {
    auto label = [&texts](const char* key, const QStringList& args = {}) {
        const QString name = QStringLiteral("report.") + QLatin1String(key);
        return escaped(texts.label ? texts.label(name, args) : name);
    };
    auto stateText = [&texts](ExecutionState value) {
        const QString key = QStringLiteral("executionState.") + executionStateName(value);
        const QString text = value == ExecutionState::idle
                                 ? (texts.label ? texts.label(QStringLiteral("report.notRun"), {})
                                                : QStringLiteral("not run"))
                                 : (texts.label ? texts.label(key, {}) : executionStateName(value));
        return QStringLiteral("<span class=\"%1\">%2</span>")
            .arg(executionStateName(value), escaped(text));
    };
    // The same few texts for every node: made once.
    QHash<int, QString> states;
    auto state = [&states, &stateText](ExecutionState value) -> QString {
        auto found = states.find(int(value));
        if (found == states.end()) found = states.insert(int(value), stateText(value));
        return found.value();
    };
    const RunTotals totals = RunTotals::of(report.tree);
    QString html;
    html.reserve(8192);
    html += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>");
    html += label("title") + QStringLiteral(" ") + escaped(timeText(report.startedAt));
    html += QStringLiteral("</title>\n<style>") + QLatin1String(kStyle) +
            QStringLiteral("</style></head>\n<body>\n<h1>") + label("title") +
            QStringLiteral("</h1>\n");

    const char* outcomeKey = "outcomeCompleted";
    bool bad = totals.failed > 0;
    switch (report.outcome) {
        case RunOutcome::completed:
            outcomeKey = totals.failed > 0 ? "outcomeFailures" : "outcomeCompleted";
            break;
        case RunOutcome::aborted:
            outcomeKey = "outcomeAborted";
            bad = true;
            break;
        case RunOutcome::error:
            outcomeKey = "outcomeError";
            bad = true;
            break;
        case RunOutcome::notStarted:
            outcomeKey = "outcomeNotStarted";
            bad = true;
            break;
    }
    html += QStringLiteral("<p class=\"banner %1\" id=\"outcome\">%2</p>\n")
                .arg(bad ? QStringLiteral("bad") : QStringLiteral("good"), label(outcomeKey));
    if (!report.errorText.isEmpty()) {
        html += QStringLiteral("<p class=\"banner bad\" id=\"error\">") + label("error") +
                QStringLiteral(" ") + escaped(report.errorText) + QStringLiteral("</p>\n");
    }
    if (totals.restartNeeded > 0) {
        html += QStringLiteral("<p class=\"banner restart\" id=\"restart\">") +
                label("restartNeeded") + QStringLiteral("</p>\n");
    }

    auto row = [&html](const QString& name, const QString& value) {
        html += QStringLiteral("<tr><th>") + name + QStringLiteral("</th><td>") + value +
                QStringLiteral("</td></tr>\n");
    };
    html += QStringLiteral("<table id=\"facts\">\n");
    row(label("started"), escaped(timeText(report.startedAt)));
    row(label("ended"), escaped(timeText(report.endedAt)));
    row(label("duration"), escaped(durationText(report.startedAt.msecsTo(report.endedAt))));
    row(label("machine"), escaped(report.machine));
    row(label("user"), escaped(report.user));
    row(label("version"), escaped(report.version));
    html += QStringLiteral("</table>\n<table id=\"totals\">\n");
    row(label("categories"), QString::number(totals.categories));
    row(label("programs"), QString::number(totals.programs));
    row(label("commands"), QString::number(totals.commands));
    row(label("executed"), QString::number(totals.executed));
    row(label("failed"), QString::number(totals.failed));
    row(label("aborted"), QString::number(totals.aborted));
    row(label("notRun"), QString::number(totals.notRun));
    html += QStringLiteral("</table>\n");

    const QString commandsHeader =
        QStringLiteral("<table class=\"commands\">\n<tr><th>#</th><th>") + label("command") +
        QStringLiteral("</th><th>") + label("state") + QStringLiteral("</th><th>") +
        label("duration") + QStringLiteral("</th></tr>\n");
    const QString commandRestart = label("commandRestart");
    const QString outputLabel = label("output");
    for (const InteractableCategoryPtr& category : report.tree) {
        html += QStringLiteral("<h2>") + escaped(category->category.categoryName()) +
                QStringLiteral(" (") + state(category->executionState) + QStringLiteral(")</h2>\n");
        for (const InteractableProgramPtr& program : category->programs) {
            html += QStringLiteral("<h3>") + escaped(program->program.name()) +
                    QStringLiteral(" (") + state(program->executionState) + QStringLiteral(", ") +
                    escaped(durationText(programDuration(*program))) + QStringLiteral(")</h3>\n");
            if (!program->commandsError.isEmpty()) {
                html += QStringLiteral("<p class=\"banner bad\">") +
                        escaped(program->commandsError) + QStringLiteral("</p>\n");
            }
            if (program->commands.isEmpty()) continue;
            html += commandsHeader;
            for (qsizetype i = 0; i < program->commands.size(); ++i) {
                const InteractableCommand& command = *program->commands.at(i);
                html += QStringLiteral("<tr><td>") + QString::number(i + 1) +
                        QStringLiteral("</td><td><code>") + escaped(commandLine(command.command)) +
                        QStringLiteral("</code>");
                const QString failure = failureOf(command, texts);
                if (!failure.isEmpty()) {
                    html += QStringLiteral("<div class=\"failed\">") + escaped(failure) +
                            QStringLiteral("</div>");
                }
                if (command.restartNeeded) {
                    html += QStringLiteral("<div class=\"restart\">") + commandRestart +
                            QStringLiteral("</div>");
                }
                if (!command.output.isEmpty()) {
                    html +=
                        QStringLiteral("<details") +
                        (command.executionState == ExecutionState::failed ? QStringLiteral(" open")
                                                                          : QString()) +
                        QStringLiteral("><summary>") + outputLabel +
                        QStringLiteral("</summary><pre>") + escaped(command.output) +
                        QStringLiteral("</pre></details>");
                }
                html += QStringLiteral("</td><td>") + state(command.executionState) +
                        QStringLiteral("</td><td>") + escaped(durationText(command.durationMs)) +
                        QStringLiteral("</td></tr>\n");
            }
            html += QStringLiteral("</table>\n");
        }
    }
    html += QStringLiteral("</body></html>\n");
    return html.toUtf8();
}

WriteRunReportUsecase::WriteRunReportUsecase(QString folder, QString jsonPath, RunReportTexts texts)
    : m_folder(std::move(folder)), m_jsonPath(std::move(jsonPath)), m_texts(std::move(texts)) {}

QString WriteRunReportUsecase::htmlPathFor(const QString& jsonPath) {
    if (jsonPath.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) {
        return jsonPath.left(jsonPath.size() - 5) + QStringLiteral(".html");
    }
    return jsonPath + QStringLiteral(".html");
}

namespace {

/// Writes bytes to path whole or not at all; the reason when it could not.
QString writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit()) return file.errorString();
    return QString();
}

}  // namespace

RunReportFiles WriteRunReportUsecase::call(const RunReport& report) const {
    RunReportFiles files;
    const QByteArray json = runReportJson(report, m_texts);
    const QByteArray html = runReportHtml(report, m_texts);
    if (!m_jsonPath.isEmpty()) {
        files.jsonPath = QFileInfo(m_jsonPath).absoluteFilePath();
        const QString parent = QFileInfo(files.jsonPath).absolutePath();
        if (!QDir().mkpath(parent)) {
            files.error =
                QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(parent));
            return files;
        }
    } else {
        const QString folder = QFileInfo(m_folder).absoluteFilePath();
        if (!QDir().mkpath(folder)) {
            files.error =
                QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(folder));
            return files;
        }
        const QString stem =
            report.startedAt.toUTC().toString(QStringLiteral("yyyyMMddTHHmmsszzz")) +
            QLatin1Char('Z');
        // The name is taken by creating the JSON file: two runs that start in the same
        // millisecond, even in two processes, never share a name.
        for (int n = 1;; ++n) {
            const QString name = n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n);
            const QString candidate = QDir(folder).filePath(name + QStringLiteral(".json"));
            if (QFileInfo::exists(htmlPathFor(candidate))) continue;
            QFile reserve(candidate);
            if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                reserve.close();
                files.jsonPath = candidate;
                break;
            }
            if (QFileInfo::exists(candidate) && n < 10000) continue;
            files.error = QStringLiteral("cannot create %1: %2")
                              .arg(QDir::toNativeSeparators(candidate), reserve.errorString());
            return files;
        }
    }
    files.htmlPath = htmlPathFor(files.jsonPath);
    const bool reserved = m_jsonPath.isEmpty();
    if (QString why = writeWhole(files.jsonPath, json); !why.isEmpty()) {
        if (reserved) QFile::remove(files.jsonPath);
        files.error = QStringLiteral("cannot write %1: %2")
                          .arg(QDir::toNativeSeparators(files.jsonPath), why);
        return files;
    }
    if (QString why = writeWhole(files.htmlPath, html); !why.isEmpty()) {
        files.error = QStringLiteral("cannot write %1: %2")
                          .arg(QDir::toNativeSeparators(files.htmlPath), why);
        return files;
    }
    return files;
}

}  // namespace vantrel
