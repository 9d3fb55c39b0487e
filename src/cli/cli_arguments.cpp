/*
 * Turns the arguments after a vantrel-cli command's name into that command's options struct, or
 * throws UsageError. Each parse*Arguments function builds its own QCommandLineParser, registers
 * the shared -h/--help option and its own options, then calls parseWith, which runs the parse and
 * rejects unknown options and surplus positionals. When --help is set, the function fills only
 * helpText from helpOf and returns before its own checks. Otherwise it reads the option values
 * into the struct and enforces the rules that tie them together.
 */
#include "cli/cli_arguments.h"

#include <QCommandLineParser>

namespace vantrel {

namespace {

// The exit codes for list and install, appended to their own descriptions in the help text; parse,
// export and import spell out their own lists instead.
const QString kExitStatus = QStringLiteral(
    "Exit status: 0 success (every selected command executed); 1 at least one command failed; "
    "2 the run was aborted; 3 the run could not start or ended with an error, or the report "
    "asked for with --report could not be written; 64 wrong usage.");

/// Parses the arguments of command with parser, whose options are added already; throws
/// UsageError for what it cannot take. Positional arguments are allowed up to `positionals`.
void parseWith(QCommandLineParser& parser, const QString& command, const QStringList& arguments,
               qsizetype positionals = 0) {
    // ParseAsOptions keeps reading dashed words as options after a positional, so in "parse FILE
    // --help" the --help is seen as help rather than taken as a second positional.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // The first entry stands for the program, as QCommandLineParser expects.
    if (!parser.parse(QStringList{QStringLiteral("vantrel-cli ") + command} + arguments)) {
        // The parser reports unknown names without their dashes; only the first one is named in
        // the error.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // The dashes are restored by length: a one-letter name gets one dash and any longer
            // name two, so "x" is shown as "-x" and "dryrun" as "--dryrun".
            const QString& name = unknown.first();
            throw UsageError(QStringLiteral("%1: unknown option \"%2%3\"")
                                 .arg(command,
                                      name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                                      name));
        }
        // Any other parse failure, such as an option that takes a value but is given none, keeps
        // the parser's own error text behind the command name.
        throw UsageError(QStringLiteral("%1: %2").arg(command, parser.errorText()));
    }
    // Help wins over everything else: surplus positionals are not checked here, so each caller
    // must also test help before its own checks.
    if (parser.isSet(QStringLiteral("help"))) return;
    // Positionals past the allowed count are extra. With positionals 1 and the arguments "a b",
    // extra is ["b"] and the error names "b". Having fewer than the allowed count is not checked
    // here; callers that need a FILE test for it themselves.
    const QStringList extra = parser.positionalArguments().mid(positionals);
    if (!extra.isEmpty()) {
        throw UsageError(
            QStringLiteral("%1: unexpected argument \"%2\"").arg(command, extra.first()));
    }
}

/// -h, --help: the command's help.
const QCommandLineOption& helpOption() {
    // One function-local static option serves every parser, so each command lists -h and --help
    // the same way; callers test it by its name "help" rather than through this object.
    static const QCommandLineOption option(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                           QStringLiteral("Shows this help."));
    return option;
}

/// The generated help of command, with its description first.
QString helpOf(QCommandLineParser& parser, const QString& command, const QString& description) {
    // The description is placed below the usage line of the generated text, so it has to be set
    // before helpText is requested.
    parser.setApplicationDescription(description);
    QString text = parser.helpText();
    // The generated first line names the program as it was started; the command belongs there.
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    // Every parser here has at least the help option, so the generated usage line contains "
    // [options]". For example, "Usage: ./build/vantrel-cli [options] FILE" becomes "Usage:
    // vantrel-cli parse [options] FILE", and everything from the first line feed on is kept
    // unchanged.
    const QString usage = text.left(end);
    const qsizetype options = usage.indexOf(QLatin1String(" [options]"));
    return QStringLiteral("Usage: vantrel-cli ") + command + usage.mid(options) + text.mid(end);
}

}  // namespace

ParseOptions parseParseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption(helpOption());
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the command script"));
    // One positional is registered and parseWith allows one, so a second FILE is refused there and
    // a missing one is refused below.
    parseWith(parser, QStringLiteral("parse"), arguments, 1);
    ParseOptions options;
    // Help is tested before FILE, so "parse --help" works without a file.
    if (parser.isSet(QStringLiteral("help"))) {
        options.helpText =
            helpOf(parser, QStringLiteral("parse"),
                   QStringLiteral("Parses the command script FILE exactly as Vantrel would, in "
                                  "the current working directory, and prints its commands as "
                                  "one JSON array, in script order.\nExit status: 0 parsed; 1 "
                                  "the script does not parse; 2 FILE does not exist; 64 wrong "
                                  "usage."));
        return options;
    }
    if (parser.positionalArguments().isEmpty()) {
        throw UsageError(QStringLiteral("parse takes exactly one FILE"));
    }
    options.file = parser.positionalArguments().first();
    return options;
}

ListOptions parseListArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption(helpOption());
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Prints one JSON document instead of text."));
    parser.addOption(json);
    parseWith(parser, QStringLiteral("list"), arguments);
    ListOptions options;
    if (parser.isSet(QStringLiteral("help"))) {
        options.helpText =
            helpOf(parser, QStringLiteral("list"),
                   QStringLiteral("Prints the catalogue as the programs feed shows it: the "
                                  "categories in order, their programs, each with its storage "
                                  "type and number of commands (or its script's parse error).\n") +
                       kExitStatus);
        return options;
    }
    // --json is a plain flag; without it the list is printed as text.
    options.json = parser.isSet(json);
    return options;
}

InstallOptions parseInstallArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption(helpOption());
    const QCommandLineOption all(QStringLiteral("all"),
                                 QStringLiteral("Every program of the catalogue."));
    const QCommandLineOption category(
        QStringLiteral("category"),
        QStringLiteral("Every program of the category NAME (repeatable)."), QStringLiteral("NAME"));
    const QCommandLineOption program(
        QStringLiteral("program"),
        QStringLiteral("The program NAME (repeatable; adds up with --category)."),
        QStringLiteral("NAME"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QStringLiteral("Prints what would run, in order, and runs "
                                                   "nothing."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("One JSON object per line instead of text."));
    const QCommandLineOption report(
        QStringLiteral("report"),
        QStringLiteral("Writes the run's report to PATH (JSON; the HTML page goes beside it)."),
        QStringLiteral("PATH"));
    // Every option has to be registered before parseWith runs, because an option added later would
    // already have been reported as unknown.
    parser.addOptions({all, category, program, dryRun, json, report});
    parseWith(parser, QStringLiteral("install"), arguments);

    InstallOptions options;
    if (parser.isSet(QStringLiteral("help"))) {
        options.helpText = helpOf(
            parser, QStringLiteral("install"),
            QStringLiteral(
                "Installs programs exactly as the installation screen does, in catalogue order, "
                "whatever the order of the options. One line per state change of a category, "
                "program or command, with the reason of each failure, then a summary line.\nAn "
                "interrupt (Ctrl+C, SIGTERM; Ctrl+Break on Windows) aborts as the abort button "
                "does; a second one ends the command under way with every process it started.\n") +
                kExitStatus);
        return options;
    }
    // values returns every occurrence in command-line order and keeps repeats. The help text
    // states that installation itself follows catalogue order whatever this order is.
    options.selection.all = parser.isSet(all);
    options.selection.categories = parser.values(category);
    options.selection.programs = parser.values(program);
    options.dryRun = parser.isSet(dryRun);
    options.json = parser.isSet(json);
    // Without --report, reportPath stays empty, which the struct documents as the default report
    // name. If the option is given with an empty value, as in "--report=", it is a usage error
    // rather than that default.
    if (parser.isSet(report)) {
        options.reportPath = parser.value(report);
        if (options.reportPath.isEmpty()) {
            throw UsageError(QStringLiteral("install: --report needs a PATH"));
        }
    }
    // Exactly one way of choosing is required: --all alone, or any mix of --category and
    // --program. For example, "--category Tools --program Editor" passes, while "--all --program
    // Editor" and no selection option at all both throw.
    const bool byName =
        !options.selection.categories.isEmpty() || !options.selection.programs.isEmpty();
    if (options.selection.all && byName) {
        throw UsageError(
            QStringLiteral("install: --all cannot be combined with --category or --program"));
    }
    if (!options.selection.all && !byName) {
        throw UsageError(QStringLiteral(
            "install: choose what to install with --all, --category NAME or --program NAME"));
    }
    return options;
}

}  // namespace vantrel

namespace vantrel {

ExportOptions parseExportArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption(helpOption());
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The bundle file to write."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption all(QStringLiteral("all"),
                                 QStringLiteral("The whole catalogue (the default)."));
    const QCommandLineOption category(
        QStringLiteral("category"),
        QStringLiteral("The category NAME with all its programs (repeatable)."),
        QStringLiteral("NAME"));
    const QCommandLineOption program(
        QStringLiteral("program"),
        QStringLiteral("The program CATEGORY/NAME, or NAME when one category holds it "
                       "(repeatable)."),
        QStringLiteral("NAME"));
    const QCommandLineOption withFiles(
        QStringLiteral("with-files"),
        QStringLiteral("Also carries every file inside the working folder that a copy, move or "
                       "exec command of the chosen programs names (folders whole)."));
    parser.addOptions({out, all, category, program, withFiles});
    parseWith(parser, QStringLiteral("export"), arguments);
    ExportOptions options;
    if (parser.isSet(QStringLiteral("help"))) {
        options.helpText = helpOf(
            parser, QStringLiteral("export"),
            QStringLiteral(
                "Writes the chosen part of the catalogue (every column of its rows, ids "
                "included), the script files of its programs and, with --with-files, the files "
                "its commands name, into one bundle file (a zip archive) for `vantrel-cli "
                "import` on another machine. Only what lies inside the working folder is "
                "carried.\nExit status: 0 written; 3 no catalogue, or the bundle cannot be "
                "written; 64 wrong usage, a name that matches nothing or several programs; 65 "
                "a script or file to carry lies outside the working folder (nothing is "
                "written)."));
        return options;
    }
    // Unlike install, giving no selection option at all is accepted. all then stays false with no
    // names, which is the case the --all description calls the default.
    options.selection.all = parser.isSet(all);
    options.selection.categories = parser.values(category);
    options.selection.programs = parser.values(program);
    options.withFiles = parser.isSet(withFiles);
    // value gives an empty string both when --out is absent and when it is given empty, so both
    // cases land on the same error.
    options.outPath = parser.value(out);
    if (options.outPath.isEmpty()) {
        throw UsageError(QStringLiteral("export: --out FILE names the bundle to write"));
    }
    // Only --all combined with names is rejected; --category and --program may be mixed freely.
    if (options.selection.all &&
        (!options.selection.categories.isEmpty() || !options.selection.programs.isEmpty())) {
        throw UsageError(
            QStringLiteral("export: --all cannot be combined with --category or --program"));
    }
    return options;
}

ImportOptions parseImportArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption(helpOption());
    // FILE is registered here for the help text; parseWith allows one positional and the check
    // below requires it, so exactly one FILE is taken.
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the bundle file"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QStringLiteral("Shows what would happen and writes nothing."));
    const QCommandLineOption replace(
        QStringLiteral("replace"),
        QStringLiteral("Replaces programs that exist already and files with other content."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Prints one JSON document instead of text."));
    parser.addOptions({dryRun, replace, json});
    parseWith(parser, QStringLiteral("import"), arguments, 1);
    ImportOptions options;
    if (parser.isSet(QStringLiteral("help"))) {
        options.helpText = helpOf(
            parser, QStringLiteral("import"),
            QStringLiteral(
                "Merges the bundle FILE into the catalogue of the working folder (making one "
                "when there is none): categories are matched by name, programs by category and "
                "name, ids kept where free. A program that exists already, or a file that "
                "exists with other content, is left alone unless --replace. Every conflict is "
                "listed, then a summary. The catalogue is written in one transaction, the files "
                "only after it.\nRefused, with nothing written: entry names that leave the "
                "working folder, links and devices, entries bigger than the manifest states, "
                "a missing manifest, a newer format, a damaged or cut-off archive, a "
                "catalogue.json that does not parse or names files the bundle lacks.\nExit "
                "status: 0 imported (conflicts skipped included); 3 the catalogue could not be "
                "written, or files could not be put in place; 64 wrong usage; 65 the bundle is "
                "refused; 66 FILE does not exist."));
        return options;
    }
    // As with parse, this check comes after the help return, so "import --help" needs no FILE.
    if (parser.positionalArguments().isEmpty()) {
        throw UsageError(QStringLiteral("import takes exactly one FILE"));
    }
    options.file = parser.positionalArguments().first();
    options.dryRun = parser.isSet(dryRun);
    options.replace = parser.isSet(replace);
    options.json = parser.isSet(json);
    return options;
}

}  // namespace vantrel
