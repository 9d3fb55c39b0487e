/*
 * Works out, without writing anything, what importing a read bundle would do to the catalogue of
 * the working folder. The catalogue's rows are read once; each bundle category is matched by name
 * or given a free id, and each program is matched by its final category id plus its name, then
 * replaced, skipped or added. Commands and scripts follow only programs that will be written,
 * re-pointed at their final owner ids. Files and folders are then checked against the disk. The
 * plan feeds writeCatalogue and placeFiles, and its report lists categories, then programs, then
 * files, then folders.
 */
#include "features/bundle/domain/bundle_import.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "core/data/database/database_error.h"
#include "core/data/database/main_database.h"
#include "features/bundle/domain/bundle_error.h"
#include "features/bundle/domain/bundle_import_rows.h"
#include "features/bundle/domain/bundle_paths.h"
#include "features/bundle/domain/catalogue_rows.h"

// Planning an import: what each bundle row and file does to the catalogue.

namespace vantrel {

namespace {

using bundle_format::column;
using bundle_format::textOf;
using Item = BundleImportItem;
using bundle_import::kId;

// Hashes the whole content in one pass; a file that cannot be opened gives an empty result.
QByteArray sha256Of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// The script-file table names its owning program in fk_program, while the command tables use
// fk_program_id, the same columns writeCatalogue deletes by.
QString ownerColumn(const TableInfo& table) {
    if (table.name() == ScriptFiles::info().name()) return QStringLiteral("fk_program");
    return QStringLiteral("fk_program_id");
}

}  // namespace

BundleImportPlan BundleImporter::plan(MainDatabase* database, const BundleContents& contents,
                                      bool replace) const {
    BundleImportPlan plan;
    plan.report.replace = replace;
    // With no database, existing stays empty, so every category and program is added and only the
    // disk decides the files.
    QMap<QString, bundle_format::TableRows> existing;
    if (database) existing = readAllCatalogueRows(database->native());

    // Taken ids per table, seeded from the catalogue; every id handed out below is added here too,
    // so two bundle rows never end up with the same id.
    QHash<QString, QSet<QString>> usedIds;
    for (const TableInfo* table : MainDatabase::tables()) {
        for (const SqlRow& row : existing.value(table->name())) {
            usedIds[table->name()].insert(textOf(*table, row, kId));
        }
    }
    // Keeps the bundle's id when it is non-empty and free, otherwise draws UUIDs until one is
    // free. Example: a bundle category "c1" when the catalogue already has "c1" gets a fresh UUID,
    // and its programs follow it through categoryMap.
    const auto idFor = [&](const QString& table, const QString& wanted) {
        QSet<QString>& used = usedIds[table];
        QString id = wanted;
        while (id.isEmpty() || used.contains(id)) {
            id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        }
        used.insert(id);
        return id;
    };

    const TableInfo& categories = Categories::info();
    const TableInfo& programs = Programs::info();
    QHash<QString, QString> existingCategoryByName;
    QHash<QString, QString> categoryNameOf;
    for (const SqlRow& row : existing.value(categories.name())) {
        const QString name = textOf(categories, row, QStringLiteral("category_name"));
        // When the catalogue holds a name twice, the first row read keeps the name.
        if (!existingCategoryByName.contains(name)) {
            existingCategoryByName.insert(name, textOf(categories, row, kId));
        }
    }
    QHash<QString, QString> categoryMap;  // bundle id -> catalogue id
    // The row is taken by value so its id can be rewritten without touching contents.
    for (SqlRow row : contents.catalogue.tables.value(categories.name())) {
        const QString bundleId = textOf(categories, row, kId);
        const QString name = textOf(categories, row, QStringLiteral("category_name"));
        Item item{Item::Kind::category, Item::Outcome::added, name, {}, bundleId, {}};
        // A matched category is not inserted; the bundle's programs in it join the existing
        // category.
        if (existingCategoryByName.contains(name)) {
            item.outcome = Item::Outcome::matched;
            item.id = existingCategoryByName.value(name);
        } else {
            item.id = idFor(categories.name(), bundleId);
            column(categories, row, kId) = item.id;
            plan.inserts[categories.name()].append(row);
            plan.addedCategoryIds.append(item.id);
        }
        categoryMap.insert(bundleId, item.id);
        categoryNameOf.insert(bundleId, name);
        plan.report.items.append(item);
    }

    // First row wins for a duplicate key, as with categories.
    QHash<QString, QString> existingProgramByKey;  // category id + "\n" + name -> id
    for (const SqlRow& row : existing.value(programs.name())) {
        const QString key = textOf(programs, row, QStringLiteral("fk_category_id")) +
                            QLatin1Char('\n') + textOf(programs, row, QStringLiteral("name"));
        if (!existingProgramByKey.contains(key)) {
            existingProgramByKey.insert(key, textOf(programs, row, kId));
        }
    }
    // Holds only programs that will be written (added or replaced), so rows owned by a skipped
    // program find no entry at the commands step.
    QHash<QString, QString> programMap;  // bundle id -> catalogue id, for programs written
    for (SqlRow row : contents.catalogue.tables.value(programs.name())) {
        const QString bundleId = textOf(programs, row, kId);
        const QString bundleCategory = textOf(programs, row, QStringLiteral("fk_category_id"));
        // A category id the bundle does not list maps to an empty id, so the key becomes "\n" plus
        // the name.
        const QString categoryId = categoryMap.value(bundleCategory);
        const QString name = textOf(programs, row, QStringLiteral("name"));
        Item item{Item::Kind::program,
                  Item::Outcome::added,
                  categoryNameOf.value(bundleCategory) + QLatin1Char('/') + name,
                  {},
                  bundleId,
                  {}};
        // Rewritten before the key is built, so matching uses catalogue category ids rather than
        // bundle ones.
        column(programs, row, QStringLiteral("fk_category_id")) = categoryId;
        const QString key = categoryId + QLatin1Char('\n') + name;
        if (existingProgramByKey.contains(key)) {
            const QString target = existingProgramByKey.value(key);
            item.id = target;
            // Only reached with replace, since replacedProgramIds fills only then: a second bundle
            // program with the same key as one already replacing is skipped.
            if (plan.replacedProgramIds.contains(target)) {
                item.outcome = Item::Outcome::skipped;
                item.reason =
                    QStringLiteral("the bundle holds it twice; the first one replaced it");
            } else if (replace) {
                item.outcome = Item::Outcome::replaced;
                item.reason = QStringLiteral("it was in the catalogue already");
                // The replacing row takes the existing id so the update in writeCatalogue targets
                // that row.
                column(programs, row, kId) = target;
                plan.programUpdates.append(row);
                plan.replacedProgramIds.append(target);
                programMap.insert(bundleId, target);
            } else {
                item.outcome = Item::Outcome::skipped;
                item.reason = QStringLiteral(
                    "it is in the catalogue already; replace it to take "
                    "the bundle's");
            }
        } else {
            item.id = idFor(programs.name(), bundleId);
            column(programs, row, kId) = item.id;
            plan.inserts[programs.name()].append(row);
            programMap.insert(bundleId, item.id);
        }
        plan.report.items.append(item);
    }

    // The commands and scripts of a replaced program go: their ids are free again.
    const QSet<QString> replaced(plan.replacedProgramIds.cbegin(), plan.replacedProgramIds.cend());
    // writeCatalogue deletes these rows before inserting, so a bundle command may keep an id equal
    // to one of theirs.
    for (const TableInfo* table : MainDatabase::tables()) {
        if (table == &categories || table == &programs) continue;
        for (const SqlRow& row : existing.value(table->name())) {
            if (replaced.contains(textOf(*table, row, ownerColumn(*table)))) {
                usedIds[table->name()].remove(textOf(*table, row, kId));
            }
        }
    }
    for (const TableInfo* table : MainDatabase::tables()) {
        if (table == &categories || table == &programs) continue;
        for (SqlRow row : contents.catalogue.tables.value(table->name())) {
            const QString owner = textOf(*table, row, ownerColumn(*table));
            // The owner is a bundle program id; one with no entry in programMap was skipped or is
            // not in the bundle, and its row is dropped.
            if (!programMap.contains(owner)) continue;
            column(*table, row, ownerColumn(*table)) = programMap.value(owner);
            // The row's own id goes through idFor like categories and programs, keeping the
            // bundle's id when free.
            column(*table, row, kId) = idFor(table->name(), textOf(*table, row, kId));
            plan.inserts[table->name()].append(row);
        }
    }

    // Files: new ones are added; one with the same content is left; one with other content
    // is a conflict; a folder or a file where a folder is needed is never removed.
    for (const BundleContents::File& file : contents.files) {
        const QString target = m_folder + QLatin1Char('/') + file.relative;
        Item item{Item::Kind::file, Item::Outcome::added, file.relative, {}, {}, {}};
        // The nearest place that exists must be a folder inside the working folder.
        QString ancestor = QFileInfo(target).path();
        while (!QFileInfo::exists(ancestor) && !QFileInfo(ancestor).isSymLink() &&
               ancestor.size() > m_folder.size()) {
            ancestor = QFileInfo(ancestor).path();
        }
        // canonicalFilePath resolves links and is empty for a missing entry, so a dangling link
        // throws here too.
        const QString ancestorCanonical = QFileInfo(ancestor).canonicalFilePath();
        if (ancestorCanonical.isEmpty() || !bundle_paths::isInside(m_folder, ancestorCanonical)) {
            throw BundleError(QStringLiteral("the file %1 would be written outside the working "
                                             "folder, through %2")
                                  .arg(file.relative, QDir::toNativeSeparators(ancestor)));
        }
        const QFileInfo info(target);
        // The first matching case decides; the catalogue file is refused before any disk check.
        if (bundle_format::isCatalogueFile(file.relative)) {
            item.outcome = Item::Outcome::skipped;
            item.reason = QStringLiteral("the catalogue itself is never replaced by a file");
        } else if (!QFileInfo(ancestor).isDir()) {
            item.outcome = Item::Outcome::skipped;
            item.reason = QStringLiteral("%1 is not a folder")
                              .arg(bundle_paths::relativeTo(m_folder, ancestor));
        } else if (info.isDir()) {
            item.outcome = Item::Outcome::skipped;
            item.reason = QStringLiteral("a folder of that name is there");
        } else if (info.exists() && !info.isFile()) {
            item.outcome = Item::Outcome::skipped;
            item.reason = QStringLiteral("something that is not a file is there");
        } else if (info.exists() || info.isSymLink()) {
            // Sizes are compared first, so a file is hashed only when the sizes agree.
            if (info.exists() && info.size() == file.size && sha256Of(target) == file.sha256) {
                item.outcome = Item::Outcome::unchanged;
            } else if (replace) {
                item.outcome = Item::Outcome::replaced;
                item.reason = QStringLiteral("a file with other content was there");
                // A QMap keyed by relative path, so placeFiles moves files in path order rather
                // than bundle order.
                plan.placements.insert(file.relative, file.staged);
            } else {
                item.outcome = Item::Outcome::skipped;
                item.reason = QStringLiteral(
                    "a file with other content is there; replace it to "
                    "take the bundle's");
            }
        } else {
            plan.placements.insert(file.relative, file.staged);
        }
        plan.report.items.append(item);
    }
    for (const QString& folder : contents.folders) {
        const QString target = m_folder + QLatin1Char('/') + folder;
        Item item{Item::Kind::folder, Item::Outcome::added, folder, {}, {}, {}};
        const QFileInfo info(target);
        // A folder already there is unchanged; toText leaves such items out.
        if (info.isDir()) {
            item.outcome = Item::Outcome::unchanged;
        } else if (info.exists() || info.isSymLink()) {
            item.outcome = Item::Outcome::skipped;
            item.reason = QStringLiteral("something that is not a folder is there");
        } else {
            plan.foldersToMake.append(folder);
        }
        plan.report.items.append(item);
    }
    return plan;
}

}  // namespace vantrel
