#include "features/bundle/domain/bundle_import.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>
#include <filesystem>
#include <system_error>

#include "core/data/database/database_error.h"
#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"
#include "features/bundle/domain/bundle_archive.h"
#include "features/bundle/domain/bundle_error.h"
#include "features/bundle/domain/bundle_paths.h"
#include "features/bundle/domain/catalogue_rows.h"

namespace vantrel {

namespace {

using bundle_format::column;
using bundle_format::textOf;
using Item = BundleImportItem;

const QString kId = QStringLiteral("id");

std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QByteArray sha256Of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

QString ownerColumn(const TableInfo& table) {
    if (table.name() == ScriptFiles::info().name()) return QStringLiteral("fk_program");
    return QStringLiteral("fk_program_id");
}

void insertRaw(NativeDatabase& native, const TableInfo& table, const SqlRow& row) {
    auto statement = native.prepare(table.insertSql());
    statement.bindAll(row);
    statement.run();
}

/// Checks the catalogue's rows against the catalogue's own rules (types, checks, foreign keys,
/// the converters' readings) by writing them into a scratch catalogue and reading them back.
void checkInScratchCatalogue(const bundle_format::CatalogueDocument& catalogue) {
    QTemporaryDir scratch;
    if (!scratch.isValid()) throw std::runtime_error("cannot make a scratch folder");
    auto native =
        std::make_shared<NativeDatabase>(scratch.filePath(QStringLiteral("check.sqlite")));
    MainDatabase database(native);
    database.transaction([&] {
        for (const TableInfo* table : MainDatabase::tables()) {
            const auto& rows = catalogue.tables.value(table->name());
            for (qsizetype i = 0; i < rows.size(); ++i) {
                try {
                    table->validate(rows.at(i));
                    insertRaw(*native, *table, rows.at(i));
                } catch (const std::exception& e) {
                    throw BundleError(QStringLiteral("%1: row %2 of %3 does not fit the "
                                                     "catalogue: %4")
                                          .arg(bundle_format::kCatalogueName)
                                          .arg(i + 1)
                                          .arg(table->name(), QString::fromUtf8(e.what())));
                }
            }
        }
        try {
            (void)database.select(database.categories());
            (void)database.select(database.programs());
            (void)database.select(database.scriptFiles());
            (void)database.select(database.commandsExecuteTable());
            (void)database.select(database.commandsCopy());
            (void)database.select(database.commandsDelete());
            (void)database.select(database.commandsMove());
            (void)database.select(database.commandsMakeDir());
        } catch (const std::exception& e) {
            throw BundleError(QStringLiteral("%1 holds a value the catalogue cannot read: %2")
                                  .arg(bundle_format::kCatalogueName, QString::fromUtf8(e.what())));
        }
    });
}

QString describe(Item::Outcome outcome) {
    switch (outcome) {
        case Item::Outcome::added:
            return QStringLiteral("added");
        case Item::Outcome::matched:
            return QStringLiteral("matched");
        case Item::Outcome::replaced:
            return QStringLiteral("replaced");
        case Item::Outcome::skipped:
            return QStringLiteral("skipped");
        case Item::Outcome::unchanged:
            return QStringLiteral("unchanged");
    }
    return {};
}

QString describe(Item::Kind kind) {
    switch (kind) {
        case Item::Kind::category:
            return QStringLiteral("category");
        case Item::Kind::program:
            return QStringLiteral("program");
        case Item::Kind::file:
            return QStringLiteral("file");
        case Item::Kind::folder:
            return QStringLiteral("folder");
    }
    return {};
}

}  // namespace

// ---- report --------------------------------------------------------------------------------

int BundleImportReport::count(Item::Kind kind, Item::Outcome outcome) const {
    int n = 0;
    for (const Item& item : items) n += item.kind == kind && item.outcome == outcome ? 1 : 0;
    return n;
}

QList<Item> BundleImportReport::conflicts() const {
    QList<Item> result;
    for (const Item& item : items) {
        if (item.isConflict()) result.append(item);
    }
    return result;
}

QByteArray BundleImportReport::toText() const {
    QByteArray text;
    const QString would = dryRun ? QStringLiteral("would be ") : QString();
    for (const Item& item : items) {
        if (item.kind == Item::Kind::folder && item.outcome == Item::Outcome::unchanged) continue;
        QString line = QStringLiteral("%1 %2%3: %4")
                           .arg(describe(item.kind), would, describe(item.outcome), item.name);
        if (!item.reason.isEmpty()) line += QStringLiteral(" (") + item.reason + QLatin1Char(')');
        text += line.toUtf8() + '\n';
    }
    for (const QString& problem : notPlaced) {
        text += QStringLiteral("file not put in place: %1").arg(problem).toUtf8() + '\n';
    }
    using K = Item::Kind;
    using O = Item::Outcome;
    text +=
        QStringLiteral(
            "%1: categories %2 added, %3 matched; programs %4 added, %5 replaced, "
            "%6 skipped; files %7 added, %8 replaced, %9 skipped, %10 unchanged; "
            "%11 conflicts")
            .arg(dryRun ? QStringLiteral("Dry run, nothing written") : QStringLiteral("Imported"))
            .arg(count(K::category, O::added))
            .arg(count(K::category, O::matched))
            .arg(count(K::program, O::added))
            .arg(count(K::program, O::replaced))
            .arg(count(K::program, O::skipped))
            .arg(count(K::file, O::added))
            .arg(count(K::file, O::replaced))
            .arg(count(K::file, O::skipped))
            .arg(count(K::file, O::unchanged))
            .arg(conflicts().size())
            .toUtf8() +
        '\n';
    return text;
}

QByteArray BundleImportReport::toJson() const {
    const auto toObject = [](const Item& item) {
        QJsonObject object{{QStringLiteral("kind"), describe(item.kind)},
                           {QStringLiteral("name"), item.name},
                           {QStringLiteral("outcome"), describe(item.outcome)}};
        if (!item.reason.isEmpty()) object.insert(QStringLiteral("reason"), item.reason);
        if (!item.id.isEmpty()) object.insert(QStringLiteral("id"), item.id);
        if (!item.bundleId.isEmpty()) object.insert(QStringLiteral("bundleId"), item.bundleId);
        return object;
    };
    QJsonArray all;
    QJsonArray conflicting;
    for (const Item& item : items) {
        all.append(toObject(item));
        if (item.isConflict()) conflicting.append(toObject(item));
    }
    QJsonObject summary;
    for (const auto kind : {Item::Kind::category, Item::Kind::program, Item::Kind::file}) {
        QJsonObject counts;
        for (const auto outcome :
             {Item::Outcome::added, Item::Outcome::matched, Item::Outcome::replaced,
              Item::Outcome::skipped, Item::Outcome::unchanged}) {
            counts.insert(describe(outcome), count(kind, outcome));
        }
        summary.insert(describe(kind) + QLatin1Char('s'), counts);
    }
    QJsonObject root{{QStringLiteral("dryRun"), dryRun},
                     {QStringLiteral("replace"), replace},
                     {QStringLiteral("items"), all},
                     {QStringLiteral("conflicts"), conflicting},
                     {QStringLiteral("summary"), summary},
                     {QStringLiteral("notPlaced"), QJsonArray::fromStringList(notPlaced)}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact) + '\n';
}

// ---- reading -------------------------------------------------------------------------------

BundleImporter::BundleImporter(QString folder) : m_folder(QDir::cleanPath(std::move(folder))) {
    const QString canonical = QFileInfo(m_folder).canonicalFilePath();
    if (!canonical.isEmpty()) m_folder = canonical;
}

BundleContents BundleImporter::read(const QString& path, bool extract) const {
    if (!QFileInfo(path).isFile()) {
        throw BundleError(QStringLiteral("no bundle file at %1").arg(path));
    }
    // First the names and the manifest: nothing is extracted before every name is known safe.
    QSet<QString> names;
    QSet<QString> fileEntries;
    std::optional<QByteArray> manifestJson;
    {
        BundleArchiveReader reader(path);
        BundleArchiveReader::Entry entry;
        while (reader.next(entry)) {
            if (!bundle_format::isSafeRelativeName(entry.name, entry.directory)) {
                throw BundleError(
                    QStringLiteral("the entry \"%1\" would be written outside the working folder")
                        .arg(entry.name));
            }
            if (names.contains(entry.name)) {
                throw BundleError(
                    QStringLiteral("the entry \"%1\" is there twice").arg(entry.name));
            }
            names.insert(entry.name);
            if (entry.directory) {
                if (!entry.name.startsWith(bundle_format::kFilesFolder)) {
                    throw BundleError(QStringLiteral("the bundle holds an unexpected folder \"%1\"")
                                          .arg(entry.name));
                }
                continue;
            }
            if (entry.name == bundle_format::kManifestName) {
                manifestJson = reader.readAll(bundle_format::kManifestLimit);
            } else if (entry.name != bundle_format::kCatalogueName &&
                       !entry.name.startsWith(bundle_format::kFilesFolder)) {
                throw BundleError(
                    QStringLiteral("the bundle holds an unexpected entry \"%1\"").arg(entry.name));
            } else {
                fileEntries.insert(entry.name);
            }
        }
    }
    if (!manifestJson) {
        throw BundleError(QStringLiteral("the bundle has no %1").arg(bundle_format::kManifestName));
    }
    BundleContents contents;
    contents.manifest = bundle_format::Manifest::fromJson(*manifestJson);
    for (auto it = contents.manifest.sizes.cbegin(); it != contents.manifest.sizes.cend(); ++it) {
        if (!fileEntries.contains(it.key())) {
            throw BundleError(
                QStringLiteral("the bundle lacks %1, which its manifest lists").arg(it.key()));
        }
    }
    for (const QString& name : fileEntries) {
        if (!contents.manifest.sizes.contains(name)) {
            throw BundleError(
                QStringLiteral("the entry \"%1\" is not in the bundle's manifest").arg(name));
        }
    }

    if (extract) {
        contents.staging =
            std::make_shared<QTemporaryDir>(m_folder + QStringLiteral("/.vantrel-import-XXXXXX"));
        if (!contents.staging->isValid()) {
            throw std::runtime_error(QStringLiteral("cannot make a staging folder in %1: %2")
                                         .arg(m_folder, contents.staging->errorString())
                                         .toStdString());
        }
    }
    std::optional<QByteArray> catalogueJson;
    {
        BundleArchiveReader reader(path);
        BundleArchiveReader::Entry entry;
        int staged = 0;
        while (reader.next(entry)) {
            if (entry.directory || entry.name == bundle_format::kManifestName) continue;
            const qint64 stated = contents.manifest.sizes.value(entry.name);
            qint64 size = 0;
            if (entry.name == bundle_format::kCatalogueName) {
                if (stated > bundle_format::kCatalogueLimit) {
                    throw BundleError(QStringLiteral("%1 is too big (%2 bytes)")
                                          .arg(bundle_format::kCatalogueName)
                                          .arg(stated));
                }
                catalogueJson = reader.readAll(stated);
                size = catalogueJson->size();
            } else {
                BundleContents::File file;
                file.relative = entry.name.mid(bundle_format::kFilesFolder.size());
                QCryptographicHash hash(QCryptographicHash::Sha256);
                std::unique_ptr<QFile> out;
                if (extract) {
                    file.staged = contents.staging->filePath(QString::number(staged++));
                    out = std::make_unique<QFile>(file.staged);
                    if (!out->open(QIODevice::WriteOnly)) {
                        throw std::runtime_error(QStringLiteral("cannot write %1: %2")
                                                     .arg(file.staged, out->errorString())
                                                     .toStdString());
                    }
                }
                size = reader.readData(stated, [&](const char* data, qint64 length) {
                    hash.addData(QByteArrayView(data, length));
                    if (out && out->write(data, length) != length) {
                        throw std::runtime_error(QStringLiteral("cannot write %1: %2")
                                                     .arg(file.staged, out->errorString())
                                                     .toStdString());
                    }
                });
                if (out && !out->flush()) {
                    throw std::runtime_error(QStringLiteral("cannot write %1: %2")
                                                 .arg(file.staged, out->errorString())
                                                 .toStdString());
                }
                file.size = size;
                file.sha256 = hash.result();
                contents.files.append(file);
            }
            if (size != stated) {
                throw BundleError(QStringLiteral("the entry %1 is cut off: %2 bytes where the "
                                                 "manifest states %3")
                                      .arg(entry.name)
                                      .arg(size)
                                      .arg(stated));
            }
        }
    }
    contents.catalogue = bundle_format::CatalogueDocument::fromJson(*catalogueJson);
    for (const QString& folder : contents.manifest.folders) {
        QString relative = folder.mid(bundle_format::kFilesFolder.size());
        relative.chop(1);
        contents.folders.append(relative);
    }

    // Every script the rows name is carried, and every carried script belongs to a row.
    const TableInfo& scripts = ScriptFiles::info();
    QSet<QString> scriptIds;
    for (const SqlRow& row : contents.catalogue.tables.value(scripts.name())) {
        const QString id = textOf(scripts, row, kId);
        scriptIds.insert(id);
        if (!contents.catalogue.scripts.contains(id)) {
            throw BundleError(QStringLiteral("%1 names the script %2 without carrying it")
                                  .arg(bundle_format::kCatalogueName,
                                       textOf(scripts, row, QStringLiteral("path"))));
        }
    }
    for (auto it = contents.catalogue.scripts.cbegin(); it != contents.catalogue.scripts.cend();
         ++it) {
        if (!scriptIds.contains(it.key())) {
            throw BundleError(QStringLiteral("%1 names a script for a row it does not hold")
                                  .arg(bundle_format::kCatalogueName));
        }
        if (!contents.manifest.sizes.contains(bundle_format::kFilesFolder + it.value())) {
            throw BundleError(QStringLiteral("%1 names the file %2, which is not in the bundle")
                                  .arg(bundle_format::kCatalogueName, it.value()));
        }
    }
    checkInScratchCatalogue(contents.catalogue);
    return contents;
}

// ---- planning ------------------------------------------------------------------------------

BundleImportPlan BundleImporter::plan(MainDatabase* database, const BundleContents& contents,
                                      bool replace) const {
    BundleImportPlan plan;
    plan.report.replace = replace;
    QMap<QString, bundle_format::TableRows> existing;
    if (database) existing = readAllCatalogueRows(database->native());

    QHash<QString, QSet<QString>> usedIds;
    for (const TableInfo* table : MainDatabase::tables()) {
        for (const SqlRow& row : existing.value(table->name())) {
            usedIds[table->name()].insert(textOf(*table, row, kId));
        }
    }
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
        if (!existingCategoryByName.contains(name)) {
            existingCategoryByName.insert(name, textOf(categories, row, kId));
        }
    }
    QHash<QString, QString> categoryMap;  // bundle id -> catalogue id
    for (SqlRow row : contents.catalogue.tables.value(categories.name())) {
        const QString bundleId = textOf(categories, row, kId);
        const QString name = textOf(categories, row, QStringLiteral("category_name"));
        Item item{Item::Kind::category, Item::Outcome::added, name, {}, bundleId, {}};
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

    QHash<QString, QString> existingProgramByKey;  // category id + "\n" + name -> id
    for (const SqlRow& row : existing.value(programs.name())) {
        const QString key = textOf(programs, row, QStringLiteral("fk_category_id")) +
                            QLatin1Char('\n') + textOf(programs, row, QStringLiteral("name"));
        if (!existingProgramByKey.contains(key)) {
            existingProgramByKey.insert(key, textOf(programs, row, kId));
        }
    }
    QHash<QString, QString> programMap;  // bundle id -> catalogue id, for programs written
    for (SqlRow row : contents.catalogue.tables.value(programs.name())) {
        const QString bundleId = textOf(programs, row, kId);
        const QString bundleCategory = textOf(programs, row, QStringLiteral("fk_category_id"));
        const QString categoryId = categoryMap.value(bundleCategory);
        const QString name = textOf(programs, row, QStringLiteral("name"));
        Item item{Item::Kind::program,
                  Item::Outcome::added,
                  categoryNameOf.value(bundleCategory) + QLatin1Char('/') + name,
                  {},
                  bundleId,
                  {}};
        column(programs, row, QStringLiteral("fk_category_id")) = categoryId;
        const QString key = categoryId + QLatin1Char('\n') + name;
        if (existingProgramByKey.contains(key)) {
            const QString target = existingProgramByKey.value(key);
            item.id = target;
            if (plan.replacedProgramIds.contains(target)) {
                item.outcome = Item::Outcome::skipped;
                item.reason =
                    QStringLiteral("the bundle holds it twice; the first one replaced it");
            } else if (replace) {
                item.outcome = Item::Outcome::replaced;
                item.reason = QStringLiteral("it was in the catalogue already");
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
            if (!programMap.contains(owner)) continue;
            column(*table, row, ownerColumn(*table)) = programMap.value(owner);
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
        const QString ancestorCanonical = QFileInfo(ancestor).canonicalFilePath();
        if (ancestorCanonical.isEmpty() || !bundle_paths::isInside(m_folder, ancestorCanonical)) {
            throw BundleError(QStringLiteral("the file %1 would be written outside the working "
                                             "folder, through %2")
                                  .arg(file.relative, QDir::toNativeSeparators(ancestor)));
        }
        const QFileInfo info(target);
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
            if (info.exists() && info.size() == file.size && sha256Of(target) == file.sha256) {
                item.outcome = Item::Outcome::unchanged;
            } else if (replace) {
                item.outcome = Item::Outcome::replaced;
                item.reason = QStringLiteral("a file with other content was there");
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

// ---- writing -------------------------------------------------------------------------------

void BundleImporter::writeCatalogue(MainDatabase& database, const BundleImportPlan& plan) const {
    NativeDatabase& native = database.native();
    database.transaction([&] {
        const TableInfo& programs = Programs::info();
        for (const QString& id : plan.replacedProgramIds) {
            const Where owned = Where::equals(QStringLiteral("fk_program_id"), id);
            database.deleteWhere(database.commandsExecuteTable(), owned);
            database.deleteWhere(database.commandsCopy(), owned);
            database.deleteWhere(database.commandsDelete(), owned);
            database.deleteWhere(database.commandsMove(), owned);
            database.deleteWhere(database.commandsMakeDir(), owned);
            database.deleteWhere(database.scriptFiles(),
                                 Where::equals(QStringLiteral("fk_program"), id));
        }
        for (const SqlRow& row : plan.programUpdates) {
            const Where where = Where::equals(kId, column(programs, row, kId));
            auto statement = native.prepare(programs.updateSql() + where.clause());
            statement.bindAll(row);
            statement.bindAll(where.arguments(), int(row.size()) + 1);
            statement.run();
        }
        QStringList written;
        for (const TableInfo* table : MainDatabase::tables()) {
            for (const SqlRow& row : plan.inserts.value(table->name())) {
                insertRaw(native, *table, row);
                if (table == &programs) written.append(textOf(programs, row, kId));
            }
        }
        // Every program written is read back through the catalogue's own types (a value it
        // cannot read undoes the whole import) and rewritten through them, which tells the
        // watching screens.
        written += plan.replacedProgramIds;
        if (!written.isEmpty()) {
            for (const Program& program :
                 database.select(database.programs(), Where::isIn(kId, written))) {
                database.update(database.programs(), program, Where::equals(kId, program.id()));
                (void)database.selectCommandsOfProgram(program.id());
            }
            (void)database.select(database.scriptFiles(),
                                  Where::isIn(QStringLiteral("fk_program"), written));
        }
        if (!plan.addedCategoryIds.isEmpty()) {
            for (const Category& category :
                 database.select(database.categories(), Where::isIn(kId, plan.addedCategoryIds))) {
                database.update(database.categories(), category, Where::equals(kId, category.id()));
            }
        }
    });
}

void BundleImporter::placeFiles(BundleImportPlan& plan) const {
    for (const QString& folder : plan.foldersToMake) {
        if (!QDir().mkpath(m_folder + QLatin1Char('/') + folder)) {
            plan.report.notPlaced.append(QStringLiteral("%1: cannot make the folder").arg(folder));
        }
    }
    for (auto it = plan.placements.cbegin(); it != plan.placements.cend(); ++it) {
        const QString target = m_folder + QLatin1Char('/') + it.key();
        if (!QDir().mkpath(QFileInfo(target).path())) {
            plan.report.notPlaced.append(
                QStringLiteral("%1: cannot make its folder").arg(it.key()));
            continue;
        }
        std::error_code error;
        std::filesystem::rename(fsPath(it.value()), fsPath(target), error);
        if (error) {
            plan.report.notPlaced.append(
                QStringLiteral("%1: %2").arg(it.key(), QString::fromLocal8Bit(error.message())));
        }
    }
}

}  // namespace vantrel
