#include "cli/cli_arguments.h"

namespace vantrel {

namespace {

bool takeValue(const QStringList& arguments, qsizetype& i, const QString& option, QString& value) {
    const QString& argument = arguments.at(i);
    if (argument == option) {
        if (i + 1 >= arguments.size()) {
            throw UsageError(QStringLiteral("%1 needs a %2")
                                 .arg(option, option == QLatin1String("--report")
                                                  ? QStringLiteral("PATH")
                                                  : QStringLiteral("NAME")));
        }
        value = arguments.at(++i);
        return true;
    }
    const QString joined = option + QLatin1Char('=');
    if (argument.startsWith(joined)) {
        value = argument.mid(joined.size());
        return true;
    }
    return false;
}

[[noreturn]] void unexpected(const QString& command, const QString& argument) {
    if (argument.startsWith(QLatin1Char('-'))) {
        throw UsageError(QStringLiteral("%1: unknown option \"%2\"").arg(command, argument));
    }
    throw UsageError(QStringLiteral("%1: unexpected argument \"%2\"").arg(command, argument));
}

}  // namespace

ListOptions parseListArguments(const QStringList& arguments) {
    ListOptions options;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--json")) {
            options.json = true;
        } else {
            unexpected(QStringLiteral("list"), argument);
        }
    }
    return options;
}

InstallOptions parseInstallArguments(const QStringList& arguments) {
    InstallOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        QString value;
        if (argument == QLatin1String("--all")) {
            options.selection.all = true;
        } else if (argument == QLatin1String("--dry-run")) {
            options.dryRun = true;
        } else if (argument == QLatin1String("--json")) {
            options.json = true;
        } else if (takeValue(arguments, i, QStringLiteral("--category"), value)) {
            options.selection.categories.append(value);
        } else if (takeValue(arguments, i, QStringLiteral("--program"), value)) {
            options.selection.programs.append(value);
        } else if (takeValue(arguments, i, QStringLiteral("--report"), value)) {
            if (value.isEmpty()) throw UsageError(QStringLiteral("--report needs a PATH"));
            options.reportPath = value;
        } else {
            unexpected(QStringLiteral("install"), argument);
        }
    }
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
