/*
 * Prints the catalogue category by category, either as indented text lines or as one JSON document
 * built by string concatenation. For each program, describe gathers the script file's recorded
 * path, whether that file exists, and the number of commands from the same use case that parses
 * scripts. A parse error does not stop the listing: it is kept in the program's entry and shown
 * instead of the count, while other exceptions pass out of listCatalogue.
 */
#include "cli/list_command.h"

#include <QFileInfo>
#include <optional>

#include "cli/catalogue.h"
#include "cli/cli_output.h"
#include "cli/command_json_writer.h"
#include "cli/exit_codes.h"
#include "core/async/async_value.h"
#include "core/async/blocking_wait.h"
#include "core/providers/data_source_providers.h"
#include "core/type_converters/visible_text.h"
#include "features/management/domain/command_parser/script_parse_error.h"
#include "features/management/presentation/providers/use_cases_providers.h"

namespace vantrel {

namespace {

// One program's row, filled by describe and read by both the text and JSON writers; when error is
// set, it is shown in place of commandCount.
struct ProgramListing {
    Program program;
    std::optional<QString> scriptPath;  ///< script programs with a script-file record
    bool scriptExists = false;
    int commandCount = 0;
    std::optional<QString> error;  ///< the script's parse error
};

QString storageName(ProgramCommandStorageType type) {
    return type == ProgramCommandStorageType::persistent ? QStringLiteral("persistent")
                                                         : QStringLiteral("script");
}

ProgramListing describe(ProviderContainer& container, const GetProgramCommandsUsecase& getCommands,
                        const Program& program) {
    ProgramListing listing{program, std::nullopt, false, 0, std::nullopt};
    if (program.programCommandStorageType() == ProgramCommandStorageType::script) {
        const auto script = blockingWait(
            container.read(scriptFileDataSourceProvider)->fetchByProgramId(program.id()));
        // A script program without a script-file record leaves scriptPath empty, which the writers
        // show as null or as "no script file set".
        if (script) {
            listing.scriptPath = script->path().path();
            // Only a regular file counts, so a directory at the path is reported as not found.
            listing.scriptExists = QFileInfo(script->path().path()).isFile();
        }
    }
    // Only ScriptParseError is caught; any other exception from fetching the commands ends the
    // whole listing.
    try {
        listing.commandCount = static_cast<int>(blockingWait(getCommands.call(program)).size());
    } catch (const ScriptParseError& e) {
        listing.error = e.message();
    }
    return listing;
}

QByteArray programJson(const ProgramListing& listing) {
    JsonMembers members;
    members.add("name", CommandJsonWriter::string(listing.program.name()))
        .add("id", CommandJsonWriter::string(listing.program.id()))
        .add("storage",
             CommandJsonWriter::string(storageName(listing.program.programCommandStorageType())));
    if (listing.program.programCommandStorageType() == ProgramCommandStorageType::script) {
        // script and scriptExists appear only for script programs, so persistent programs have
        // fewer keys.
        members.add("script", listing.scriptPath ? CommandJsonWriter::string(*listing.scriptPath)
                                                 : QByteArray("null"));
        members.add("scriptExists", listing.scriptExists ? "true" : "false");
    }
    // With a parse error, commands is null rather than 0, so a consumer can tell an unparsable
    // script from an empty one.
    if (listing.error) {
        members.add("commands", "null").add("error", CommandJsonWriter::string(*listing.error));
    } else {
        members.add("commands", QByteArray::number(listing.commandCount));
    }
    return members.object();
}

QString programText(const ProgramListing& listing) {
    QString text = QStringLiteral("  ") + listing.program.name() + QStringLiteral(": ") +
                   storageName(listing.program.programCommandStorageType());
    if (listing.program.programCommandStorageType() == ProgramCommandStorageType::script) {
        if (!listing.scriptPath) {
            text += QStringLiteral(" (no script file set)");
        } else {
            text += QLatin1Char(' ') + *listing.scriptPath;
            if (!listing.scriptExists) text += QStringLiteral(" (file not found)");
        }
    }
    if (listing.error) return text + QStringLiteral(", error: ") + *listing.error;
    // Singular only for exactly one: 1 gives ", 1 command", 3 gives ", 3 commands", and 0 gives ",
    // 0 commands".
    return text + (listing.commandCount == 1
                       ? QStringLiteral(", 1 command")
                       : QStringLiteral(", %1 commands").arg(listing.commandCount));
}

}  // namespace

int listCatalogue(ProviderContainer& container, const ListOptions& options) {
    const Catalogue catalogue = Catalogue::load(container);
    // Held for the whole listing: the provider is dropped whenever nothing uses it.
    const auto getCommands = container.read(getProgramCommandsUsecaseProvider);
    // Text mode prints placeholders for an empty catalogue or category, where JSON mode gives
    // empty arrays.
    if (!options.json && catalogue.entries().isEmpty()) cli::line("(no categories)");
    QByteArray categoriesJson;
    for (const Catalogue::Entry& entry : catalogue.entries()) {
        QByteArray programsJson;
        if (!options.json) cli::line(visibleText(entry.category.categoryName()).toUtf8());
        if (!options.json && entry.programs.isEmpty()) cli::line("  (no programs)");
        for (const Program& program : entry.programs) {
            const ProgramListing listing = describe(container, *getCommands, program);
            if (options.json) {
                // A separator goes before every element but the first, so the brackets added later
                // enclose a well-formed list.
                if (!programsJson.isEmpty()) programsJson += ", ";
                programsJson += programJson(listing);
            } else {
                cli::line(visibleText(programText(listing)).toUtf8());
            }
        }
        if (!options.json) continue;
        if (!categoriesJson.isEmpty()) categoriesJson += ", ";
        categoriesJson += JsonMembers()
                              .add("name", CommandJsonWriter::string(entry.category.categoryName()))
                              .add("id", CommandJsonWriter::string(entry.category.id()))
                              .add("programs", '[' + programsJson + ']')
                              .object();
    }
    // The JSON goes out as a single line after every category, so nothing reaches standard output
    // in JSON mode if an exception ends the listing midway.
    if (options.json) {
        cli::line(JsonMembers().add("categories", '[' + categoriesJson + ']').object());
    }
    return cli::kExitOk;
}

}  // namespace vantrel
