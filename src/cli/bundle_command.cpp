/*
 * Runs the command-line export and import against the catalogue database of the working folder,
 * and maps each outcome to an exit status. Export snapshots the selected part of the catalogue and
 * writes the bundle, listing what it could not carry. Import reads the bundle, plans the merge
 * against the existing catalogue, and writes and places files only outside a dry run.
 */
#include "cli/bundle_command.h"

#include <QDir>
#include <QFileInfo>

#include "cli/cli_output.h"
#include "cli/exit_codes.h"
#include "core/async/async_value.h"
#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"
#include "core/providers/data_source_providers.h"
#include "core/providers/provider_container.h"
#include "features/bundle/domain/bundle_error.h"
#include "features/bundle/domain/bundle_export.h"
#include "features/bundle/domain/bundle_import.h"

namespace vantrel {

using cli::error;
using cli::line;

int exportBundle(const ExportOptions& options) {
    const QString databasePath = NativeDatabase::defaultFilePath();
    // Export needs an existing catalogue, so a missing file ends the command before any container
    // is made.
    if (!QFileInfo(databasePath).isFile()) {
        error(QStringLiteral("no catalogue database at %1 (run vantrel-cli in the folder that "
                             "holds data/vantrel_db.sqlite)")
                  .arg(databasePath));
        return cli::kExitError;
    }
    try {
        ProviderContainer container;
        const auto database = container.read(mainDatabaseProvider);
        const BundleExporter exporter(QDir::currentPath());
        // The command-line selection is copied field by field into the exporter's own selection
        // type.
        BundleSelection selection;
        selection.all = options.selection.all;
        selection.categories = options.selection.categories;
        selection.programs = options.selection.programs;
        const BundleSnapshot snapshot = exporter.snapshot(*database, selection);
        const BundleExportResult result =
            exporter.write(snapshot, options.withFiles, options.outPath);
        // Items left out of the bundle go to the error stream, yet the export still ends with the
        // OK status.
        for (const QString& skipped : result.notCarried) {
            error(QStringLiteral("not carried: %1").arg(skipped));
        }
        line(QStringLiteral("Exported %1 categories, %2 programs, %3 commands, %4 files and %5 "
                            "folders to %6 (%7 bytes)")
                 .arg(result.categories)
                 .arg(result.programs)
                 .arg(result.commands)
                 .arg(result.files.size())
                 .arg(result.folders.size())
                 .arg(QDir::toNativeSeparators(options.outPath))
                 .arg(result.bundleSize)
                 .toUtf8());
        return cli::kExitOk;
    } catch (const BundleSelectionError& e) {
        error(QStringLiteral("export: ") + e.message());
        return cli::kExitUsage;
    } catch (const BundleError& e) {
        error(QStringLiteral("export refused: ") + e.message());
        return cli::kExitDataError;
    } catch (...) {
        error(QStringLiteral("export: ") + describeException(std::current_exception()));
        return cli::kExitError;
    }
}

int importBundle(const ImportOptions& options) {
    if (!QFileInfo(options.file).isFile()) {
        error(QStringLiteral("import: no bundle file at %1").arg(options.file));
        return cli::kExitNoInput;
    }
    const BundleImporter importer(QDir::currentPath());
    BundleContents contents;
    BundleImportPlan plan;
    try {
        contents = importer.read(options.file, !options.dryRun);
        const QString databasePath = NativeDatabase::defaultFilePath();
        const bool haveCatalogue = QFileInfo(databasePath).isFile();
        ProviderContainer container;
        std::shared_ptr<MainDatabase> database;
        // A dry run against a missing catalogue plans with a null database; every other case opens
        // the database, making its folder first when the file is absent.
        if (haveCatalogue || !options.dryRun) {
            // A first import makes the catalogue, as the window would on its first write.
            if (!haveCatalogue && !QDir().mkpath(QFileInfo(databasePath).path())) {
                error(QStringLiteral("import: cannot make the folder %1")
                          .arg(QFileInfo(databasePath).path()));
                return cli::kExitError;
            }
            database = container.read(mainDatabaseProvider);
        }
        plan = importer.plan(database.get(), contents, options.replace);
        plan.report.dryRun = options.dryRun;
        // The catalogue is written before the files are placed; a throw from either ends in the
        // messages below.
        if (!options.dryRun) {
            importer.writeCatalogue(*database, plan);
            importer.placeFiles(plan);
        }
    } catch (const BundleError& e) {
        error(QStringLiteral("import refused, nothing written: ") + e.message());
        return cli::kExitDataError;
    } catch (...) {
        error(QStringLiteral("import failed, nothing written: ") +
              describeException(std::current_exception()));
        return cli::kExitError;
    }
    // The report is printed even when some files were not placed, so the user sees what was done
    // before the failure status.
    cli::write(stdout, options.json ? plan.report.toJson() : plan.report.toText());
    // Unplaced files turn an otherwise finished import into a general error; with two of them the
    // message reads "... but 2 files could not be put in place".
    if (!plan.report.notPlaced.isEmpty()) {
        error(QStringLiteral("import: the catalogue was written, but %1 files could not be put "
                             "in place")
                  .arg(plan.report.notPlaced.size()));
        return cli::kExitError;
    }
    return cli::kExitOk;
}

}  // namespace vantrel
