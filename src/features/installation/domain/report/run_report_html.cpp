// The HTML form of a run's report: one self-contained page, every text escaped and no
// control character left raw.
#include "core/type_converters/json_text.h"
#include "core/type_converters/visible_text.h"
#include "features/installation/domain/report/run_report_text.h"
#include "features/installation/domain/report/run_report_writer.h"

namespace vantrel {

namespace {

using namespace report_text;

// The page's whole stylesheet, inlined so the file needs nothing beside it. Its classes match what
// the writer emits: each state's own name from shownState, ignored, warning, notRun, failed, and
// the banner variants bad, good and restart.
constexpr char kStyle[] =
    "body{font-family:'Segoe UI',sans-serif;margin:24px;color:#201f1e;background:#faf9f8}"
    "h1{font-size:24px;margin:0 0 12px}h2{font-size:18px;margin:20px 0 6px}"
    "h3{font-size:15px;margin:12px 0 4px}"
    "table{border-collapse:collapse;margin:4px 0 8px}"
    "td,th{border:1px solid #e1dfdd;padding:4px 8px;text-align:left;vertical-align:top}"
    "th{background:#f3f2f1}.executed{color:#107c10}.failed{color:#ca5010;font-weight:600}"
    ".aborted{color:#d13438}.idle{color:#605e5c}.executing,.paused{color:#323130}"
    ".notRun,.warning{color:#605e5c}.ignored{color:#8a6100;font-weight:600}"
    ".banner{padding:8px 12px;border-radius:4px;margin:8px 0}"
    ".bad{background:#fde7e9;color:#a4262c}.good{background:#dff6dd;color:#107c10}"
    ".restart{background:#fff4ce;color:#7a5d00}"
    "pre{background:#f3f2f1;padding:8px;white-space:pre-wrap;word-break:break-all;"
    "max-height:24em;overflow:auto;margin:4px 0}code{font-family:Consolas,monospace}";

/// Builds the page into one UTF-8 buffer.
class HtmlPage {
public:
    // The texts are held by reference, so the RunReportTexts must outlive the page. The reserve is
    // an 8192-byte base plus 512 bytes per command, so 100 commands reserve 8192 + 51200 = 59392
    // bytes, which cuts reallocation as the page grows.
    HtmlPage(const RunReportTexts& texts, qsizetype commands) : m_texts(texts) {
        m_out.reserve(8192 + commands * 512);
    }

    // Appends a literal as it stands. Use it for markup only: report text must go through text or
    // preformatted so that it is escaped.
    template <std::size_t N>
    HtmlPage& raw(const char (&text)[N]) {
        appendLiteral(m_out, text);
        return *this;
    }
    // Appends bytes that are already HTML, such as the labels and header rows that runReportHtml
    // escapes once.
    HtmlPage& raw(const QByteArray& text) {
        appendBytes(m_out, text);
        return *this;
    }
    /// Text on one line, its control characters shown as visible escapes.
    HtmlPage& text(QStringView text) {
        appendVisibleHtml(m_out, text, VisibleLayout::oneLine);
        return *this;
    }
    /// A program's output: its lines and tabs kept, every other control character shown as a
    /// visible escape.
    HtmlPage& preformatted(QStringView text) {
        appendVisibleHtml(m_out, text, VisibleLayout::lines);
        return *this;
    }
    HtmlPage& number(qint64 value) {
        appendNumber(m_out, value);
        return *this;
    }
    HtmlPage& duration(qint64 ms) {
        appendDuration(m_out, ms);
        return *this;
    }
    /// A label of the report's language, escaped.
    HtmlPage& label(const char* key, const QStringList& args = {}) {
        return text(labelText(key, args));
    }
    // Labels are looked up under report.<key>. With no label function the key itself is shown, for
    // instance report.title.
    [[nodiscard]] QString labelText(const char* key, const QStringList& args = {}) const {
        const QString name = QStringLiteral("report.") + QLatin1String(key);
        return m_texts.label ? m_texts.label(name, args) : name;
    }
    /// A state as a coloured span, made once per state and reused.
    HtmlPage& state(ExecutionState value) {
        // The state's int value picks its cache slot in m_states.
        return shownState(int(value), executionStateName(value));
    }
    /// The state of a command: "failed, allowed" for a failure that let its program go on.
    HtmlPage& state(const InteractableCommand& command) {
        // The kIgnored slot keeps this text's span apart from the span of the plain failed state.
        if (command.failureIgnored()) return shownState(kIgnored, QStringLiteral("failedIgnored"));
        return state(command.executionState);
    }
    /// The state of a program: "done, with warnings" when it had allowed failures.
    HtmlPage& state(const InteractableProgram& program) {
        if (program.executionState == ExecutionState::executed && program.warnings() > 0) {
            return shownState(kWarnings, QStringLiteral("executedWithWarnings"));
        }
        return state(program.executionState);
    }
    /// A label escaped once, for texts every command repeats.
    [[nodiscard]] QByteArray escapedLabel(const char* key) const {
        QByteArray out;
        appendHtmlEscaped(out, labelText(key));
        return out;
    }
    // Moves the buffer out rather than copying it.
    QByteArray take() { return std::move(m_out); }

private:
    // These are cache slots for the two texts that no ExecutionState has. shownState caches by
    // slot alone, so these slots must not equal any state's int value, and they must stay below
    // the 16 entries of m_states.
    static constexpr int kIgnored = 14;
    static constexpr int kWarnings = 15;

    // Builds a slot's span on first use and then appends the cached bytes, so the label function
    // runs once per slot per page. An empty entry means the span is not built yet; this works
    // because a built span always holds its markup.
    HtmlPage& shownState(int slot, const QString& name) {
        QByteArray& made = m_states[slot];
        if (made.isEmpty()) {
            // A command never reached reads "not reached"; the others their state's text.
            const QString key = name == QLatin1String("idle")
                                    ? QStringLiteral("report.notReached")
                                    : QStringLiteral("executionState.") + name;
            // With no label function the raw state name is shown, idle included.
            const QString shown = m_texts.label ? m_texts.label(key, {}) : name;
            // The class is the state's own name, as in the stylesheet's .executed or .failed,
            // except for the two composite slots.
            const QString cssClass = slot == kIgnored    ? QStringLiteral("ignored")
                                     : slot == kWarnings ? QStringLiteral("warning")
                                                         : name;
            made = "<span class=\"" + cssClass.toUtf8() + "\">";
            appendHtmlEscaped(made, shown);
            made += "</span>";
        }
        appendBytes(m_out, made);
        return *this;
    }

    const RunReportTexts& m_texts;
    QByteArray m_out;
    // One cached span per slot, indexed by a state's int value or by kIgnored or kWarnings.
    QByteArray m_states[16];
};

// Picks the outcome banner's label key and, through bad, its colour. A completed run is bad only
// when some failure ended its program. For example, with failed 3 and ignored 3, failedForGood is
// 0, so the key is outcomeAllowedFailures and the banner is good. Every other outcome is bad
// whatever the totals are.
const char* outcomeKeyOf(const RunReport& report, const RunTotals& totals, bool& bad) {
    bad = totals.failedForGood() > 0;
    switch (report.outcome) {
        case RunOutcome::completed:
            if (totals.failedForGood() > 0) return "outcomeFailures";
            return totals.ignored > 0 ? "outcomeAllowedFailures" : "outcomeCompleted";
        case RunOutcome::aborted:
            bad = true;
            return "outcomeAborted";
        case RunOutcome::error:
            bad = true;
            return "outcomeError";
        case RunOutcome::notStarted:
            bad = true;
            return "outcomeNotStarted";
    }
    // Reached only for a value outside the enum's named values.
    return "outcomeCompleted";
}

// Writes two tables, the run's facts and then its totals, each row a translated label beside one
// value.
void writeFacts(HtmlPage& page, const RunReport& report, const RunTotals& totals) {
    // Opens a row up to its value cell. Each caller appends the value and closes the row itself.
    auto row = [&page](const char* key) -> HtmlPage& {
        return page.raw("<tr><th>").label(key).raw("</th><td>");
    };
    page.raw("<table id=\"facts\">\n");
    row("started").text(timeText(report.startedAt)).raw("</td></tr>\n");
    row("ended").text(timeText(report.endedAt)).raw("</td></tr>\n");
    // The gap between the two times. A negative gap makes appendDuration write its not-measured
    // dash.
    row("duration").duration(report.startedAt.msecsTo(report.endedAt)).raw("</td></tr>\n");
    row("machine").text(report.machine).raw("</td></tr>\n");
    row("user").text(report.user).raw("</td></tr>\n");
    row("version").text(report.version).raw("</td></tr>\n");
    page.raw("</table>\n<table id=\"totals\">\n");
    row("categories").number(totals.categories).raw("</td></tr>\n");
    row("programs").number(totals.programs).raw("</td></tr>\n");
    row("programsDone").number(totals.programsDone).raw("</td></tr>\n");
    row("programsWithWarnings").number(totals.programsWithWarnings).raw("</td></tr>\n");
    row("programsFailed").number(totals.programsFailed).raw("</td></tr>\n");
    row("programsNotRun").number(totals.programsNotRun).raw("</td></tr>\n");
    row("commands").number(totals.commands).raw("</td></tr>\n");
    row("executed").number(totals.executed).raw("</td></tr>\n");
    row("failed").number(totals.failed).raw("</td></tr>\n");
    row("ignored").number(totals.ignored).raw("</td></tr>\n");
    row("aborted").number(totals.aborted).raw("</td></tr>\n");
    row("notRun").number(totals.notRun).raw("</td></tr>\n");
    row("notReached").number(totals.notReached).raw("</td></tr>\n");
    page.raw("</table>\n");
}

}  // namespace

// Builds the page in document order: the head with its title and inline style, the outcome banner,
// an optional error banner, an optional restart banner, the facts and totals tables, then a
// heading for each category and program with a table of its commands. The totals are computed once
// here and serve both the buffer size and the banners.
QByteArray runReportHtml(const RunReport& report, const RunReportTexts& texts) {
    const RunTotals totals = RunTotals::of(report.tree);
    HtmlPage page(texts, totals.commands);
    page.raw("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>")
        .label("title")
        .raw(" ")
        .text(timeText(report.startedAt))
        .raw("</title>\n<style>")
        .raw(kStyle)
        .raw("</style></head>\n<body>\n<h1>")
        .label("title")
        .raw("</h1>\n");

    bool bad = false;
    const char* outcomeKey = outcomeKeyOf(report, totals, bad);
    if (bad) {
        page.raw("<p class=\"banner bad\" id=\"outcome\">");
    } else {
        page.raw("<p class=\"banner good\" id=\"outcome\">");
    }
    page.label(outcomeKey).raw("</p>\n");
    // The error banner appears whenever the report carries an error text, whatever the outcome.
    if (!report.errorText.isEmpty()) {
        page.raw("<p class=\"banner bad\" id=\"error\">")
            .label("error")
            .raw(" ")
            .text(report.errorText)
            .raw("</p>\n");
    }
    // One restart banner for the whole run when any command asked for a restart. Each such command
    // is also marked in its own row.
    if (totals.restartNeeded > 0) {
        page.raw("<p class=\"banner restart\" id=\"restart\">")
            .label("restartNeeded")
            .raw("</p>\n");
    }
    writeFacts(page, report, totals);

    // Texts that every command table repeats, escaped once per report rather than once per
    // program.
    const QByteArray commandsHeader = "<table class=\"commands\">\n<tr><th>#</th><th>" +
                                      page.escapedLabel("command") + "</th><th>" +
                                      page.escapedLabel("state") + "</th><th>" +
                                      page.escapedLabel("duration") + "</th></tr>\n";
    const QByteArray commandRestart =
        "<div class=\"restart\">" + page.escapedLabel("commandRestart") + "</div>";
    const QByteArray outputLabel = page.escapedLabel("output");
    // One buffer reused for every command's line; commandLine clears it each time.
    QString line;
    for (const InteractableCategoryPtr& category : report.tree) {
        // A category shows its plain state, without the warning and ignored variants that programs
        // and commands get.
        page.raw("<h2>")
            .text(category->category.categoryName())
            .raw(" (")
            .state(category->executionState)
            .raw(")</h2>\n");
        for (const InteractableProgramPtr& program : category->programs) {
            page.raw("<h3>")
                .text(program->program.name())
                .raw(" (")
                .state(*program)
                .raw(", ")
                .duration(programDuration(*program))
                .raw(")</h3>\n");
            // The program's commandsError gets its own banner, whether or not the program has
            // commands.
            if (!program->commandsError.isEmpty()) {
                page.raw("<p class=\"banner bad\">").text(program->commandsError).raw("</p>\n");
            }
            // A program with no commands keeps its heading but gets no table.
            if (program->commands.isEmpty()) continue;
            page.raw(commandsHeader);
            for (qsizetype i = 0; i < program->commands.size(); ++i) {
                const InteractableCommand& command = *program->commands.at(i);
                commandLine(command.command, line);
                // Positions count from 1, matching the position field of the JSON form.
                page.raw("<tr><td>").number(i + 1).raw("</td><td><code>").text(line).raw("</code>");
                const QString failure = failureOf(command, texts);
                // The failure text's colour follows why the text is there: an allowed failure, a
                // command skipped after an earlier failure, or a failure that ended its program.
                if (!failure.isEmpty()) {
                    if (command.failureIgnored()) {
                        page.raw("<div class=\"ignored\">");
                    } else if (command.executionState == ExecutionState::notRun) {
                        page.raw("<div class=\"notRun\">");
                    } else {
                        page.raw("<div class=\"failed\">");
                    }
                    page.text(failure).raw("</div>");
                }
                if (command.restartNeeded) page.raw(commandRestart);
                // Output with no characters gets no block. Other output is folded away, and is
                // opened by default only when the command failed.
                if (!command.output.isEmpty()) {
                    if (command.executionState == ExecutionState::failed) {
                        page.raw("<details open>");
                    } else {
                        page.raw("<details>");
                    }
                    page.raw("<summary>")
                        .raw(outputLabel)
                        .raw("</summary><pre>")
                        .preformatted(command.output)
                        .raw("</pre></details>");
                }
                page.raw("</td><td>")
                    .state(command)
                    .raw("</td><td>")
                    .duration(commandDuration(command))
                    .raw("</td></tr>\n");
            }
            page.raw("</table>\n");
        }
    }
    page.raw("</body></html>\n");
    return page.take();
}

}  // namespace vantrel
