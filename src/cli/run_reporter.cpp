/*
 * Reports an installation run by comparing each node of the run's tree with the state it was last
 * reported in. setTree builds records that mirror the tree, each holding a raw node pointer and
 * its last reported state, so the tree's nodes must outlive the reporter's later calls. update and
 * finish walk these records through the three visit levels, and each change goes to report, which
 * writes one JSON object or one text line through cli::line. Counts grow as final states are
 * reported, and writeSummary prints them at the end.
 */
#include "cli/run_reporter.h"

#include "cli/cli_output.h"
#include "cli/command_json_writer.h"
#include "cli/command_text.h"
#include "cli/failure_description.h"
#include "cli/run_text.h"
#include "core/type_converters/visible_text.h"

namespace vantrel {

namespace {

// Only these four states are final; any other state (idle among them) is still open, and the
// cursors never move past an open node.
bool isFinal(ExecutionState state) {
    return state == ExecutionState::executed || state == ExecutionState::failed ||
           state == ExecutionState::aborted || state == ExecutionState::notRun;
}

/// Why a command was not run.
QString notRunReason() {
    // Shared by the JSON "reason" member and the text line of every notRun command.
    return QStringLiteral("an earlier command of this program failed");
}

QByteArray jsonString(const QString& text) {
    return CommandJsonWriter::string(text);
}

}  // namespace

using run_text::counted;
using run_text::separator;

RunReporter::RunReporter(bool json) : m_json(json) {}

// Clears all records, cursors and counts. Each record starts with the node's current state as
// already reported, so a node that is already past idle at this point has no line for that state;
// only later changes are told.
void RunReporter::setTree(const FeedTree& tree) {
    m_categories.clear();
    m_cursor = 0;
    m_counts = {};
    m_categories.reserve(static_cast<size_t>(tree.size()));
    for (const InteractableCategoryPtr& category : tree) {
        CategoryRecord categoryRecord{category.get(), category->executionState, {}, 0};
        categoryRecord.programs.reserve(static_cast<size_t>(category->programs.size()));
        for (const InteractableProgramPtr& program : category->programs) {
            ProgramRecord programRecord{program.get(), program->executionState, {}, 0};
            programRecord.commands.reserve(static_cast<size_t>(program->commands.size()));
            for (const InteractableCommandPtr& command : program->commands) {
                programRecord.commands.push_back({command.get(), command->executionState});
            }
            // The three totals are fixed here; the done, failed and per-command counts grow only
            // in visit.
            m_counts.commands += static_cast<int>(program->commands.size());
            categoryRecord.programs.push_back(std::move(programRecord));
        }
        m_counts.programs += static_cast<int>(category->programs.size());
        m_categories.push_back(std::move(categoryRecord));
    }
    m_counts.categories = static_cast<int>(tree.size());
}

// A default Pass looks only at nodes the run can have reached and reports states as they are.
void RunReporter::update() {
    const Pass pass;
    for (size_t i = m_cursor; i < m_categories.size(); ++i) {
        CategoryRecord& category = m_categories[i];
        // A category that is idle and was reported idle marks where the run has not yet got to, so
        // it and every later category are skipped in this pass.
        if (category.node->executionState == ExecutionState::idle &&
            category.reported == ExecutionState::idle) {
            break;
        }
        visit(category, pass);
    }
    while (m_cursor < m_categories.size() && isFinal(m_categories[m_cursor].reported)) ++m_cursor;
}

// A whole pass ignores the cursors and the idle cut-off. With stopped, an executing command is
// reported once as aborted and adds 1 to aborted, then its program and category end as aborted.
void RunReporter::finish(bool stopped) {
    const Pass pass{true, stopped};
    for (CategoryRecord& category : m_categories) visit(category, pass);
}

void RunReporter::visit(CategoryRecord& category, const Pass& pass) {
    ExecutionState now = category.node->executionState;
    // Under a stopped pass every open state is reported as aborted, so each node gets a final
    // line.
    if (pass.stopped && !isFinal(now)) now = ExecutionState::aborted;
    // Computed once before the children are visited, so a change is reported either before them
    // (open state) or after them (final state), never both in one pass.
    const bool changed = now != category.reported;
    // A node's start is told before its children, its end after them.
    if (changed && !isFinal(now)) {
        category.reported = now;
        report(now, &category);
    }
    // A whole pass restarts at 0; programs behind the cursor already hold their final reported
    // state, so revisiting them reports nothing twice.
    for (size_t i = pass.whole ? 0 : category.cursor; i < category.programs.size(); ++i) {
        ProgramRecord& program = category.programs[i];
        if (!pass.whole && program.node->executionState == ExecutionState::idle &&
            program.reported == ExecutionState::idle) {
            break;
        }
        visit(category, program, pass);
    }
    while (category.cursor < category.programs.size() &&
           isFinal(category.programs[category.cursor].reported)) {
        ++category.cursor;
    }
    // Reporting the final state after the children keeps a category's end line below its programs'
    // lines.
    if (changed && isFinal(now)) {
        category.reported = now;
        report(now, &category);
    }
}

// Same order as the category level: start line, then commands, then end line and program counts.
void RunReporter::visit(const CategoryRecord& category, ProgramRecord& program, const Pass& pass) {
    ExecutionState now = program.node->executionState;
    if (pass.stopped && !isFinal(now)) now = ExecutionState::aborted;
    const bool changed = now != program.reported;
    if (changed && !isFinal(now)) {
        program.reported = now;
        report(now, &category, &program);
    }
    for (size_t i = pass.whole ? 0 : program.cursor; i < program.commands.size(); ++i) {
        CommandRecord& command = program.commands[i];
        if (!pass.whole && command.node->executionState == ExecutionState::idle &&
            command.reported == ExecutionState::idle) {
            break;
        }
        visit(category, program, i, command, pass);
    }
    while (program.cursor < program.commands.size() &&
           isFinal(program.commands[program.cursor].reported)) {
        ++program.cursor;
    }
    // Example: a program ending executed whose warnings() is 2 adds 1 to programsDone and 1 to
    // programsWithWarnings. Aborted or notRun programs are counted nowhere here; programsNotRun
    // derives them from the total.
    if (changed && isFinal(now)) {
        program.reported = now;
        if (now == ExecutionState::executed) {
            ++m_counts.programsDone;
            if (program.node->warnings() > 0) ++m_counts.programsWithWarnings;
        }
        if (now == ExecutionState::failed) ++m_counts.programsFailed;
        report(now, &category, &program);
    }
}

// Commands have no children, so each change, open or final, is reported at once and counted if
// final.
void RunReporter::visit(const CategoryRecord& category, const ProgramRecord& program,
                        size_t position, CommandRecord& command, const Pass& pass) {
    ExecutionState now = command.node->executionState;
    if (pass.stopped && !isFinal(now)) now = ExecutionState::aborted;
    // No change means no line and no count; this keeps repeated passes from counting a command
    // twice.
    if (now == command.reported) return;
    command.reported = now;
    if (now == ExecutionState::executed) ++m_counts.executed;
    if (now == ExecutionState::failed) ++m_counts.failed;
    // A failed command allowed to continue counts in both failed and ignored; failedForGood
    // subtracts the two.
    if (now == ExecutionState::failed && command.node->command.continuesOnFailure()) {
        ++m_counts.ignored;
    }
    if (now == ExecutionState::aborted) ++m_counts.aborted;
    if (now == ExecutionState::notRun) ++m_counts.notRun;
    report(now, &category, &program, position, &command);
}

// category must be non-null; the most specific non-null pointer decides which node the line is
// about. position is zero-based.
void RunReporter::report(ExecutionState state, const CategoryRecord* category,
                         const ProgramRecord* program, size_t position,
                         const CommandRecord* command) {
    const QString categoryName = category->node->category.categoryName();
    if (m_json) {
        JsonMembers members;
        members.add("event", "\"state\"")
            .add("node", command   ? "\"command\""
                         : program ? "\"program\""
                                   : "\"category\"")
            .add("state", jsonString(executionStateName(state)))
            .add("category", jsonString(categoryName));
        if (program) members.add("program", jsonString(program->node->program.name()));
        // Only a program's executed line carries its warning count.
        if (program && !command && state == ExecutionState::executed) {
            members.add("warnings", QByteArray::number(program->node->warnings()));
        }
        if (command) {
            // Printed one-based: the first command, position 0, appears as 1.
            members.add("position", QByteArray::number(static_cast<qulonglong>(position) + 1))
                .add("command", CommandJsonWriter::object(command->node->command));
            if (state == ExecutionState::failed) {
                members.add("reason", failureJson(*command->node));
                members.add("output", jsonString(command->node->output));
                members.add("ignored",
                            command->node->command.continuesOnFailure() ? "true" : "false");
            }
            if (state == ExecutionState::notRun) members.add("reason", jsonString(notRunReason()));
            if (state == ExecutionState::executed && command->node->restartNeeded) {
                members.add("restartNeeded", "true");
            }
        }
        cli::line(members.object());
        return;
    }
    // Text form builds a path such as "category / program / 2 command-text", with reasons
    // appended.
    QString path = categoryName;
    if (program) path += separator() + program->node->program.name();
    if (command) {
        path += separator() + QString::number(position + 1) + QLatin1Char(' ') +
                commandText(command->node->command);
        if (state == ExecutionState::failed) {
            const QString why = failureText(*command->node);
            // A command allowed to fail says so in its text: "(if failed: continue)".
            if (!why.isEmpty()) path += QStringLiteral(": ") + why;
        }
        if (state == ExecutionState::notRun) path += QStringLiteral(": ") + notRunReason();
        if (state == ExecutionState::executed && command->node->restartNeeded) {
            path += QStringLiteral(" (restart needed)");
        }
    }
    if (program && !command && state == ExecutionState::executed) {
        const int warnings = program->node->warnings();
        if (warnings > 0) {
            path += QStringLiteral(" (with %1)")
                        .arg(counted(warnings, "allowed failure", "allowed failures"));
        }
    }
    // The state name is padded to 9 characters so the paths line up; a longer name is not cut.
    QString text =
        executionStateName(state).leftJustified(9) + QLatin1Char(' ') + visibleText(path);
    if (command && state == ExecutionState::failed && !command->node->output.isEmpty()) {
        // The program's last output, indented under the line of its failure.
        QString output = visibleText(command->node->output, VisibleLayout::lines);
        // Dropping one trailing newline avoids an empty "    | " line after the output.
        if (output.endsWith(QLatin1Char('\n'))) output.chop(1);
        const QStringList lines = output.split(QLatin1Char('\n'));
        for (const QString& line : lines) text += QStringLiteral("\n    | ") + line;
    }
    cli::line(text.toUtf8());
}

// JSON gives every count as its own member; text folds them into one sentence.
void RunReporter::writeSummary(int exitCode, const SummaryExtras& extras) const {
    if (m_json) {
        JsonMembers members;
        members.add("event", "\"summary\"")
            .add("categories", QByteArray::number(m_counts.categories))
            .add("programs", QByteArray::number(m_counts.programs))
            .add("commands", QByteArray::number(m_counts.commands))
            .add("programsDone", QByteArray::number(m_counts.programsDone))
            .add("programsWithWarnings", QByteArray::number(m_counts.programsWithWarnings))
            .add("programsFailed", QByteArray::number(m_counts.programsFailed))
            .add("programsNotRun", QByteArray::number(m_counts.programsNotRun()))
            .add("executed", QByteArray::number(m_counts.executed))
            .add("failed", QByteArray::number(m_counts.failed))
            .add("ignored", QByteArray::number(m_counts.ignored))
            .add("notRun", QByteArray::number(m_counts.notRun))
            .add("aborted", QByteArray::number(m_counts.aborted))
            .add("restartNeeded", extras.restartNeeded ? "true" : "false")
            .add("report",
                 extras.reportPath.isEmpty() ? QByteArray("null") : jsonString(extras.reportPath))
            .add("exitCode", QByteArray::number(exitCode));
        cli::line(members.object());
        return;
    }
    QString text = QStringLiteral(
                       "Summary: %1 in %2, %3: programs %4 done, %5 failed, %6 not run; "
                       "commands %7 executed, %8 failed, %9 not run, %10 aborted")
                       .arg(counted(m_counts.programs, "program", "programs"),
                            counted(m_counts.categories, "category", "categories"),
                            counted(m_counts.commands, "command", "commands"))
                       .arg(m_counts.programsDone)
                       .arg(m_counts.programsFailed)
                       .arg(m_counts.programsNotRun())
                       .arg(m_counts.executed)
                       .arg(m_counts.failed)
                       .arg(m_counts.notRun)
                       .arg(m_counts.aborted);
    // The ignored count appears in text only when some command was allowed to fail.
    if (m_counts.ignored > 0) {
        text += QStringLiteral(" (%1 allowed to fail)").arg(m_counts.ignored);
    }
    if (extras.restartNeeded) text += QStringLiteral("; restart needed to finish");
    // A report path adds a second line; in JSON an empty path becomes null.
    if (!extras.reportPath.isEmpty()) {
        text += QStringLiteral("\nReport: ") + visibleText(extras.reportPath);
    }
    cli::line(text.toUtf8());
}

}  // namespace vantrel
