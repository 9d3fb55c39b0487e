// The plan of a dry run, told as the run itself would be.
#include "cli/cli_output.h"
#include "cli/command_json_writer.h"
#include "cli/command_text.h"
#include "cli/run_reporter.h"
#include "cli/run_text.h"
#include "core/type_converters/visible_text.h"

namespace vantrel {

using run_text::counted;
using run_text::separator;

// Walks the tree once, in order, writing one line per command or one per program without commands,
// and counts programs and commands on the way for the closing summary. Nothing is run, so the JSON
// summary always gives exit code 0.
void RunReporter::writePlan(const FeedTree& tree, bool json) {
    int programs = 0;
    int commands = 0;
    for (const InteractableCategoryPtr& category : tree) {
        const QString categoryName = category->category.categoryName();
        for (const InteractableProgramPtr& program : category->programs) {
            ++programs;
            const QString programName = program->program.name();
            // A program without commands still gets a line, so it shows in the plan; it counts
            // toward programs but adds nothing to commands.
            if (program->commands.isEmpty()) {
                cli::line(json ? JsonMembers()
                                     .add("event", "\"planned\"")
                                     .add("category", CommandJsonWriter::string(categoryName))
                                     .add("program", CommandJsonWriter::string(programName))
                                     .add("commands", "0")
                                     .object()
                               : visibleText(categoryName + separator() + programName +
                                             QStringLiteral(" (no commands)"))
                                     .toUtf8());
                continue;
            }
            // i is zero-based; each line shows i + 1, the same position the run's own lines use.
            for (qsizetype i = 0; i < program->commands.size(); ++i) {
                ++commands;
                const BaseCommand& command = program->commands.at(i)->command;
                // An exec command's plan says which exit code will count as success.
                const std::optional<ExitCode> exitCode = effectiveExitCode(command);
                if (json) {
                    JsonMembers members;
                    members.add("event", "\"planned\"")
                        .add("category", CommandJsonWriter::string(categoryName))
                        .add("program", CommandJsonWriter::string(programName))
                        .add("position", QByteArray::number(i + 1))
                        .add("command", CommandJsonWriter::object(command));
                    // The member is written only when effectiveExitCode gives a value for this
                    // command.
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
    // The category count is the tree's size, so categories without programs are counted too.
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
    // The text summary counts categories from the tree in the same way as the JSON form.
    cli::line(QStringLiteral("Dry run: %1 in %2, %3; nothing was run")
                  .arg(counted(programs, "program", "programs"),
                       counted(tree.size(), "category", "categories"),
                       counted(commands, "command", "commands"))
                  .toUtf8());
}

}  // namespace vantrel
