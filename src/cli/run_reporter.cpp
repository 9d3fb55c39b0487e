#include "cli/run_reporter.h"

#include "cli/cli_output.h"
#include "cli/command_json_writer.h"
#include "cli/command_text.h"
#include "cli/failure_description.h"
#include "core/type_converters/visible_text.h"

namespace vantrel {

namespace {

bool isFinal(ExecutionState state) {
    return state == ExecutionState::executed || state == ExecutionState::failed ||
           state == ExecutionState::aborted;
}

QByteArray jsonString(const QString& text) {
    return CommandJsonWriter::string(text);
}

QString separator() {
    return QStringLiteral(" / ");
}

/// "1 program", "2 programs".
QString counted(qsizetype count, const char* one, const char* many) {
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(count == 1 ? one : many);
}

}  // namespace

RunReporter::RunReporter(bool json) : m_json(json) {}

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
            m_counts.commands += static_cast<int>(program->commands.size());
            categoryRecord.programs.push_back(std::move(programRecord));
        }
        m_counts.programs += static_cast<int>(category->programs.size());
        m_categories.push_back(std::move(categoryRecord));
    }
    m_counts.categories = static_cast<int>(tree.size());
}

void RunReporter::update() {
    const Pass pass;
    for (size_t i = m_cursor; i < m_categories.size(); ++i) {
        CategoryRecord& category = m_categories[i];
        if (category.node->executionState == ExecutionState::idle &&
            category.reported == ExecutionState::idle) {
            break;
        }
        visit(category, pass);
    }
    while (m_cursor < m_categories.size() && isFinal(m_categories[m_cursor].reported)) ++m_cursor;
}

void RunReporter::finish(bool stopped) {
    const Pass pass{true, stopped};
    for (CategoryRecord& category : m_categories) visit(category, pass);
}

void RunReporter::visit(CategoryRecord& category, const Pass& pass) {
    ExecutionState now = category.node->executionState;
    if (pass.stopped && !isFinal(now)) now = ExecutionState::aborted;
    const bool changed = now != category.reported;
    // A node's start is told before its children, its end after them.
    if (changed && !isFinal(now)) {
        category.reported = now;
        report(now, &category);
    }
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
    if (changed && isFinal(now)) {
        category.reported = now;
        report(now, &category);
    }
}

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
    if (changed && isFinal(now)) {
        program.reported = now;
        report(now, &category, &program);
    }
}

void RunReporter::visit(const CategoryRecord& category, const ProgramRecord& program,
                        size_t position, CommandRecord& command, const Pass& pass) {
    ExecutionState now = command.node->executionState;
    if (pass.stopped && !isFinal(now)) now = ExecutionState::aborted;
    if (now == command.reported) return;
    command.reported = now;
    if (now == ExecutionState::executed) ++m_counts.executed;
    if (now == ExecutionState::failed) ++m_counts.failed;
    if (now == ExecutionState::aborted) ++m_counts.aborted;
    report(now, &category, &program, position, &command);
}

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
        if (command) {
            members.add("position", QByteArray::number(static_cast<qulonglong>(position) + 1))
                .add("command", CommandJsonWriter::object(command->node->command));
            if (state == ExecutionState::failed) {
                members.add("reason", failureJson(*command->node));
                members.add("output", jsonString(command->node->output));
            }
            if (state == ExecutionState::executed && command->node->restartNeeded) {
                members.add("restartNeeded", "true");
            }
        }
        cli::line(members.object());
        return;
    }
    QString path = categoryName;
    if (program) path += separator() + program->node->program.name();
    if (command) {
        path += separator() + QString::number(position + 1) + QLatin1Char(' ') +
                commandText(command->node->command);
        if (state == ExecutionState::failed) {
            const QString why = failureText(*command->node);
            if (!why.isEmpty()) path += QStringLiteral(": ") + why;
        }
        if (state == ExecutionState::executed && command->node->restartNeeded) {
            path += QStringLiteral(" (restart needed)");
        }
    }
    QString text =
        executionStateName(state).leftJustified(9) + QLatin1Char(' ') + visibleText(path);
    if (command && state == ExecutionState::failed && !command->node->output.isEmpty()) {
        // The program's last output, indented under the line of its failure.
        QString output = visibleText(command->node->output, VisibleLayout::lines);
        if (output.endsWith(QLatin1Char('\n'))) output.chop(1);
        const QStringList lines = output.split(QLatin1Char('\n'));
        for (const QString& line : lines) text += QStringLiteral("\n    | ") + line;
    }
    cli::line(text.toUtf8());
}

void RunReporter::writeSummary(int exitCode, const SummaryExtras& extras) const {
    if (m_json) {
        JsonMembers members;
        members.add("event", "\"summary\"")
            .add("categories", QByteArray::number(m_counts.categories))
            .add("programs", QByteArray::number(m_counts.programs))
            .add("commands", QByteArray::number(m_counts.commands))
            .add("executed", QByteArray::number(m_counts.executed))
            .add("failed", QByteArray::number(m_counts.failed))
            .add("aborted", QByteArray::number(m_counts.aborted))
            .add("restartNeeded", extras.restartNeeded ? "true" : "false")
            .add("report",
                 extras.reportPath.isEmpty() ? QByteArray("null") : jsonString(extras.reportPath))
            .add("exitCode", QByteArray::number(exitCode));
        cli::line(members.object());
        return;
    }
    QString text = QStringLiteral("Summary: %1 in %2, %3: %4 executed, %5 failed, %6 aborted")
                       .arg(counted(m_counts.programs, "program", "programs"),
                            counted(m_counts.categories, "category", "categories"),
                            counted(m_counts.commands, "command", "commands"))
                       .arg(m_counts.executed)
                       .arg(m_counts.failed)
                       .arg(m_counts.aborted);
    if (extras.restartNeeded) text += QStringLiteral("; restart needed to finish");
    if (!extras.reportPath.isEmpty()) {
        text += QStringLiteral("\nReport: ") + visibleText(extras.reportPath);
    }
    cli::line(text.toUtf8());
}

void RunReporter::writePlan(const FeedTree& tree, bool json) {
    int programs = 0;
    int commands = 0;
    for (const InteractableCategoryPtr& category : tree) {
        const QString categoryName = category->category.categoryName();
        for (const InteractableProgramPtr& program : category->programs) {
            ++programs;
            const QString programName = program->program.name();
            if (program->commands.isEmpty()) {
                cli::line(json ? JsonMembers()
                                     .add("event", "\"planned\"")
                                     .add("category", jsonString(categoryName))
                                     .add("program", jsonString(programName))
                                     .add("commands", "0")
                                     .object()
                               : visibleText(categoryName + separator() + programName +
                                             QStringLiteral(" (no commands)"))
                                     .toUtf8());
                continue;
            }
            for (qsizetype i = 0; i < program->commands.size(); ++i) {
                ++commands;
                const BaseCommand& command = program->commands.at(i)->command;
                // An exec command's plan says which exit code will count as success.
                const std::optional<ExitCode> exitCode = effectiveExitCode(command);
                if (json) {
                    JsonMembers members;
                    members.add("event", "\"planned\"")
                        .add("category", jsonString(categoryName))
                        .add("program", jsonString(programName))
                        .add("position", QByteArray::number(i + 1))
                        .add("command", CommandJsonWriter::object(command));
                    if (exitCode) members.add("expectedExitCode", QByteArray::number(*exitCode));
                    cli::line(members.object());
                    continue;
                }
                QString text = categoryName + separator() + programName + separator() +
                               QString::number(i + 1) + QLatin1Char(' ') + commandText(command);
                if (exitCode) {
                    text += QStringLiteral(" (expects exit code %1)")
                                .arg(exit_codes::toText(*exitCode));
                }
                cli::line(visibleText(text).toUtf8());
            }
        }
    }
    if (json) {
        cli::line(JsonMembers()
                      .add("event", "\"summary\"")
                      .add("dryRun", "true")
                      .add("categories", QByteArray::number(tree.size()))
                      .add("programs", QByteArray::number(programs))
                      .add("commands", QByteArray::number(commands))
                      .add("exitCode", "0")
                      .object());
        return;
    }
    cli::line(QStringLiteral("Dry run: %1 in %2, %3; nothing was run")
                  .arg(counted(programs, "program", "programs"),
                       counted(tree.size(), "category", "categories"),
                       counted(commands, "command", "commands"))
                  .toUtf8());
}

}  // namespace vantrel
