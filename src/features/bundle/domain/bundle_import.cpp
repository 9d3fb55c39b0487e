/*
 * Reads a bundle archive and checks it before anything from it is used. BundleImporter::read walks
 * the archive twice. The first pass checks each entry name, refuses repeats and unexpected
 * entries, and takes the manifest. Once manifest and entries are matched both ways, the second
 * pass reads catalogue.json, hashes each carried file and, when asked, streams it into a staging
 * folder inside the working folder. The parsed catalogue is then checked for matching scripts and
 * finally by checkInScratchCatalogue, which writes every row into a throwaway SQLite catalogue and
 * reads it back.
 */
#include "features/bundle/domain/bundle_import.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/data/database/database_error.h"
#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"
#include "features/bundle/domain/bundle_archive.h"
#include "features/bundle/domain/bundle_error.h"
#include "features/bundle/domain/bundle_import_rows.h"
#include "features/bundle/domain/bundle_paths.h"
#include "features/bundle/domain/catalogue_rows.h"

// Reading a bundle: the archive, its entry names and its catalogue's rows checked.

namespace vantrel {

namespace {

using bundle_format::textOf;
using bundle_import::insertRaw;
using bundle_import::kId;

/// Checks the catalogue's rows against the catalogue's own rules (types, checks, foreign keys,
/// the converters' readings) by writing them into a scratch catalogue and reading them back.
void checkInScratchCatalogue(const bundle_format::CatalogueDocument& catalogue) {
    // The temporary folder and the check.sqlite inside it go away when scratch is destroyed at the
    // end of this function, whether the check passes or throws.
    QTemporaryDir scratch;
    if (!scratch.isValid()) throw std::runtime_error("cannot make a scratch folder");
    auto native =
        std::make_shared<NativeDatabase>(scratch.filePath(QStringLiteral("check.sqlite")));
    // Rows are written through insertRaw on the native handle and read back through this
    // MainDatabase's table accessors, all inside one transaction call.
    MainDatabase database(native);
    database.transaction([&] {
        // Tables are filled in MainDatabase::tables() order. Each row is first checked by the
        // table's validate and then inserted, and an exception from either step becomes a
        // BundleError naming the 1-based row and the table.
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
        // Reading each table back through its accessor passes every stored value through the
        // catalogue's conversions, so a value SQLite stored but a conversion rejects is caught
        // here.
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

}  // namespace

// cleanPath drops "." parts and a trailing "/". canonicalFilePath also resolves links but returns
// "" for a folder that does not exist, and then the cleaned path is kept.
BundleImporter::BundleImporter(const QString& folder) : m_folder(QDir::cleanPath(folder)) {
    const QString canonical = QFileInfo(m_folder).canonicalFilePath();
    if (!canonical.isEmpty()) m_folder = canonical;
}

BundleContents BundleImporter::read(const QString& path, bool extract) const {
    // A missing path or a folder is refused before the archive is opened.
    if (!QFileInfo(path).isFile()) {
        throw BundleError(QStringLiteral("no bundle file at %1").arg(path));
    }
    // First the names and the manifest: nothing is extracted before every name is known safe.
    QSet<QString> names;
    QSet<QString> fileEntries;
    std::optional<QByteArray> manifestJson;
    {
        // This reader lives only in this block and is destroyed before the archive is opened again
        // for the second pass.
        BundleArchiveReader reader(path);
        BundleArchiveReader::Entry entry;
        while (reader.next(entry)) {
            // A directory entry may end in one "/", a file entry may not.
            if (!bundle_format::isSafeRelativeName(entry.name, entry.directory)) {
                throw BundleError(
                    QStringLiteral("the entry \"%1\" would be written outside the working folder")
                        .arg(entry.name));
            }
            // A repeated name is refused, so no entry can replace another when extracted, and a
            // second manifest.json cannot replace the first.
            if (names.contains(entry.name)) {
                throw BundleError(
                    QStringLiteral("the entry \"%1\" is there twice").arg(entry.name));
            }
            names.insert(entry.name);
            if (entry.directory) {
                // A folder entry is allowed only below files/, e.g. "files/logs/".
                if (!entry.name.startsWith(bundle_format::kFilesFolder)) {
                    throw BundleError(QStringLiteral("the bundle holds an unexpected folder \"%1\"")
                                          .arg(entry.name));
                }
                continue;
            }
            if (entry.name == bundle_format::kManifestName) {
                // The manifest is read whole, up to kManifestLimit, and is kept out of fileEntries
                // because the manifest does not list itself.
                manifestJson = reader.readAll(bundle_format::kManifestLimit);
            } else if (entry.name != bundle_format::kCatalogueName &&
                       !entry.name.startsWith(bundle_format::kFilesFolder)) {
                throw BundleError(
                    QStringLiteral("the bundle holds an unexpected entry \"%1\"").arg(entry.name));
            } else {
                // fileEntries collects catalogue.json and every files/ entry: the set the manifest
                // must name exactly.
                fileEntries.insert(entry.name);
            }
        }
    }
    if (!manifestJson) {
        throw BundleError(QStringLiteral("the bundle has no %1").arg(bundle_format::kManifestName));
    }
    BundleContents contents;
    // fromJson requires catalogue.json to be listed, and the loop below requires every listed
    // entry to exist, so the second pass always meets catalogue.json.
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

    // With extract false the files are still read in full and hashed, but nothing is written and
    // staging stays null.
    if (extract) {
        // The staging folder gets a random suffix inside the working folder. Being shared, it
        // lives as long as any copy of the returned contents, and QTemporaryDir then removes it
        // with its files.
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
        // Staged files are named 0, 1, 2 … in archive order, so an entry's path never shapes a
        // staging name; file.relative keeps the real path.
        int staged = 0;
        while (reader.next(entry)) {
            if (entry.directory || entry.name == bundle_format::kManifestName) continue;
            // Every entry reaching here was matched against the manifest after the first pass, so
            // value() finds its stated size.
            const qint64 stated = contents.manifest.sizes.value(entry.name);
            qint64 size = 0;
            if (entry.name == bundle_format::kCatalogueName) {
                // The limit is checked against the manifest's stated size before any byte is read.
                // readAll is then handed that size.
                if (stated > bundle_format::kCatalogueLimit) {
                    throw BundleError(QStringLiteral("%1 is too big (%2 bytes)")
                                          .arg(bundle_format::kCatalogueName)
                                          .arg(stated));
                }
                catalogueJson = reader.readAll(stated);
                size = catalogueJson->size();
            } else {
                BundleContents::File file;
                // The files/ prefix is removed: "files/tools/run.sh" gives "tools/run.sh".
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
                // Each chunk the reader hands over is hashed and, when extracting, written before
                // the next one; a short write throws at once.
                size = reader.readData(stated, [&](const char* data, qint64 length) {
                    hash.addData(QByteArrayView(data, length));
                    if (out && out->write(data, length) != length) {
                        throw std::runtime_error(QStringLiteral("cannot write %1: %2")
                                                     .arg(file.staged, out->errorString())
                                                     .toStdString());
                    }
                });
                // QFile buffers writes, so a failure may show only when the buffer is flushed.
                if (out && !out->flush()) {
                    throw std::runtime_error(QStringLiteral("cannot write %1: %2")
                                                 .arg(file.staged, out->errorString())
                                                 .toStdString());
                }
                file.size = size;
                file.sha256 = hash.result();
                contents.files.append(file);
            }
            // Applies to catalogue.json and to files alike: 900 bytes read where the manifest
            // states 1000 fails here.
            if (size != stated) {
                throw BundleError(QStringLiteral("the entry %1 is cut off: %2 bytes where the "
                                                 "manifest states %3")
                                      .arg(entry.name)
                                      .arg(size)
                                      .arg(stated));
            }
        }
    }
    // catalogueJson is always set by now, since the manifest must list catalogue.json and every
    // listed entry was found as a file.
    contents.catalogue = bundle_format::CatalogueDocument::fromJson(*catalogueJson);
    for (const QString& folder : contents.manifest.folders) {
        // Folder names lose the files/ prefix and the trailing "/": "files/logs/old/" becomes
        // "logs/old".
        QString relative = folder.mid(bundle_format::kFilesFolder.size());
        relative.chop(1);
        contents.folders.append(relative);
    }

    // Every script the rows name is carried, and every carried script belongs to a row.
    const TableInfo& scripts = ScriptFiles::info();
    QSet<QString> scriptIds;
    // Rows are matched by id against the catalogue's scripts map, and a failure names the row's
    // path column.
    for (const SqlRow& row : contents.catalogue.tables.value(scripts.name())) {
        const QString id = textOf(scripts, row, kId);
        scriptIds.insert(id);
        if (!contents.catalogue.scripts.contains(id)) {
            throw BundleError(QStringLiteral("%1 names the script %2 without carrying it")
                                  .arg(bundle_format::kCatalogueName,
                                       textOf(scripts, row, QStringLiteral("path"))));
        }
    }
    // Each carried script must also be a file entry below files/: id "7" with "tools/run.sh" needs
    // the manifest entry "files/tools/run.sh".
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
    // The scratch-catalogue check runs only after every structural check has passed.
    checkInScratchCatalogue(contents.catalogue);
    return contents;
}

}  // namespace vantrel
