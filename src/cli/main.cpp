// vantrel-cli: the catalogue and unattended installs without the GUI, and a check of
// command-script files.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <memory>

#include "cli/bundle_command.h"
#include "cli/cli_arguments.h"
#include "cli/cli_output.h"
#include "cli/command_json_writer.h"
#include "cli/exit_codes.h"
#include "cli/install_command.h"
#include "cli/list_command.h"
#include "core/async/async_value.h"
#include "core/async/blocking_wait.h"
#include "core/data/database/native_database.h"
#include "core/providers/path_providers.h"
#include "core/version/version.h"
#include "features/installation/domain/command_executor/process_signals.h"
#include "features/management/domain/command_parser/script_parse_error.h"
#include "features/management/domain/use_cases/get_editing_program_id_usecase.h"
#include "features/management/domain/use_cases/parse_script_file_usecase.h"
#include "features/management/presentation/providers/command_parser_providers.h"

namespace {

using vantrel::cli::error;
using vantrel::cli::write;

// parse's own statuses.
constexpr int kExitParseError = 1;
// Returned when the parse use case gives a failure result instead of throwing.
constexpr int kExitFileNotFound = 2;

// Printed whole to standard output for --help, and to standard error after a missing or unknown
// command and most usage errors.
const char* const kUsage =
    "Usage: vantrel-cli parse FILE\n"
    "       vantrel-cli list [--json]\n"
    "       vantrel-cli install (--all | --category NAME... | --program NAME...)\n"
    "                           [--dry-run] [--json] [--report PATH]\n"
    "       vantrel-cli export --out FILE [--all | --category NAME... | --program NAME...]\n"
    "                          [--with-files]\n"
    "       vantrel-cli import FILE [--dry-run] [--replace] [--json]\n"
    "       vantrel-cli COMMAND --help\n"
    "       vantrel-cli --help | --version\n"
    "\n"
    "An option's value may follow it or be joined to it with \"=\"; \"--\" ends the options.\n"
    "Every command works in the current working directory, as Vantrel does: the catalogue is\n"
    "data/vantrel_db.sqlite there, and relative paths start there.\n"
    "\n"
    "parse FILE  Parses the command-script FILE exactly as Vantrel would, in the current\n"
    "            working directory (paths under it become relative, and each path is\n"
    "            classified as a file or a directory by what exists now), and prints the\n"
    "            commands as one JSON array, in script order.\n"
    "            Exit status: 0 parsed; 1 the script does not parse (the error is on standard\n"
    "            error); 2 FILE does not exist; 64 wrong usage.\n"
    "\n"
    "list        Prints the catalogue as the programs feed shows it: the categories in order,\n"
    "            their programs, each with its storage type and number of commands (or its\n"
    "            script's parse error). --json prints one JSON document instead.\n"
    "\n"
    "install     Installs programs exactly as the installation screen does.\n"
    "            --all              every program of the catalogue\n"
    "            --category NAME    every program of the category NAME (repeatable)\n"
    "            --program NAME     the program NAME (repeatable; adds up with --category)\n"
    "            --dry-run          prints what would run, in order, and runs nothing\n"
    "            --json             one JSON object per line instead of text\n"
    "            --report PATH      writes the run's report to PATH (JSON) and beside it as\n"
    "                               HTML, instead of reports/<start time>.json and .html\n"
    "            Programs run in catalogue order, whatever the order of the options. One line\n"
    "            per state change (executing, executed, failed, aborted) of a category,\n"
    "            program or command, with the reason of each failure and the program's last\n"
    "            output, then a summary line with the report's path. Every run (not a dry\n"
    "            run) leaves a report in reports/ of the working folder: JSON and HTML.\n"
    "            An interrupt (Ctrl+C, SIGTERM; Ctrl+Break on Windows) aborts as the abort\n"
    "            button does: the program under way finishes its commands, everything left is\n"
    "            aborted. A second interrupt ends the command under way with every process\n"
    "            it started (asked to end, killed after a few seconds) and runs nothing more.\n"
    "\n"
    "export      Writes a bundle (one zip file) to carry catalogue entries to another\n"
    "            machine: the chosen categories and programs with their commands (every\n"
    "            column, ids included) and their script files.\n"
    "            --out FILE         the bundle to write (replaced only once it is whole)\n"
    "            --all              the whole catalogue (the default)\n"
    "            --category NAME    the category NAME with its programs (repeatable)\n"
    "            --program NAME     CATEGORY/NAME, or NAME when one category holds it\n"
    "            --with-files       also the files inside the working folder that copy, move\n"
    "                               and exec commands name (folders whole)\n"
    "            A script or file to carry that lies outside the working folder (links\n"
    "            followed) is refused: exit status 65, no bundle written.\n"
    "\n"
    "import      Merges a bundle into the catalogue of the working folder (made when there is\n"
    "            none): categories matched by name, programs by category and name, ids kept\n"
    "            where free. An existing program, or a file there with other content, is left\n"
    "            alone and listed as a conflict unless --replace. --dry-run shows what would\n"
    "            happen and writes nothing; --json prints one JSON document. A hostile or\n"
    "            damaged bundle (names leaving the folder, links, sizes beyond the manifest, a\n"
    "            newer format, a cut-off archive) is refused: exit status 65, nothing written;\n"
    "            66 FILE does not exist; 3 the catalogue or a file could not be written.\n"
    "\n"
    "Exit status of list and install: 0 success (every selected command executed); 1 at least\n"
    "one command failed; 2 the run was aborted; 3 the run could not start or ended with an\n"
    "error (no catalogue database, a database error, a script that does not parse; the error\n"
    "is on standard error), or the report asked for with --report could not be written (after\n"
    "the run; 3 outranks 1 and 2); 64 wrong usage, including a name that matches nothing.\n"
    "Control characters in names, paths and a program's output are shown as \\xHH.\n";

// Output reaches standard output only on success, as one JSON array, so on status 1 or 2 standard
// output stays empty and the reason is on standard error.
int parse(const QString& filePath) {
    using namespace vantrel;
    // A container of its own; parse is not preceded by requireDatabase, so it runs even where no
    // catalogue file exists.
    ProviderContainer container;
    // There is no edited program here, so every command gets one freshly reserved program id.
    auto parser = std::make_shared<const VantrelParser>(
        VantrelParser::standard(std::make_shared<GetEditingProgramIdUsecase>(
                                    std::nullopt, std::make_shared<GetUuidUsecase>()),
                                container.read(normalizeFileSystemEntityUsecaseProvider),
                                container.read(normalizePathUsecaseProvider)));
    // Building the parser above lies outside this try, so its exceptions reach runCommand's
    // handlers and end with kExitError rather than status 1.
    try {
        const ParseScriptFileUsecase usecase(parser);
        const auto result = blockingWait(usecase.call(filePath));
        // A failure result is reported as a missing file with status 2, while parse errors arrive
        // as exceptions below.
        if (result.isFailure()) {
            error(QStringLiteral("no such file: %1").arg(filePath));
            return kExitFileNotFound;
        }
        write(stdout, CommandJsonWriter::toJson(result.value()));
        return 0;
    } catch (const std::exception& e) {
        // Every std::exception raised while parsing, not only a parse error, ends with status 1.
        error(QString::fromUtf8(e.what()));
        return kExitParseError;
    }
}

/// The catalogue database must exist: an unattended run never starts on a new, empty one.
bool requireDatabase() {
    // Only a regular file passes, so a directory at the default path also fails the check.
    const QString path = vantrel::NativeDatabase::defaultFilePath();
    if (QFileInfo(path).isFile()) return true;
    error(QStringLiteral("no catalogue database at %1 (run vantrel-cli in the folder that "
                         "holds data/vantrel_db.sqlite)")
              .arg(path));
    return false;
}

// The installation controller logs the error that ends a run; the commands here report it
// themselves, on standard error, so the log line would only repeat it.
void onMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Only warnings with exactly this opening are dropped; other warnings, and critical and fatal
    // messages, still reach standard error.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Installation ended with an "
                                                                 "error"))) {
        return;
    }
    // Debug and info messages are dropped so standard error carries only what the user needs.
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    error(message);
}

// Command help goes to standard output with status 0, and each branch returns it before the
// database check, so help works in any folder.
int showHelp(const QString& text) {
    write(stdout, text.toUtf8());
    return 0;
}

// Each branch parses its own arguments first, so a malformed command line becomes a UsageError
// before any container or database is touched. The outer handlers turn UsageError into kExitUsage
// and any other exception into kExitError.
int runCommand(const QString& command, const QStringList& arguments) {
    using namespace vantrel;
    try {
        if (command == QLatin1String("parse")) {
            const ParseOptions options = parseParseArguments(arguments);
            if (!options.helpText.isEmpty()) return showHelp(options.helpText);
            return parse(options.file);
        }
        if (command == QLatin1String("export")) {
            const ExportOptions options = parseExportArguments(arguments);
            if (!options.helpText.isEmpty()) return showHelp(options.helpText);
            return exportBundle(options);
        }
        if (command == QLatin1String("import")) {
            const ImportOptions options = parseImportArguments(arguments);
            if (!options.helpText.isEmpty()) return showHelp(options.helpText);
            return importBundle(options);
        }
        if (command == QLatin1String("list")) {
            const ListOptions options = parseListArguments(arguments);
            if (!options.helpText.isEmpty()) return showHelp(options.helpText);
            // Only list and install check the database; parse, export and import go on without it.
            if (!requireDatabase()) return cli::kExitError;
            ProviderContainer container;
            return listCatalogue(container, options);
        }
        // main passes only the five known commands, so reaching this line means install.
        const InstallOptions options = parseInstallArguments(arguments);
        if (!options.helpText.isEmpty()) return showHelp(options.helpText);
        // A missing database still leaves a not-started report (none for a dry run) before the
        // error status is returned.
        if (!requireDatabase()) {
            reportRunNotStarted(options, QStringLiteral("no catalogue database at %1")
                                             .arg(NativeDatabase::defaultFilePath()));
            return cli::kExitError;
        }
        // The inner try catches failures of install alone, so that those met before or while
        // starting the run also leave a not-started report.
        try {
            ProviderContainer container;
            return installPrograms(container, options);
        } catch (const UsageError&) {
            // Rethrown so that the outer handler prints it with kExitUsage and no report is
            // written for a bad selection.
            throw;
        } catch (...) {
            // The same text goes to standard error and into the report; an exception from writing
            // the report reaches the outer catch-all.
            const QString why = describeException(std::current_exception());
            error(why);
            reportRunNotStarted(options, why);
            return cli::kExitError;
        }
    } catch (const UsageError& e) {
        error(e.message());
        // A name that matches nothing comes from a well-formed command line, so the usage text is
        // left out for it; this relies on the wording of installPrograms' message.
        if (!e.message().contains(QLatin1String("not in the catalogue"))) write(stderr, kUsage);
        return cli::kExitUsage;
    } catch (...) {
        error(describeException(std::current_exception()));
        return cli::kExitError;
    }
}

}  // namespace

int main(int argc, char** argv) {
    vantrel::process_signals::setUpVantrel();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantrel-cli"));
    QCoreApplication::setApplicationVersion(vantrel::vantrelVersion());
    // Installed before any command runs, so all Qt log output goes through onMessage's filter.
    qInstallMessageHandler(onMessage);
    // Drops the program's own name, leaving the command as the first element.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        error(QStringLiteral("missing command"));
        write(stderr, kUsage);
        return vantrel::cli::kExitUsage;
    }
    // --help and --version are recognised only in the first position; after a command they go to
    // that command's own argument parser.
    const QString& first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        write(stdout, kUsage);
        return 0;
    }
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        write(stdout, QStringLiteral("vantrel-cli %1\n")
                          .arg(QCoreApplication::applicationVersion())
                          .toUtf8());
        return 0;
    }
    // Unknown commands are rejected here, which is what lets runCommand treat every other name as
    // install.
    if (first != QLatin1String("parse") && first != QLatin1String("list") &&
        first != QLatin1String("install") && first != QLatin1String("export") &&
        first != QLatin1String("import")) {
        error(QStringLiteral("unknown command \"%1\"").arg(first));
        write(stderr, kUsage);
        return vantrel::cli::kExitUsage;
    }
    // The command name is dropped too, so each argument parser sees only the command's options.
    return runCommand(first, args.mid(1));
}
