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

/// `vantrel-cli list [--json]`
struct ListOptions {
    bool json = false;
};

/// `vantrel-cli install (--all | --category NAME... | --program NAME...) [--dry-run] [--json]
/// [--report PATH]`
struct InstallOptions {
    ProgramSelection selection;
    bool dryRun = false;
    bool json = false;
    /// The report's JSON file; empty: named by the run's start in "reports".
    QString reportPath;
};

/// The options after "list"; throws UsageError.
[[nodiscard]] ListOptions parseListArguments(const QStringList& arguments);
/// The options after "install"; throws UsageError. An option's value may follow it or be
/// joined to it with "=" ("--category=Tools").
[[nodiscard]] InstallOptions parseInstallArguments(const QStringList& arguments);

}  // namespace vantrel
