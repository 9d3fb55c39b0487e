/*
 * Turns a BundleSelection into a bundle file in two steps. snapshot reads every catalogue row from
 * the database and resolves the named categories, programs and ids. It keeps only the rows of the
 * chosen programs, their categories, their scripts and their commands, and counts them. write does
 * not touch the database. It runs a BundleFileCollector over the scripts, and optionally over the
 * files that stored and scripted commands name. It then builds a manifest of entry sizes and
 * folders and streams manifest, catalogue, folders and files through BundleArchiveWriter into a
 * QSaveFile, which is committed only after the archive is finished. The working folder, fixed at
 * construction, is the exporter's only state.
 */
#include "features/bundle/domain/bundle_export.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <memory>

#include "core/data/database/main_database.h"
#include "core/domain/usecases/normalize_path_usecase.h"
#include "core/version/version.h"
#include "features/bundle/domain/bundle_archive.h"
#include "features/bundle/domain/bundle_error.h"
#include "features/bundle/domain/bundle_file_collector.h"
#include "features/bundle/domain/bundle_paths.h"
#include "features/bundle/domain/catalogue_rows.h"
#include "features/management/domain/command_parser/vantrel_parser.h"
#include "features/management/domain/use_cases/get_editing_program_id_usecase.h"
#include "features/management/domain/use_cases/get_uuid_usecase.h"
#include "features/management/domain/use_cases/normalize_file_system_entity_usecase.h"

namespace vantrel {

namespace {

using bundle_format::quoted;
using bundle_format::textOf;

// Builds "CATEGORY/NAME", e.g. "Tools/Editor". It is used both to match selections and as the
// shown name in error texts.
QString programLabel(const QString& category, const QString& name) {
    return category + QLatin1Char('/') + name;
}

}  // namespace

// cleanPath comes first. canonicalFilePath returns empty for a folder that does not exist, and
// then the cleaned path is kept. A canonical working folder lets the collector compare it directly
// with canonical file paths, even when the folder is reached through a link.
BundleExporter::BundleExporter(const QString& folder) : m_folder(QDir::cleanPath(folder)) {
    const QString canonical = QFileInfo(m_folder).canonicalFilePath();
    if (!canonical.isEmpty()) m_folder = canonical;
}

BundleSnapshot BundleExporter::snapshot(MainDatabase& database,
                                        const BundleSelection& selection) const {
    const auto all = readAllCatalogueRows(database.native());
    const TableInfo& categories = Categories::info();
    const TableInfo& programs = Programs::info();
    const auto& categoryRows = all.value(categories.name());
    const auto& programRows = all.value(programs.name());

    // Also serves as the set of existing category ids: a program whose fk_category_id is not a key
    // is skipped everywhere below.
    QHash<QString, QString> categoryNames;  // id -> name
    for (const SqlRow& row : categoryRows) {
        categoryNames.insert(textOf(categories, row, QStringLiteral("id")),
                             textOf(categories, row, QStringLiteral("category_name")));
    }
    QSet<QString> chosenCategories;
    QSet<QString> chosenPrograms;
    QStringList unmatched;
    // With nothing named, or with all set, every category is chosen. Ids from programIds are taken
    // unchecked; an id with no program row drops out later, because only rows from programRows are
    // copied.
    const bool everything =
        selection.all || (selection.categories.isEmpty() && selection.programs.isEmpty() &&
                          selection.programIds.isEmpty());
    for (const QString& id : selection.programIds) chosenPrograms.insert(id);
    if (everything) {
        for (auto it = categoryNames.cbegin(); it != categoryNames.cend(); ++it) {
            chosenCategories.insert(it.key());
        }
    }
    // Matches names exactly. Two categories with the same name are both chosen.
    for (const QString& name : selection.categories) {
        bool found = false;
        for (auto it = categoryNames.cbegin(); it != categoryNames.cend(); ++it) {
            if (it.value() != name) continue;
            found = true;
            chosenCategories.insert(it.key());
        }
        if (!found) unmatched.append(QStringLiteral("category \"%1\"").arg(name));
    }
    QStringList ambiguous;
    // Matches either the bare name or the full label. If "Editor" sits in both "Tools" and
    // "Office", then "Editor" gives two candidates and is ambiguous, while "Tools/Editor" gives
    // one.
    for (const QString& wanted : selection.programs) {
        // "CATEGORY/NAME" at any of its slashes (either side may hold one), or a bare NAME.
        QStringList candidates;
        QStringList candidateIds;
        for (const SqlRow& row : programRows) {
            const QString id = textOf(programs, row, QStringLiteral("id"));
            const QString categoryId = textOf(programs, row, QStringLiteral("fk_category_id"));
            if (!categoryNames.contains(categoryId)) continue;
            const QString name = textOf(programs, row, QStringLiteral("name"));
            const QString label = programLabel(categoryNames.value(categoryId), name);
            if (name == wanted || label == wanted) {
                candidates.append(label);
                candidateIds.append(id);
            }
        }
        if (candidateIds.isEmpty()) {
            unmatched.append(QStringLiteral("program \"%1\"").arg(wanted));
        } else if (candidateIds.size() > 1) {
            ambiguous.append(QStringLiteral("program \"%1\" is ambiguous: %2 (name it as "
                                            "CATEGORY/NAME)")
                                 .arg(wanted, QLatin1Char('"') +
                                                  candidates.join(QStringLiteral("\", \"")) +
                                                  QLatin1Char('"')));
        } else {
            chosenPrograms.insert(candidateIds.first());
        }
    }
    // Problems are gathered before throwing, so one error lists every ambiguous name first and
    // then "not in the catalogue: ...", all joined by "; ".
    if (!unmatched.isEmpty() || !ambiguous.isEmpty()) {
        QStringList problems = ambiguous;
        if (!unmatched.isEmpty()) {
            problems.append(QStringLiteral("not in the catalogue: ") +
                            unmatched.join(QStringLiteral(", ")));
        }
        throw BundleSelectionError(problems.join(QStringLiteral("; ")));
    }

    BundleSnapshot snapshot;
    auto& tables = snapshot.catalogue.tables;
    // Programs of a chosen category, and the categories of chosen programs.
    const QSet<QString> namedCategories = chosenCategories;
    for (const SqlRow& row : programRows) {
        const QString categoryId = textOf(programs, row, QStringLiteral("fk_category_id"));
        if (!categoryNames.contains(categoryId)) continue;  // shown nowhere, carried nowhere
        const QString id = textOf(programs, row, QStringLiteral("id"));
        if (namedCategories.contains(categoryId)) chosenPrograms.insert(id);
        if (chosenPrograms.contains(id)) chosenCategories.insert(categoryId);
    }
    // Rows are copied in the order the database returned them.
    for (const SqlRow& row : categoryRows) {
        if (chosenCategories.contains(textOf(categories, row, QStringLiteral("id")))) {
            tables[categories.name()].append(row);
        }
    }
    // program id -> "CATEGORY/NAME", used later in write's error texts about scripts.
    QHash<QString, QString> programShownNames;
    for (const SqlRow& row : programRows) {
        const QString id = textOf(programs, row, QStringLiteral("id"));
        if (!chosenPrograms.contains(id)) continue;
        tables[programs.name()].append(row);
        programShownNames.insert(
            id, programLabel(
                    categoryNames.value(textOf(programs, row, QStringLiteral("fk_category_id"))),
                    textOf(programs, row, QStringLiteral("name"))));
    }
    // Only the scripts of chosen programs are kept. scriptPaths and scriptPrograms share the
    // script row id as key.
    const TableInfo& scripts = ScriptFiles::info();
    for (const SqlRow& row : all.value(scripts.name())) {
        const QString program = textOf(scripts, row, QStringLiteral("fk_program"));
        if (!chosenPrograms.contains(program)) continue;
        tables[scripts.name()].append(row);
        const QString id = textOf(scripts, row, QStringLiteral("id"));
        snapshot.scriptPaths.insert(id, textOf(scripts, row, QStringLiteral("path")));
        snapshot.scriptPrograms.insert(id, programShownNames.value(program));
    }
    // Command rows are tied to programs through fk_program_id. commandCount sums the kept rows
    // over every command table.
    for (const TableInfo* table : MainDatabase::tables()) {
        if (!commandTableNames().contains(table->name())) continue;
        auto& rows = tables[table->name()];
        for (const SqlRow& row : all.value(table->name())) {
            if (chosenPrograms.contains(textOf(*table, row, QStringLiteral("fk_program_id")))) {
                rows.append(row);
                ++snapshot.commandCount;
            }
        }
    }
    // operator[] adds an empty list for each database table not yet present, so the catalogue
    // names every table even when none of its rows were chosen.
    for (const TableInfo* table : MainDatabase::tables()) tables[table->name()];
    // Counted after filtering, so the counts reflect what the bundle holds.
    snapshot.categoryCount = int(tables.value(categories.name()).size());
    snapshot.programCount = int(tables.value(programs.name()).size());
    return snapshot;
}

BundleExportResult BundleExporter::write(const BundleSnapshot& snapshot, bool withFiles,
                                         const QString& outPath) const {
    BundleFileCollector collector(m_folder);
    // A copy of the catalogue, so the script name mapping can be filled in without touching the
    // const snapshot.
    bundle_format::CatalogueDocument catalogue = snapshot.catalogue;
    // Each script row id is mapped to the bundle-relative name that addScript returns. A missing
    // script, or one outside the working folder, throws a BundleError here, before anything is
    // written.
    for (auto it = snapshot.scriptPaths.cbegin(); it != snapshot.scriptPaths.cend(); ++it) {
        catalogue.scripts.insert(
            it.key(), collector.addScript(it.value(), snapshot.scriptPrograms.value(it.key())));
    }
    // Only executable_file of execute commands and source_file of copy and move commands name
    // files to carry; destination paths are never collected.
    if (withFiles) {
        const auto& tables = snapshot.catalogue.tables;
        const TableInfo& execute = CommandsExecuteTable::info();
        for (const SqlRow& row : tables.value(execute.name())) {
            collector.addNamed(textOf(execute, row, QStringLiteral("executable_file")));
        }
        for (const TableInfo* table : {&CommandsCopy::info(), &CommandsMove::info()}) {
            for (const SqlRow& row : tables.value(table->name())) {
                collector.addNamed(textOf(*table, row, QStringLiteral("source_file")));
            }
        }
        // A script's commands name files as stored commands do.
        const auto parser =
            VantrelParser::standard(std::make_shared<GetEditingProgramIdUsecase>(
                                        std::nullopt, std::make_shared<GetUuidUsecase>()),
                                    std::make_shared<NormalizeFileSystemEntityUsecase>(),
                                    std::make_shared<NormalizePathUsecase>(
                                        QDir::toNativeSeparators(m_folder + QLatin1Char('/'))));
        // Each script is parsed from its absolute path with a parser whose path normaliser is
        // anchored at the working folder plus a separator. If parsing fails, the files the script
        // names cannot be known, so the export stops with a BundleError naming the script and its
        // program.
        for (auto it = snapshot.scriptPaths.cbegin(); it != snapshot.scriptPaths.cend(); ++it) {
            const QString absolute = bundle_paths::absoluteIn(m_folder, it.value());
            QList<BaseCommand> commands;
            try {
                commands = parser.parseScriptFile(absolute);
            } catch (const std::exception& e) {
                throw BundleError(QStringLiteral("the script %1 of the program %2 does not "
                                                 "parse, so the files it names are unknown: %3")
                                      .arg(quoted(it.value()),
                                           quoted(snapshot.scriptPrograms.value(it.key())),
                                           QString::fromUtf8(e.what())));
            }
            // Only execute, copy and move commands add files; any other command is ignored.
            for (const BaseCommand& command : commands) {
                if (const auto* exec = command.as<CommandExecute>()) {
                    collector.addNamed(exec->executableFile().path());
                } else if (const auto* copy = command.as<CommandCopy>()) {
                    collector.addNamed(copy->sourceFile().path());
                } else if (const auto* move = command.as<CommandMove>()) {
                    collector.addNamed(move->sourceFile().path());
                }
            }
        }
    }

    // Serialised once, so the size in the manifest equals the bytes written for catalogue.json.
    const QByteArray catalogueJson = catalogue.toJson();
    bundle_format::Manifest manifest;
    manifest.vantrelVersion = vantrelVersion();
    // Maps each archive entry name to its byte count: the catalogue under kCatalogueName, and each
    // file under kFilesFolder plus its relative name.
    manifest.sizes.insert(bundle_format::kCatalogueName, catalogueJson.size());
    for (auto it = collector.sizes.cbegin(); it != collector.sizes.cend(); ++it) {
        manifest.sizes.insert(bundle_format::kFilesFolder + it.key(), it.value());
    }
    // Sorted so the manifest and the archive list folders in a stable order. The trailing '/'
    // matches the names that addDirectory writes.
    QStringList folders(collector.folders.cbegin(), collector.folders.cend());
    folders.sort();
    for (const QString& folder : folders) {
        manifest.folders.append(bundle_format::kFilesFolder + folder + QLatin1Char('/'));
    }

    // QSaveFile writes to a temporary file and replaces outPath only on commit. If anything throws
    // before commit, the temporary file is discarded and any existing outPath is left unchanged.
    QSaveFile out(outPath);
    if (!out.open(QIODevice::WriteOnly)) {
        throw std::runtime_error(
            QStringLiteral("cannot write %1: %2").arg(outPath, out.errorString()).toStdString());
    }
    {
        // The writer is scoped in its own block so its handle is freed before commit. finish must
        // run inside that block to write the end of the zip. Entries go in this order: manifest,
        // catalogue, folders, files.
        BundleArchiveWriter writer(out);
        writer.addBytes(bundle_format::kManifestName, manifest.toJson());
        writer.addBytes(bundle_format::kCatalogueName, catalogueJson);
        for (const QString& folder : manifest.folders) writer.addDirectory(folder);
        // Uses the size recorded at collection time. A file that has changed since then makes
        // addFile throw, and nothing is committed.
        for (auto it = collector.files.cbegin(); it != collector.files.cend(); ++it) {
            writer.addFile(bundle_format::kFilesFolder + it.key(), it.value(),
                           collector.sizes.value(it.key()));
        }
        writer.finish();
    }
    if (!out.commit()) {
        throw std::runtime_error(
            QStringLiteral("cannot write %1: %2").arg(outPath, out.errorString()).toStdString());
    }
    BundleExportResult result;
    result.categories = snapshot.categoryCount;
    result.programs = snapshot.programCount;
    result.commands = snapshot.commandCount;
    // Relative names in the map's sorted order. bundleSize is read from the committed file.
    result.files = collector.files.keys();
    result.folders = folders;
    result.notCarried = collector.notCarried;
    result.bundleSize = QFileInfo(outPath).size();
    return result;
}

}  // namespace vantrel
