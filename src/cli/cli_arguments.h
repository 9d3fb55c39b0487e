#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

#include "cli/catalogue.h"

namespace vantrel {

/// Wrong use of the command line; the text says what is wrong.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
    [[nodiscard]] QString message() const { return QString::fromStdString(what()); }
};

/// `vantrel-cli parse FILE`
struct ParseOptions {
    QString file;
    /// The command's help text when --help was given (nothing else then counts).
    QString helpText;
};

/// `vantrel-cli list [--json]`
struct ListOptions {
    bool json = false;
    QString helpText;
};

/// `vantrel-cli install (--all | --category NAME... | --program NAME...) [--dry-run] [--json]
/// [--report PATH]`
struct InstallOptions {
    ProgramSelection selection;
    bool dryRun = false;
    bool json = false;
    /// The report's JSON file; empty: named by the run's start in "reports".
    QString reportPath;
    QString helpText;
};

/// `vantrel-cli export --out FILE [--all | --category NAME... | --program NAME...]
/// [--with-files]`
struct ExportOptions {
    ProgramSelection selection;
    QString outPath;
    bool withFiles = false;
    QString helpText;
};

/// `vantrel-cli import FILE [--dry-run] [--replace] [--json]`
struct ImportOptions {
    QString file;
    bool dryRun = false;
    bool replace = false;
    bool json = false;
    QString helpText;
};

// Each takes the arguments after the command's name and throws UsageError. An option's value
// may follow it or be joined to it with "=" ("--category=Tools"); "--" ends the options.
[[nodiscard]] ParseOptions parseParseArguments(const QStringList& arguments);
[[nodiscard]] ListOptions parseListArguments(const QStringList& arguments);
[[nodiscard]] InstallOptions parseInstallArguments(const QStringList& arguments);
[[nodiscard]] ExportOptions parseExportArguments(const QStringList& arguments);
[[nodiscard]] ImportOptions parseImportArguments(const QStringList& arguments);

}  // namespace vantrel
