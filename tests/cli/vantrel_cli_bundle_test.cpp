// vantrel-cli export and import: a catalogue carried to another working folder arrives whole,
// merges by the rules a user expects, and a hostile or damaged bundle writes nothing at all.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "cli/cli_result.h"
#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"

namespace vantrel::test {
namespace {

// The eight catalogue tables in one fixed order. The first three hold categories, programs and
// scripts, so kTables.mid(3) elsewhere picks exactly the five command tables, in the order
// execute, copy, delete, move, make-dir.
const QStringList kTables = {
    QStringLiteral("categories"),    QStringLiteral("programs"),
    QStringLiteral("script_files"),  QStringLiteral("commands_execute_table"),
    QStringLiteral("commands_copy"), QStringLiteral("commands_delete"),
    QStringLiteral("commands_move"), QStringLiteral("commands_make_dir")};

// Runs vantrel-cli with the folder as its working directory and waits up to 60 seconds; a timeout
// or crash fails the expectations, but the test still gets whatever exit code and output were
// read.
Finished runIn(const QString& folder, const QStringList& args) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(VANTREL_CLI_PATH), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Creates the parent folders first, so callers can name nested paths such as install/Editor
// files/deep/er/data.bin; a failed open ends this helper and reports the path.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A missing or unreadable file reads as empty bytes, which tests compare like any other content.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

/// Every row of every table, in stored order, each value with its SQLite type, read with
/// plain SQLite: what the catalogue file holds, whatever Vantrel's own reading makes of it.
QMap<QString, QStringList> dumpCatalogue(const QString& folder) {
    // Each table maps to its rows; a row is its columns joined as name=type:text, where type is
    // SQLite's column type code. For example a text id gives id=3:..., and a null mark gives
    // continues_on_failure=5:NULL. Tests search these strings.
    QMap<QString, QStringList> dump;
    sqlite3* db = nullptr;
    const QByteArray path = (folder + QStringLiteral("/data/vantrel_db.sqlite")).toUtf8();
    // Opened read-only, so dumping never creates or changes the catalogue; sqlite3_close is still
    // called on failure, since sqlite3_open_v2 may hand back a handle even then.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << path.constData();
        return dump;
    }
    for (const QString& table : kTables) {
        sqlite3_stmt* statement = nullptr;
        // Ordering by rowid gives every dump of the same table the same order, so equal catalogues
        // give equal dumps.
        const QByteArray sql =
            QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table).toUtf8();
        // A table missing from the file fails here and leaves the statement null; stepping it then
        // yields no row, and finalizing null does nothing.
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList values;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const int type = sqlite3_column_type(statement, i);
                // The text form is read for every type, since SQLite converts integers to text;
                // for a null value it is a null pointer, hence the explicit NULL text.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                values.append(QStringLiteral("%1=%2:%3")
                                  .arg(QString::fromUtf8(sqlite3_column_name(statement, i)))
                                  .arg(type)
                                  .arg(type == SQLITE_NULL ? QStringLiteral("NULL")
                                                           : QString::fromUtf8(text)));
            }
            // A table with no rows gets no key at all; QMap::value then gives an empty list for
            // it, the same as a table never read.
            dump[table].append(values.join(QStringLiteral(", ")));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return dump;
}

/// Every entry below folder with its kind and, for files, a hash of its bytes.
QStringList listing(const QString& folder) {
    // Hidden and system entries are included, so dot-named staging folders and such show up in the
    // listing.
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = QDir(folder).relativeFilePath(path);
        // Links are checked before isDir, since isDir follows a link to a folder; a link is listed
        // by its target, and the iterator does not descend through it.
        if (info.isSymLink()) {
            entries.append(relative + QStringLiteral(" -> ") + info.symLinkTarget());
        } else if (info.isDir()) {
            entries.append(relative + QLatin1Char('/'));
        } else {
            entries.append(
                relative + QLatin1Char(' ') +
                QString::fromLatin1(
                    QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256).toHex()));
        }
    }
    // Sorting makes the result independent of the directory iteration order, so listings taken
    // before and after an import compare equal when nothing changed.
    entries.sort();
    return entries;
}

/// Writes catalogue rows through the application's own database layer.
class Catalogue {
public:
    // Creates the data folder first, since the catalogue file lives inside it and NativeDatabase
    // is given the full file path.
    explicit Catalogue(const QString& folder) {
        QDir().mkpath(folder + QStringLiteral("/data"));
        m_native =
            std::make_shared<NativeDatabase>(folder + QStringLiteral("/data/vantrel_db.sqlite"));
        m_database = std::make_shared<MainDatabase>(m_native);
    }
    // Rows are written straight through MainDatabase::insert, so tests set every id, index and
    // mark themselves.
    MainDatabase& db() { return *m_database; }

private:
    // A Catalogue keeps the file open until it is destroyed; several tests end one at a closing
    // brace before vantrel-cli runs.
    std::shared_ptr<NativeDatabase> m_native;
    std::shared_ptr<MainDatabase> m_database;
};

// A zip written entry by entry, for bundles no export would write.
struct ZipEntry {
    // The kinds of entry writeZip can produce; a symlink entry carries linkTarget and no data.
    enum class Type { file, folder, symlink };
    QString name;
    QByteArray data;
    Type type = Type::file;
    QString linkTarget;
};

// Builds a zip with libarchive one entry at a time, every entry with permissions 0644, so tests
// can choose names, links and sizes that an export never writes.
void writeZip(const QString& path, const QList<ZipEntry>& entries) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    // Marks entry names as UTF-8, so names with spaces, commas or non-ASCII text read back as
    // written.
    archive_write_set_option(a, "zip", "hdrcharset", "UTF-8");
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const ZipEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.toUtf8().constData());
        switch (e.type) {
            case ZipEntry::Type::file:
                archive_entry_set_filetype(entry, AE_IFREG);
                // The header's size equals the bytes written below; the size cases later lie in
                // the manifest, not in the zip itself.
                archive_entry_set_size(entry, e.data.size());
                break;
            case ZipEntry::Type::folder:
                archive_entry_set_filetype(entry, AE_IFDIR);
                break;
            case ZipEntry::Type::symlink:
                archive_entry_set_filetype(entry, AE_IFLNK);
                archive_entry_set_symlink(entry, e.linkTarget.toUtf8().constData());
                break;
        }
        archive_entry_set_perm(entry, 0644);
        // Warnings are accepted and only worse results stop the helper, with libarchive's message
        // attached.
        ASSERT_GE(archive_write_header(a, entry), ARCHIVE_WARN) << archive_error_string(a);
        // An empty file gets its header with size 0 and no data call.
        if (e.type == ZipEntry::Type::file && !e.data.isEmpty()) {
            archive_write_data(a, e.data.constData(), size_t(e.data.size()));
        }
        archive_entry_free(entry);
    }
    // Closing writes the zip's central directory at the end of the file; the truncated case below
    // relies on cutting that end away.
    archive_write_close(a);
    archive_write_free(a);
}

/// The bytes of the entry `name` of the zip at path; empty when it has none.
QByteArray zipEntry(const QString& path, const QString& name) {
    // Reads the zip in order and stops at the first entry whose name matches exactly; a missing
    // entry, an unreadable file or a file that is not a zip all give empty bytes.
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    QByteArray data;
    // 10240 is the read block size in bytes handed to libarchive.
    if (archive_read_open_filename(a, QFile::encodeName(path).constData(), 10240) == ARCHIVE_OK) {
        archive_entry* entry = nullptr;
        while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
            if (QString::fromUtf8(archive_entry_pathname(entry)) != name) continue;
            char buffer[8192];
            la_ssize_t n = 0;
            while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0) data.append(buffer, n);
            break;
        }
    }
    archive_read_free(a);
    return data;
}

/// A manifest for the given entry sizes.
QByteArray manifest(const QMap<QString, qint64>& sizes, int version = 1) {
    // Each path and its byte size becomes one object of the files array, in key order since QMap
    // iterates by key; for example {{"catalogue.json", 120}} gives one entry with path
    // catalogue.json and size 120. vantrelVersion is always the same fixed text.
    QJsonArray files;
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        files.append(
            QJsonObject{{QStringLiteral("path"), it.key()}, {QStringLiteral("size"), it.value()}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("formatVersion"), version},
                                     {QStringLiteral("vantrelVersion"), QStringLiteral("9.9.9")},
                                     {QStringLiteral("files"), files}})
        .toJson();
}

/// A catalogue.json holding one category.
QByteArray oneCategory() {
    // Every table starts as an empty array, so the document names all eight tables; categories is
    // then replaced by one row whose id several hostile cases reuse as a program's category.
    QJsonObject tables;
    for (const QString& table : kTables) tables.insert(table, QJsonArray());
    tables.insert(
        QStringLiteral("categories"),
        QJsonArray{QJsonObject{
            {QStringLiteral("id"), QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001")},
            {QStringLiteral("category_name"), QStringLiteral("From the bundle")}}});
    // This formatVersion belongs to catalogue.json itself and is separate from the manifest's.
    return QJsonDocument(QJsonObject{{QStringLiteral("formatVersion"), 1},
                                     {QStringLiteral("tables"), tables}})
        .toJson();
}

// Each test gets three fresh temporary folders: the source working folder, the target working
// folder, and a third one for bundles, so a bundle never lies inside either catalogue folder.
class CliBundleTest : public ::testing::Test {
protected:
    QString source() const { return m_source.path(); }
    QString target() const { return m_target.path(); }
    // The bundle's file name holds a space and lies outside both working folders.
    QString bundle() const { return m_bundles.filePath(QStringLiteral("catalogue bundle.zip")); }
    QString inSource(const QString& relative) const {
        return source() + QLatin1Char('/') + relative;
    }
    QString inTarget(const QString& relative) const {
        return target() + QLatin1Char('/') + relative;
    }

    /// A catalogue that uses every column, with names that hold spaces and commas, a nested
    /// folder to carry, a script, and a category without programs.
    void buildSourceCatalogue() {
        // Writes every file the catalogue will name: two in a nested folder, a binary file, an
        // empty folder, a shell script, a file to move, a script and the file that script names.
        writeFile(inSource(QStringLiteral("install/Editor files/readme, first.txt")), "read me\n");
        // The explicit length 10 keeps the leading zero byte, which a plain C string would end at.
        writeFile(inSource(QStringLiteral("install/Editor files/deep/er/data.bin")),
                  QByteArray("\x00\x01\x02 binary", 10));
        QDir().mkpath(inSource(QStringLiteral("install/Editor files/empty folder")));
        writeFile(inSource(QStringLiteral("install/setup tool.sh")), "#!/bin/sh\nexit 0\n");
        writeFile(inSource(QStringLiteral("install/move me, please.txt")), "moving");
        // The script's own command names install/from script.txt, so that file must travel too
        // even though no stored command names it.
        writeFile(inSource(QStringLiteral("scripts/my script.vts")),
                  "copy -s \"install/from script.txt\" -d install/out.txt\n");
        writeFile(inSource(QStringLiteral("install/from script.txt")), "named by a script");

        // This Catalogue closes when the method returns, before any test runs the CLI on the
        // source.
        Catalogue catalogue(source());
        MainDatabase& db = catalogue.db();
        // Fixed ids, so rows can be found by id in dumps and the dumps of source and target
        // compared directly.
        const QString tools = QStringLiteral("c1000000-0000-4000-8000-000000000001");
        const QString empty = QStringLiteral("c2000000-0000-4000-8000-000000000002");
        const QString editor = QStringLiteral("p1000000-0000-4000-8000-000000000001");
        const QString scripted = QStringLiteral("p2000000-0000-4000-8000-000000000002");
        db.insert(db.categories(), Category(tools, QStringLiteral("Tools, misc")));
        db.insert(db.categories(), Category(empty, QStringLiteral("Empty one")));
        // Editor Pro has the boolean fields true then false and Script one false then true, so
        // each of the two columns holds both values somewhere.
        db.insert(db.programs(), Program(editor, tools, QStringLiteral("Editor Pro"),
                                         QStringLiteral("An editor, with \"quotes\""), true, false,
                                         ProgramCommandStorageType::persistent));
        db.insert(db.programs(),
                  Program(scripted, tools, QStringLiteral("Script one"), std::nullopt, false, true,
                          ProgramCommandStorageType::script));
        db.insert(db.scriptFiles(),
                  ScriptFile(QStringLiteral("s1000000-0000-4000-8000-000000000001"), scripted,
                             FileSystemEntity::file(QStringLiteral("scripts/my script.vts"))));
        // Marked to let the program go on when it fails, as the delete below.
        CommandMakeDir makeDir(QStringLiteral("m1000000-0000-4000-8000-000000000001"), editor, 0,
                               FileSystemEntity::directory(QStringLiteral("target dir")));
        // The mark is set on the object before insert, so the stored row carries it.
        makeDir.setContinuesOnFailure(true);
        db.insert(db.commandsMakeDir(), makeDir);
        // A copy from one folder to another, so the whole folder tree under install/Editor files
        // travels, its empty folder included.
        db.insert(db.commandsCopy(),
                  CommandCopy(QStringLiteral("k1000000-0000-4000-8000-000000000001"), editor, 1,
                              FileSystemEntity::directory(QStringLiteral("install/Editor files")),
                              FileSystemEntity::directory(QStringLiteral("target dir"))));
        // The first execute command fills every optional field, with arguments that include one
        // holding a space; the second leaves them all out and names an absolute program.
        db.insert(db.commandsExecuteTable(),
                  CommandExecute(QStringLiteral("e1000000-0000-4000-8000-000000000001"), editor, 2,
                                 FileSystemEntity::file(QStringLiteral("install/setup tool.sh")),
                                 3010, {QStringLiteral("/S"), QStringLiteral("a b")},
                                 std::chrono::seconds(90), {1641u, 0u}));
        db.insert(
            db.commandsExecuteTable(),
            CommandExecute(QStringLiteral("e2000000-0000-4000-8000-000000000002"), editor, 3,
                           FileSystemEntity::file(QStringLiteral("/bin/true")), std::nullopt, {}));
        // The move at index 4 produces moved.txt, which the delete at index 5 removes.
        db.insert(db.commandsMove(),
                  CommandMove(QStringLiteral("v1000000-0000-4000-8000-000000000001"), editor, 4,
                              FileSystemEntity::file(QStringLiteral("install/move me, please.txt")),
                              FileSystemEntity::file(QStringLiteral("moved.txt"))));
        // The delete's own last argument is true, a separate field from the continue mark set on
        // the next line.
        CommandDelete deletion(QStringLiteral("d1000000-0000-4000-8000-000000000001"), editor, 5,
                               FileSystemEntity::file(QStringLiteral("moved.txt")), true);
        deletion.setContinuesOnFailure(true);
        db.insert(db.commandsDelete(), deletion);
    }

    // Each QTemporaryDir is removed with its contents when the fixture is destroyed.
    QTemporaryDir m_source;
    QTemporaryDir m_target;
    QTemporaryDir m_bundles;
};

// ---- the round trip -------------------------------------------------------------------------

TEST_F(CliBundleTest, exportThenImportIntoAnEmptyFolderReproducesEveryRowAndFile) {
    buildSourceCatalogue();
    // --with-files makes the export carry the files that commands name, in addition to scripts.
    const Finished exported = runIn(source(), {QStringLiteral("export"), QStringLiteral("--out"),
                                               bundle(), QStringLiteral("--with-files")});
    ASSERT_EQ(exported.exitCode, 0) << show(exported);

    const Finished imported = runIn(target(), {QStringLiteral("import"), bundle()});
    ASSERT_EQ(imported.exitCode, 0) << show(imported);

    // Compared as raw SQLite rows, so ids, column types and nulls must match exactly, not merely
    // as Vantrel reads them.
    const auto before = dumpCatalogue(source());
    const auto after = dumpCatalogue(target());
    for (const QString& table : kTables) {
        EXPECT_EQ(after.value(table), before.value(table)) << table.toStdString();
    }
    // These counts keep the comparison from passing on two empty dumps: the source must really
    // hold both categories and both execute commands.
    EXPECT_EQ(before.value(QStringLiteral("categories")).size(), 2);
    EXPECT_EQ(before.value(QStringLiteral("commands_execute_table")).size(), 2);

    for (const QString& file :
         {QStringLiteral("install/Editor files/readme, first.txt"),
          QStringLiteral("install/Editor files/deep/er/data.bin"),
          QStringLiteral("install/setup tool.sh"), QStringLiteral("install/move me, please.txt"),
          QStringLiteral("scripts/my script.vts"), QStringLiteral("install/from script.txt")}) {
        EXPECT_TRUE(QFileInfo(inTarget(file)).isFile()) << file.toStdString();
        EXPECT_EQ(readFile(inTarget(file)), readFile(inSource(file))) << file.toStdString();
    }
    // The empty folder has no file to hash, yet it must arrive as a folder.
    EXPECT_TRUE(QFileInfo(inTarget(QStringLiteral("install/Editor files/empty folder"))).isDir());
    // Only what a command names travels; no staging folder stays behind.
    EXPECT_FALSE(QFileInfo::exists(inTarget(QStringLiteral("bin"))));
    // Any entry whose relative path starts with .vantrel-import, that is, at the top of the
    // target, fails here.
    for (const QString& entry : listing(target())) {
        EXPECT_FALSE(entry.startsWith(QLatin1String(".vantrel-import"))) << entry.toStdString();
    }

    // The same bundle again changes nothing: everything is there already.
    const QStringList settled = listing(target());
    // Both programs are now found and skipped, and the six files listed above are found
    // byte-equal, hence 2 skipped and 6 unchanged.
    const Finished again = runIn(target(), {QStringLiteral("import"), bundle()});
    ASSERT_EQ(again.exitCode, 0) << show(again);
    EXPECT_EQ(dumpCatalogue(target()), after);
    EXPECT_TRUE(again.out.contains("programs 0 added, 0 replaced, 2 skipped")) << show(again);
    EXPECT_TRUE(again.out.contains("files 0 added, 0 replaced, 0 skipped, 6 unchanged"))
        << show(again);
}

// Exports only Editor Pro and checks the continue mark in catalogue.json, present as 1 on marked
// rows and absent rather than 0 on the rest, then checks a dry-run install shows it on the same
// two commands.
TEST_F(CliBundleTest, aMarkedCommandTravelsMarkedAndAnUnmarkedOneCarriesNoMark) {
    buildSourceCatalogue();
    const Finished exported =
        runIn(source(), {QStringLiteral("export"), QStringLiteral("--out"), bundle(),
                         QStringLiteral("--program"), QStringLiteral("Editor Pro")});
    ASSERT_EQ(exported.exitCode, 0) << show(exported);
    // An export writes formatVersion 2 in its manifest, while the bundles built by hand in this
    // file use 1 unless a case says otherwise.
    EXPECT_EQ(QJsonDocument::fromJson(zipEntry(bundle(), QStringLiteral("manifest.json")))
                  .object()
                  .value(QStringLiteral("formatVersion")),
              QJsonValue(2));
    const QJsonObject tables = QJsonDocument::fromJson(zipEntry(bundle(), "catalogue.json"))
                                   .object()
                                   .value(QStringLiteral("tables"))
                                   .toObject();
    QStringList marks;
    // Walks the command tables in kTables order, so the expected list follows table order, not
    // command index: two executes, the copy, the delete, the move, then the make-dir.
    for (const QString& table : kTables.mid(3)) {
        for (const auto& row : tables.value(table).toArray()) {
            const QJsonObject object = row.toObject();
            marks << table + QLatin1Char(' ') +
                         (object.contains(QStringLiteral("continues_on_failure"))
                              ? QString::number(
                                    object.value(QStringLiteral("continues_on_failure")).toInt())
                              : QStringLiteral("absent"));
        }
    }
    EXPECT_EQ(marks, (QStringList{"commands_execute_table absent", "commands_execute_table absent",
                                  "commands_copy absent", "commands_delete 1",
                                  "commands_move absent", "commands_make_dir 1"}));

    const Finished imported = runIn(target(), {QStringLiteral("import"), bundle()});
    ASSERT_EQ(imported.exitCode, 0) << show(imported);
    // A dry run of the full installation prints the plan without running any command.
    const Finished plan = runIn(target(), {QStringLiteral("install"), QStringLiteral("--all"),
                                           QStringLiteral("--dry-run")});
    ASSERT_EQ(plan.exitCode, 0) << show(plan);
    QList<QByteArray> lines;
    for (const QByteArray& line : plan.out.split('\n')) {
        if (line.contains("Editor Pro")) lines << line;
    }
    // One line naming Editor Pro is expected per command, six in all, for indices 0 to 5.
    ASSERT_EQ(lines.size(), 6) << show(plan);
    for (int i = 0; i < lines.size(); ++i) {
        // Only index 0, the make-dir, and index 5, the delete, may carry the mark, so the plan
        // must also list the commands in index order.
        EXPECT_EQ(lines[i].contains("(if failed: continue)"), i == 0 || i == 5)
            << lines[i].toStdString();
    }
}

// Builds a first-format bundle by hand, with no continues_on_failure field in any row, and checks
// that the import stores NULL rather than 0 and that the plan shows no ifFailed field.
TEST_F(CliBundleTest, aBundleOfTheFirstFormatImportsWithNoCommandMarked) {
    // Written as the first format wrote it: no row has the mark's field.
    const QString category = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001");
    const QString program = QStringLiteral("bbbbbbbb-0000-4000-8000-000000000002");
    QJsonObject tables;
    for (const QString& table : kTables) tables.insert(table, QJsonArray());
    tables.insert(
        QStringLiteral("categories"),
        QJsonArray{QJsonObject{{QStringLiteral("id"), category},
                               {QStringLiteral("category_name"), QStringLiteral("Old")}}});
    tables.insert(QStringLiteral("programs"),
                  QJsonArray{QJsonObject{{QStringLiteral("id"), program},
                                         {QStringLiteral("fk_category_id"), category},
                                         {QStringLiteral("name"), QStringLiteral("Old tool")},
                                         {QStringLiteral("description"), QJsonValue()},
                                         {QStringLiteral("selected_by_default"), 0},
                                         {QStringLiteral("force_install"), 0},
                                         {QStringLiteral("program_command_storage_type"), 1}}});
    // The make-dir comes before the execute in the JSON yet has the higher index.
    tables.insert(
        QStringLiteral("commands_make_dir"),
        QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("t1")},
                               {QStringLiteral("fk_program_id"), program},
                               {QStringLiteral("index"), 1},
                               {QStringLiteral("target_directory"), QStringLiteral("a b")}}});
    tables.insert(
        QStringLiteral("commands_execute_table"),
        QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("e1")},
                               {QStringLiteral("fk_program_id"), program},
                               {QStringLiteral("index"), 0},
                               {QStringLiteral("executable_file"), QStringLiteral("x.sh")},
                               {QStringLiteral("expected_exit_code"), QJsonValue()},
                               {QStringLiteral("arguments"), QStringLiteral("[]")},
                               {QStringLiteral("time_limit_seconds"), 90},
                               {QStringLiteral("success_exit_codes"), QJsonValue()}}});
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("formatVersion"), 1},
                                                      {QStringLiteral("tables"), tables}})
                                .toJson();
    // The manifest's size for catalogue.json is the exact byte count written, as the size cases
    // below require of every entry.
    writeZip(bundle(), {{QStringLiteral("manifest.json"),
                         manifest({{QStringLiteral("catalogue.json"), json.size()}}, 1)},
                        {QStringLiteral("catalogue.json"), json}});

    const Finished imported = runIn(target(), {QStringLiteral("import"), bundle()});
    ASSERT_EQ(imported.exitCode, 0) << show(imported);
    const auto dump = dumpCatalogue(target());
    ASSERT_EQ(dump.value(QStringLiteral("commands_make_dir")).size(), 1);
    // continues_on_failure is the last column, so a NULL mark ends the dumped row; 5 is SQLite's
    // type code for NULL.
    EXPECT_TRUE(dump.value(QStringLiteral("commands_make_dir"))
                    .first()
                    .endsWith(QStringLiteral("continues_on_failure=5:NULL")))
        << dump.value(QStringLiteral("commands_make_dir")).first().toStdString();
    EXPECT_TRUE(dump.value(QStringLiteral("commands_execute_table"))
                    .first()
                    .endsWith(QStringLiteral("continues_on_failure=5:NULL")));
    const Finished plan = runIn(target(), {QStringLiteral("install"), QStringLiteral("--all"),
                                           QStringLiteral("--dry-run"), QStringLiteral("--json")});
    ASSERT_EQ(plan.exitCode, 0) << show(plan);
    int planned = 0;
    for (const QByteArray& line : plan.out.split('\n')) {
        // A line that is not JSON, such as the empty last line, gives an empty object, which the
        // event check skips.
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        if (event.value(QStringLiteral("event")) != QJsonValue(QStringLiteral("planned"))) continue;
        ++planned;
        EXPECT_FALSE(event.value(QStringLiteral("command")).toObject().contains("ifFailed"))
            << line.toStdString();
    }
    // Two planned events, one for each command of Old tool.
    EXPECT_EQ(planned, 2) << show(plan);
}

// Runs four exports without --with-files, each with its own selection, imports each into a fresh
// folder, and checks which programs and categories arrive and that only the script file travels.
TEST_F(CliBundleTest, withoutFilesOnlyTheScriptsTravelAndTheSelectionNamesWhatTravels) {
    buildSourceCatalogue();
    struct Case {
        QStringList selection;
        QStringList programs;  // names expected in the target, in order
        QStringList categories;
    };
    // The four selections: a program by its bare name, a program as category/name, a category with
    // no programs, and a category given in the --name=value form whose name holds a comma and a
    // space.
    const QList<Case> cases = {
        {{QStringLiteral("--program"), QStringLiteral("Script one")},
         {QStringLiteral("Script one")},
         {QStringLiteral("Tools, misc")}},
        {{QStringLiteral("--program"), QStringLiteral("Tools, misc/Editor Pro")},
         {QStringLiteral("Editor Pro")},
         {QStringLiteral("Tools, misc")}},
        {{QStringLiteral("--category"), QStringLiteral("Empty one")},
         {},
         {QStringLiteral("Empty one")}},
        {{QStringLiteral("--category=Tools, misc")},
         {QStringLiteral("Editor Pro"), QStringLiteral("Script one")},
         {QStringLiteral("Tools, misc")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.join(QLatin1Char(' ')).toStdString());
        // A fresh folder for each case, so no case sees another's import; the bundle path is
        // shared by all four exports.
        QTemporaryDir into;
        const Finished exported = runIn(
            source(),
            QStringList{QStringLiteral("export"), QStringLiteral("--out"), bundle()} + c.selection);
        ASSERT_EQ(exported.exitCode, 0) << show(exported);
        const Finished imported = runIn(into.path(), {QStringLiteral("import"), bundle()});
        ASSERT_EQ(imported.exitCode, 0) << show(imported);
        const auto dump = dumpCatalogue(into.path());
        QStringList programs;
        for (const QString& row : dump.value(QStringLiteral("programs"))) {
            // Takes the text after name=3: up to the next comma and space, so a row with
            // ...name=3:Editor Pro, description=... gives Editor Pro.
            programs.append(
                row.section(QStringLiteral("name=3:"), 1).section(QStringLiteral(", "), 0, 0));
        }
        EXPECT_EQ(programs, c.programs);
        EXPECT_EQ(dump.value(QStringLiteral("categories")).size(), c.categories.size());
        // The script comes along with its program; no file a command names does.
        EXPECT_EQ(QFileInfo::exists(into.path() + QStringLiteral("/scripts/my script.vts")),
                  c.programs.contains(QStringLiteral("Script one")));
        // Without --with-files the install folder, which only commands name, is never created in
        // the target.
        EXPECT_FALSE(QFileInfo::exists(into.path() + QStringLiteral("/install")));
    }
}

// Adds a second Editor Pro under another category, then expects exit code 64, a message naming the
// matches or the unmatched name, and no bundle file for each refused selection; naming the program
// with its category then succeeds.
TEST_F(CliBundleTest, exportRefusesNamesThatMatchNothingOrSeveralPrograms) {
    buildSourceCatalogue();
    {
        // Opened after buildSourceCatalogue's own Catalogue has closed, and closed at the brace
        // before the CLI runs.
        Catalogue catalogue(source());
        catalogue.db().insert(catalogue.db().categories(),
                              Category(QStringLiteral("c3000000-0000-4000-8000-000000000003"),
                                       QStringLiteral("Other")));
        catalogue.db().insert(catalogue.db().programs(),
                              Program(QStringLiteral("p3000000-0000-4000-8000-000000000003"),
                                      QStringLiteral("c3000000-0000-4000-8000-000000000003"),
                                      QStringLiteral("Editor Pro"), std::nullopt, false, false,
                                      ProgramCommandStorageType::persistent));
    }
    struct Case {
        QStringList args;
        QByteArray says;
    };
    // An ambiguous name must list each match as category/name; "Tools" matches no category even
    // though "Tools, misc" begins with it.
    const QList<Case> cases = {
        {{QStringLiteral("--program"), QStringLiteral("Editor Pro")},
         "\"Tools, misc/Editor Pro\", \"Other/Editor Pro\""},
        {{QStringLiteral("--program"), QStringLiteral("Nope")}, "program \"Nope\""},
        {{QStringLiteral("--category"), QStringLiteral("Tools")}, "category \"Tools\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Finished f = runIn(
            source(),
            QStringList{QStringLiteral("export"), QStringLiteral("--out"), bundle()} + c.args);
        EXPECT_EQ(f.exitCode, 64) << show(f);
        EXPECT_TRUE(f.err.contains(c.says)) << show(f);
        // Nothing wrote the bundle earlier in this test, so its absence shows the refused export
        // created no file.
        EXPECT_FALSE(QFileInfo::exists(bundle()));
    }
    // Named with its category, the same program is found.
    const Finished named =
        runIn(source(), {QStringLiteral("export"), QStringLiteral("--out"), bundle(),
                         QStringLiteral("--program"), QStringLiteral("Other/Editor Pro")});
    EXPECT_EQ(named.exitCode, 0) << show(named);
}

// ---- what export refuses to carry -----------------------------------------------------------

TEST_F(CliBundleTest, exportRefusesAScriptOrFileOutsideTheWorkingFolderAndLeavesNoBundle) {
    // A folder outside the source holds the file and the script that the catalogue will point at.
    QTemporaryDir outside;
    writeFile(outside.filePath(QStringLiteral("secret.txt")), "not yours");
    writeFile(outside.filePath(QStringLiteral("script.vts")), "makedir -p x\n");
    QDir().mkpath(inSource(QStringLiteral("install")));
    // One link sits directly in install and points at the outside file; a second one sits inside
    // install/folder, which a copy command carries whole.
    QFile::link(outside.filePath(QStringLiteral("secret.txt")),
                inSource(QStringLiteral("install/link to secret.txt")));
    QDir().mkpath(inSource(QStringLiteral("install/folder")));
    QFile::link(outside.filePath(QStringLiteral("secret.txt")),
                inSource(QStringLiteral("install/folder/inner link")));
    // A bundle from an earlier export stays as it was when the new one is refused.
    writeFile(bundle(), "the earlier bundle");

    struct Case {
        const char* what;
        bool script;
        QString path;
        bool withFiles;
    };
    // The relative escapes are built from the outside folder's own name, ../ plus that name plus
    // the file, which reaches it because both temporary folders share the same parent.
    const QList<Case> cases = {
        {"an absolute script", true, outside.filePath(QStringLiteral("script.vts")), false},
        {"a script reached through ..", true,
         QStringLiteral("../") + QFileInfo(outside.path()).fileName() +
             QStringLiteral("/script.vts"),
         false},
        {"a relative source that leaves", false,
         QStringLiteral("../") + QFileInfo(outside.path()).fileName() +
             QStringLiteral("/secret.txt"),
         true},
        {"a link inside that points out", false, QStringLiteral("install/link to secret.txt"),
         true},
        {"a link in a carried folder", false, QStringLiteral("install/folder"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The catalogue file is deleted and rebuilt for each case, so every export sees only that
        // case's one program.
        QFile::remove(inSource(QStringLiteral("data/vantrel_db.sqlite")));
        {
            Catalogue catalogue(source());
            MainDatabase& db = catalogue.db();
            const QString category = QStringLiteral("c1000000-0000-4000-8000-000000000001");
            const QString program = QStringLiteral("p1000000-0000-4000-8000-000000000001");
            db.insert(db.categories(), Category(category, QStringLiteral("Tools")));
            db.insert(db.programs(), Program(program, category, QStringLiteral("Leaky"),
                                             std::nullopt, false, false,
                                             c.script ? ProgramCommandStorageType::script
                                                      : ProgramCommandStorageType::persistent));
            if (c.script) {
                db.insert(db.scriptFiles(),
                          ScriptFile(QString(), program, FileSystemEntity::file(c.path)));
            } else {
                db.insert(db.commandsCopy(),
                          CommandCopy(QString(), program, 0, FileSystemEntity::file(c.path),
                                      FileSystemEntity::directory(QStringLiteral("out"))));
            }
        }
        QStringList args{QStringLiteral("export"), QStringLiteral("--out"), bundle()};
        // The script cases run without --with-files, since scripts travel anyway; the file cases
        // need it for the copy source to be carried at all.
        if (c.withFiles) args << QStringLiteral("--with-files");
        const Finished f = runIn(source(), args);
        // Exit code 65 for a refused export, and the message must name the file name of the stored
        // path, for example folder for the carried-folder case.
        EXPECT_EQ(f.exitCode, 65) << show(f);
        EXPECT_TRUE(f.err.contains("outside the working folder")) << show(f);
        EXPECT_TRUE(f.err.contains(QFileInfo(c.path).fileName().toUtf8())) << show(f);
        // The refused export must leave the earlier bundle's bytes as they were and add no second
        // file, hidden ones included, to the bundles folder.
        EXPECT_EQ(readFile(bundle()), QByteArray("the earlier bundle"));
        EXPECT_EQ(QDir(m_bundles.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

// ---- hostile and damaged bundles ------------------------------------------------------------

TEST_F(CliBundleTest, hostileOrDamagedBundlesAreRefusedWithNothingWritten) {
    // A target with a catalogue and files of its own, which must stay exactly as they are.
    {
        // The Catalogue closes at the brace, before the first import runs against the target.
        Catalogue catalogue(target());
        catalogue.db().insert(catalogue.db().categories(),
                              Category(QStringLiteral("c9000000-0000-4000-8000-000000000009"),
                                       QStringLiteral("Mine")));
    }
    writeFile(inTarget(QStringLiteral("install/keep.txt")), "mine");

    // Pieces every hostile bundle shares: the one-category catalogue, a small good file, and a
    // size map listing both, to which each case adds its own entries.
    const QByteArray catalogueJson = oneCategory();
    const QByteArray good = "a good file";
    // sizes adds the two standard entries to a case's own map; sizes({}) lists only catalogue.json
    // and files/good.txt.
    const auto sizes = [&](QMap<QString, qint64> more) {
        more.insert(QStringLiteral("catalogue.json"), catalogueJson.size());
        more.insert(QStringLiteral("files/good.txt"), good.size());
        return more;
    };
    // standard gives the three entries of a well-formed bundle; a case appends its hostile entry
    // after them.
    const auto standard = [&](const QByteArray& manifestJson) {
        return QList<ZipEntry>{{QStringLiteral("manifest.json"), manifestJson},
                               {QStringLiteral("catalogue.json"), catalogueJson},
                               {QStringLiteral("files/good.txt"), good}};
    };
    // A valid bundle, cut short for the truncated case.
    const QString whole = m_bundles.filePath(QStringLiteral("whole.zip"));
    writeZip(whole,
             standard(manifest(sizes({}))) +
                 QList<ZipEntry>{{QStringLiteral("files/big.bin"), QByteArray(200000, 'x')}});
    {
        // (the big file needs its size in the manifest to make the whole bundle valid)
        QList<ZipEntry> entries =
            standard(manifest(sizes({{QStringLiteral("files/big.bin"), 200000}})));
        // The 200000-byte file makes whole large, so its first half, used by the truncated case,
        // stops well before the archive's end.
        entries.append({QStringLiteral("files/big.bin"), QByteArray(200000, 'x')});
        writeZip(whole, entries);
    }
    // whole must first pass a dry-run import, so the truncated case is refused for the cutting
    // alone and not for its content.
    const Finished valid =
        runIn(m_bundles.path(), {QStringLiteral("import"), QStringLiteral("--dry-run"), whole});
    ASSERT_EQ(valid.exitCode, 0) << "the untouched bundle must be acceptable: " << show(valid);

    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        QByteArray says;
    };
    const QString evil = QStringLiteral("evil.txt");
    // Paths that leave the folder appear in several spellings: .. inside files/, a top-level ..,
    // an absolute path, a drive letter after files/, and backslash separators.
    const QList<Case> cases = {
        {"zip-slip",
         [&](const QString& p) {
             // The manifest lists the hostile name with its size, so the refusal cannot come from
             // the unlisted-file check instead.
             auto e = standard(manifest(sizes({{QStringLiteral("files/../../evil.txt"), 4}})));
             e.append({QStringLiteral("files/../../evil.txt"), "evil"});
             writeZip(p, e);
         },
         "outside the working folder"},
        {"top-level ..",
         [&](const QString& p) {
             // This entry is not in the manifest, yet the expected message is the path one, so the
             // path check must act before the manifest check.
             auto e = standard(manifest(sizes({})));
             e.append({QStringLiteral("../evil.txt"), "evil"});
             writeZip(p, e);
         },
         "outside the working folder"},
        {"absolute name",
         [&](const QString& p) {
             auto e = standard(manifest(sizes({})));
             // An absolute path that points inside the target itself is refused as well.
             e.append({inTarget(evil), "evil"});
             writeZip(p, e);
         },
         "outside the working folder"},
        {"drive letter",
         [&](const QString& p) {
             // C: after files/ is refused as a drive letter, whatever platform runs the import.
             auto e = standard(manifest(sizes({{QStringLiteral("files/C:/evil.txt"), 4}})));
             e.append({QStringLiteral("files/C:/evil.txt"), "evil"});
             writeZip(p, e);
         },
         "outside the working folder"},
        {"backslashes",
         [&](const QString& p) {
             // The C++ literal holds single backslashes, so the entry's name really uses backslash
             // separators.
             auto e = standard(manifest(sizes({{QStringLiteral("files\\..\\..\\evil.txt"), 4}})));
             e.append({QStringLiteral("files\\..\\..\\evil.txt"), "evil"});
             writeZip(p, e);
         },
         "outside the working folder"},
        {"symlink entry",
         [&](const QString& p) {
             auto e = standard(manifest(sizes({})));
             // A link entry named as the target's own install/keep.txt, pointing at an absolute
             // system file, with no data.
             e.append({QStringLiteral("files/install/keep.txt"),
                       {},
                       ZipEntry::Type::symlink,
                       QStringLiteral("/etc/passwd")});
             writeZip(p, e);
         },
         "is a link"},
        {"entry larger than the manifest says",
         [&](const QString& p) {
             // The manifest says 10 bytes while the entry holds 200000.
             auto e = standard(manifest(sizes({{QStringLiteral("files/big.bin"), 10}})));
             e.append({QStringLiteral("files/big.bin"), QByteArray(200000, 'x')});
             writeZip(p, e);
         },
         "bigger than the bundle's manifest says"},
        {"entry smaller than the manifest says",
         [&](const QString& p) {
             // The manifest says 300000 bytes while the entry holds only 200000, which the import
             // reports as cut off.
             auto e = standard(manifest(sizes({{QStringLiteral("files/big.bin"), 300000}})));
             e.append({QStringLiteral("files/big.bin"), QByteArray(200000, 'x')});
             writeZip(p, e);
         },
         "cut off"},
        {"format version 3",
         [&](const QString& p) { writeZip(p, standard(manifest(sizes({}), 3))); }, "newer Vantrel"},
        {"truncated archive",
         [&](const QString& p) {
             // Half of whole's bytes: a zip whose end part is missing.
             const QByteArray bytes = readFile(whole);
             writeFile(p, bytes.left(bytes.size() / 2));
         },
         "damaged or cut off"},
        {"not an archive at all", [&](const QString& p) { writeFile(p, "plain text"); },
         "damaged or cut off"},
        {"no manifest",
         [&](const QString& p) {
             // catalogue.json and a file, but no manifest.json entry at all.
             writeZip(p, {{QStringLiteral("catalogue.json"), catalogueJson},
                          {QStringLiteral("files/good.txt"), good}});
         },
         "no manifest.json"},
        {"manifest that does not parse",
         [&](const QString& p) { writeZip(p, standard("{\"formatVersion\": 1, ")); },
         "manifest.json does not parse"},
        {"file not in the manifest",
         [&](const QString& p) {
             // A file present in the zip but missing from the manifest's list.
             auto e = standard(manifest(sizes({})));
             e.append({QStringLiteral("files/stowaway.txt"), "hidden"});
             writeZip(p, e);
         },
         "not in the bundle's manifest"},
        {"catalogue.json that does not parse",
         [&](const QString& p) {
             // A JSON text that stops right after an opening bracket.
             const QByteArray broken = "{\"tables\": [";
             QMap<QString, qint64> s{{QStringLiteral("catalogue.json"), broken.size()}};
             writeZip(p, {{QStringLiteral("manifest.json"), manifest(s)},
                          {QStringLiteral("catalogue.json"), broken}});
         },
         "catalogue.json does not parse"},
        {"catalogue.json naming a script not carried",
         [&](const QString& p) {
             // Adds a script-backed program and a scripts list naming x.vts, but puts no x.vts in
             // the zip.
             QJsonObject root = QJsonDocument::fromJson(catalogueJson).object();
             QJsonObject tables = root.value(QStringLiteral("tables")).toObject();
             tables.insert(
                 QStringLiteral("programs"),
                 QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("p")},
                                        {QStringLiteral("fk_category_id"),
                                         QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001")},
                                        {QStringLiteral("name"), QStringLiteral("S")},
                                        {QStringLiteral("description"), QJsonValue()},
                                        {QStringLiteral("selected_by_default"), 0},
                                        {QStringLiteral("force_install"), 0},
                                        {QStringLiteral("program_command_storage_type"), 0}}});
             tables.insert(
                 QStringLiteral("script_files"),
                 QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("s")},
                                        {QStringLiteral("fk_program"), QStringLiteral("p")},
                                        {QStringLiteral("path"), QStringLiteral("x.vts")}}});
             root.insert(QStringLiteral("tables"), tables);
             root.insert(
                 QStringLiteral("scripts"),
                 QJsonArray{QJsonObject{{QStringLiteral("scriptFileId"), QStringLiteral("s")},
                                        {QStringLiteral("file"), QStringLiteral("x.vts")}}});
             const QByteArray json = QJsonDocument(root).toJson();
             QMap<QString, qint64> s{{QStringLiteral("catalogue.json"), json.size()}};
             writeZip(p, {{QStringLiteral("manifest.json"), manifest(s)},
                          {QStringLiteral("catalogue.json"), json}});
         },
         "not in the bundle"},
        {"catalogue.json with a row the catalogue refuses",
         [&](const QString& p) {
             // A program whose category id names no row; the message must point at row 1 of
             // programs, the table's only row.
             QJsonObject root = QJsonDocument::fromJson(catalogueJson).object();
             QJsonObject tables = root.value(QStringLiteral("tables")).toObject();
             tables.insert(
                 QStringLiteral("programs"),
                 QJsonArray{QJsonObject{
                     {QStringLiteral("id"), QStringLiteral("p")},
                     {QStringLiteral("fk_category_id"), QStringLiteral("no such category")},
                     {QStringLiteral("name"), QStringLiteral("Orphan")},
                     {QStringLiteral("selected_by_default"), 0},
                     {QStringLiteral("force_install"), 0},
                     {QStringLiteral("program_command_storage_type"), 1}}});
             root.insert(QStringLiteral("tables"), tables);
             const QByteArray json = QJsonDocument(root).toJson();
             QMap<QString, qint64> s{{QStringLiteral("catalogue.json"), json.size()}};
             writeZip(p, {{QStringLiteral("manifest.json"), manifest(s)},
                          {QStringLiteral("catalogue.json"), json}});
         },
         "row 1 of programs"},
        {"catalogue.json with a mark that is neither 0 nor 1",
         [&](const QString& p) {
             QJsonObject root = QJsonDocument::fromJson(catalogueJson).object();
             QJsonObject tables = root.value(QStringLiteral("tables")).toObject();
             // A valid program plus a make-dir row whose continue mark is 2; the error must name
             // the commands_make_dir table.
             tables.insert(
                 QStringLiteral("programs"),
                 QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("p")},
                                        {QStringLiteral("fk_category_id"),
                                         QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001")},
                                        {QStringLiteral("name"), QStringLiteral("Marked")},
                                        {QStringLiteral("selected_by_default"), 0},
                                        {QStringLiteral("force_install"), 0},
                                        {QStringLiteral("program_command_storage_type"), 1}}});
             tables.insert(
                 QStringLiteral("commands_make_dir"),
                 QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("t")},
                                        {QStringLiteral("fk_program_id"), QStringLiteral("p")},
                                        {QStringLiteral("index"), 0},
                                        {QStringLiteral("target_directory"), QStringLiteral("x")},
                                        {QStringLiteral("continues_on_failure"), 2}}});
             root.insert(QStringLiteral("tables"), tables);
             const QByteArray json = QJsonDocument(root).toJson();
             QMap<QString, qint64> s{{QStringLiteral("catalogue.json"), json.size()}};
             writeZip(p, {{QStringLiteral("manifest.json"), manifest(s)},
                          {QStringLiteral("catalogue.json"), json}});
         },
         "commands_make_dir"},
    };
    // Snapshots of the target taken once; the listing is compared after every case and the dump
    // once at the end.
    const QStringList before = listing(target());
    const auto catalogueBefore = dumpCatalogue(target());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = m_bundles.filePath(QStringLiteral("hostile.zip"));
        // Removes the previous case's bundle, so each case writes a fresh file.
        QFile::remove(path);
        c.make(path);
        // Each bundle is imported plain, with --replace and with --dry-run; all three must exit 65
        // with the case's message and print nothing on standard output.
        for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--replace")},
                                         QStringList{QStringLiteral("--dry-run")}}) {
            const Finished f = runIn(target(), QStringList{QStringLiteral("import"), path} + extra);
            EXPECT_EQ(f.exitCode, 65) << show(f);
            EXPECT_TRUE(f.err.contains(c.says)) << show(f);
            EXPECT_TRUE(f.out.isEmpty()) << show(f);
        }
        EXPECT_EQ(listing(target()), before);
        // The folder above the target is where the .. entries would land if followed.
        EXPECT_FALSE(QFileInfo::exists(m_target.path() + QStringLiteral("/../evil.txt")));
    }
    EXPECT_EQ(dumpCatalogue(target()), catalogueBefore);
}

// A path to no file gives exit code 66, and the import must not even create a catalogue in the
// empty target.
TEST_F(CliBundleTest, aMissingBundleFileIsNoInput) {
    const Finished f = runIn(target(), {QStringLiteral("import"), QStringLiteral("nowhere.zip")});
    EXPECT_EQ(f.exitCode, 66) << show(f);
    EXPECT_TRUE(listing(target()).isEmpty());
}

// ---- merging into a catalogue that has entries ----------------------------------------------

class CliBundleMergeTest : public CliBundleTest {
protected:
    // The bundle: category "Tools" holding "Editor" (two commands) and "Fresh" (one command),
    // whose ids are also those of rows the target holds for other things.
    void SetUp() override {
        // The bundle's two files: editor.cfg also exists in the target with other content, new.txt
        // does not.
        writeFile(inSource(QStringLiteral("install/editor.cfg")), "bundle settings");
        writeFile(inSource(QStringLiteral("install/new.txt")), "brand new");
        Catalogue catalogue(source());
        MainDatabase& db = catalogue.db();
        db.insert(db.categories(), Category(kBundleCategory, QStringLiteral("Tools")));
        db.insert(db.programs(), Program(kEditor, kBundleCategory, QStringLiteral("Editor"),
                                         QStringLiteral("from the bundle"), false, false,
                                         ProgramCommandStorageType::persistent));
        db.insert(db.programs(),
                  Program(kFresh, kBundleCategory, QStringLiteral("Fresh"), std::nullopt, false,
                          false, ProgramCommandStorageType::persistent));
        // kTakenCommand is also the id of a command of another program in the target, while
        // kFreeCommand is used nowhere there.
        db.insert(db.commandsCopy(),
                  CommandCopy(kTakenCommand, kEditor, 0,
                              FileSystemEntity::file(QStringLiteral("install/editor.cfg")),
                              FileSystemEntity::file(QStringLiteral("out.cfg"))));
        db.insert(db.commandsMakeDir(),
                  CommandMakeDir(kFreeCommand, kEditor, 1,
                                 FileSystemEntity::directory(QStringLiteral("made"))));
        db.insert(db.commandsCopy(),
                  CommandCopy(kFreshCommand, kFresh, 0,
                              FileSystemEntity::file(QStringLiteral("install/new.txt")),
                              FileSystemEntity::file(QStringLiteral("new copy.txt"))));
        // A failed export stops here, and GoogleTest then skips the test body.
        const Finished exported =
            runIn(source(), {QStringLiteral("export"), QStringLiteral("--out"), bundle(),
                             QStringLiteral("--with-files")});
        ASSERT_EQ(exported.exitCode, 0) << show(exported);
        makeTarget();
    }

    // Called from SetUp and again by tests that rebuild the target from an emptied folder.
    void makeTarget() {
        // The target: "Tools" under another id with its own "Editor"; a program "Other"
        // whose id is the bundle's id of "Fresh"; a command with the bundle's copy command id.
        writeFile(inTarget(QStringLiteral("install/editor.cfg")), "my own settings");
        Catalogue mine(target());
        MainDatabase& t = mine.db();
        t.insert(t.categories(), Category(kTargetCategory, QStringLiteral("Tools")));
        // Games takes kBundleCategory2Free, which the bundle never uses, since its source has only
        // one category.
        t.insert(t.categories(), Category(kBundleCategory2Free, QStringLiteral("Games")));
        // The target's Editor has both boolean fields true and one make-dir command, so a replace
        // shows in the description, the flags and the commands.
        t.insert(t.programs(), Program(kTargetEditor, kTargetCategory, QStringLiteral("Editor"),
                                       QStringLiteral("mine"), true, true,
                                       ProgramCommandStorageType::persistent));
        t.insert(t.programs(),
                 Program(kFresh, kBundleCategory2Free, QStringLiteral("Other"), std::nullopt, false,
                         false, ProgramCommandStorageType::persistent));
        t.insert(t.commandsCopy(),
                 CommandCopy(kTakenCommand, kFresh, 0, FileSystemEntity::file(QStringLiteral("x")),
                             FileSystemEntity::file(QStringLiteral("y"))));
        t.insert(
            t.commandsMakeDir(),
            CommandMakeDir(QStringLiteral("a0000000-0000-4000-8000-00000000000a"), kTargetEditor, 0,
                           FileSystemEntity::directory(QStringLiteral("mine"))));
    }

    /// The rows of a table whose text holds needle.
    QStringList rowsWith(const QString& table, const QString& needle) const {
        // Matches the whole dumped row text, so a needle can be an id, a column=type:value piece
        // or a name; the dump is read again on every call.
        QStringList rows;
        for (const QString& row : dumpCatalogue(target()).value(table)) {
            if (row.contains(needle)) rows.append(row);
        }
        return rows;
    }

    const QString kBundleCategory = QStringLiteral("c1000000-0000-4000-8000-000000000001");
    const QString kBundleCategory2Free = QStringLiteral("c2000000-0000-4000-8000-000000000002");
    const QString kTargetCategory = QStringLiteral("c7000000-0000-4000-8000-000000000007");
    const QString kEditor = QStringLiteral("p1000000-0000-4000-8000-000000000001");
    // kFresh and kTakenCommand are each held by rows in both the source and the target.
    const QString kFresh = QStringLiteral("p2000000-0000-4000-8000-000000000002");
    const QString kTargetEditor = QStringLiteral("p7000000-0000-4000-8000-000000000007");
    const QString kTakenCommand = QStringLiteral("k1000000-0000-4000-8000-000000000001");
    const QString kFreeCommand = QStringLiteral("m1000000-0000-4000-8000-000000000001");
    const QString kFreshCommand = QStringLiteral("k2000000-0000-4000-8000-000000000002");
};

// Checks a plain import against the built target: the category merges by name, Fresh is remapped,
// and the Editor program and editor.cfg are the skipped conflicts.
TEST_F(CliBundleMergeTest, categoriesMatchByNameAndIdsAreKeptWhereFreeAndRemappedWhereTaken) {
    const Finished f = runIn(target(), {QStringLiteral("import"), bundle()});
    ASSERT_EQ(f.exitCode, 0) << show(f);

    // "Tools" is matched, not added a second time.
    EXPECT_EQ(dumpCatalogue(target()).value(QStringLiteral("categories")).size(), 2);
    // "Fresh" keeps its name but not its id (the target's "Other" has it); it lands in the
    // target's "Tools", and its command (whose id is free) follows it to the new id.
    const QStringList fresh = rowsWith(QStringLiteral("programs"), QStringLiteral("name=3:Fresh"));
    ASSERT_EQ(fresh.size(), 1);
    EXPECT_FALSE(fresh.first().contains(kFresh));
    EXPECT_TRUE(fresh.first().contains(QStringLiteral("fk_category_id=3:") + kTargetCategory));
    // Takes the text after the first id=3:, which opens the row since id is the first column, up
    // to the next comma.
    const QString freshId =
        fresh.first().section(QStringLiteral("id=3:"), 1).section(QLatin1Char(','), 0, 0);
    const QStringList freshCommands = rowsWith(QStringLiteral("commands_copy"), kFreshCommand);
    ASSERT_EQ(freshCommands.size(), 1);
    // The command keeps its own id kFreshCommand, free in the target, but now points at the
    // remapped program id.
    EXPECT_TRUE(freshCommands.first().contains(QStringLiteral("fk_program_id=3:") + freshId));
    // The target's own rows with those ids are untouched.
    EXPECT_EQ(rowsWith(QStringLiteral("programs"), kFresh).size(), 1);
    EXPECT_TRUE(
        rowsWith(QStringLiteral("programs"), kFresh).first().contains(QStringLiteral("Other")));
    // The target's own copy command still holds kTakenCommand, the only row with that id, since
    // Editor and its commands were skipped.
    EXPECT_EQ(rowsWith(QStringLiteral("commands_copy"), kTakenCommand).size(), 1);

    // Its file was new and arrives; the conflicting one stays as it was.
    EXPECT_EQ(readFile(inTarget(QStringLiteral("install/new.txt"))), QByteArray("brand new"));
    EXPECT_EQ(readFile(inTarget(QStringLiteral("install/editor.cfg"))),
              QByteArray("my own settings"));
    EXPECT_TRUE(f.out.contains("program skipped: Tools/Editor")) << show(f);
    EXPECT_TRUE(f.out.contains("file skipped: install/editor.cfg")) << show(f);
    // The two conflicts are the Editor program and install/editor.cfg; the clash on Fresh's id is
    // remapped and not among them.
    EXPECT_TRUE(f.out.contains("2 conflicts")) << show(f);
}

// Runs the same import with and without --replace, each from a rebuilt target, and checks the JSON
// report, the target Editor's row and command count, and the conflicting file's content.
TEST_F(CliBundleMergeTest, anExistingProgramAndAConflictingFileAreSkippedOrReplaced) {
    struct Case {
        bool replace;
        QString description;  // of the target's Editor afterwards
        QByteArray fileContent;
        int editorCommands;
    };
    const QList<Case> cases = {
        {false, QStringLiteral("description=3:mine"), "my own settings", 1},
        {true, QStringLiteral("description=3:from the bundle"), "bundle settings", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replace ? "--replace" : "no --replace");
        // Each case starts from the same target.
        QDir(target()).removeRecursively();
        QDir().mkpath(target());
        makeTarget();
        QStringList args{QStringLiteral("import"), bundle(), QStringLiteral("--json")};
        if (c.replace) args << QStringLiteral("--replace");
        const Finished f = runIn(target(), args);
        ASSERT_EQ(f.exitCode, 0) << show(f);
        // The whole standard output is parsed as one document, so --json must print a single JSON
        // object.
        const QJsonObject report = QJsonDocument::fromJson(f.out).object();
        const QJsonArray conflicts = report.value(QStringLiteral("conflicts")).toArray();
        // Conflicts are listed with the program first and the file second, and both share the
        // outcome of the run.
        ASSERT_EQ(conflicts.size(), 2) << show(f);
        const QString outcome = c.replace ? QStringLiteral("replaced") : QStringLiteral("skipped");
        EXPECT_EQ(conflicts.at(0).toObject().value(QStringLiteral("name")).toString(),
                  QStringLiteral("Tools/Editor"));
        EXPECT_EQ(conflicts.at(0).toObject().value(QStringLiteral("outcome")).toString(), outcome);
        EXPECT_EQ(conflicts.at(1).toObject().value(QStringLiteral("name")).toString(),
                  QStringLiteral("install/editor.cfg"));
        EXPECT_EQ(conflicts.at(1).toObject().value(QStringLiteral("outcome")).toString(), outcome);

        // The target's Editor keeps its id either way.
        const QStringList editor = rowsWith(QStringLiteral("programs"), kTargetEditor);
        ASSERT_EQ(editor.size(), 1);
        EXPECT_TRUE(editor.first().contains(c.description)) << editor.first().toStdString();
        // The trailing comma matches only the name Editor exactly; a count of 1 shows no second
        // Editor was added.
        EXPECT_EQ(rowsWith(QStringLiteral("programs"), QStringLiteral("name=3:Editor,")).size(), 1);
        int commands = 0;
        for (const QString& table : kTables.mid(3)) {
            commands +=
                int(rowsWith(table, QStringLiteral("fk_program_id=3:") + kTargetEditor).size());
        }
        // Without --replace the Editor keeps its one make-dir; with it, the Editor holds the
        // bundle's two commands.
        EXPECT_EQ(commands, c.editorCommands);
        if (c.replace) {
            // Its commands are now the bundle's; the copy command's id was taken elsewhere.
            EXPECT_EQ(rowsWith(QStringLiteral("commands_make_dir"), kFreeCommand).size(), 1);
            EXPECT_TRUE(
                rowsWith(QStringLiteral("commands_make_dir"), QStringLiteral("mine")).isEmpty());
        }
        // The conflicting file follows the same choice as the program: kept without --replace,
        // taken from the bundle with it.
        EXPECT_EQ(readFile(inTarget(QStringLiteral("install/editor.cfg"))), c.fileContent);
    }
}

TEST_F(CliBundleMergeTest, aDryRunReportsTheImportAndWritesNothing) {
    const QStringList before = listing(target());
    // Both runs must print what an import would do and leave the target's listing unchanged.
    for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--replace")}}) {
        const Finished f = runIn(
            target(),
            QStringList{QStringLiteral("import"), bundle(), QStringLiteral("--dry-run")} + extra);
        ASSERT_EQ(f.exitCode, 0) << show(f);
        EXPECT_TRUE(f.out.contains("program would be added: Tools/Fresh")) << show(f);
        EXPECT_TRUE(f.out.contains("Dry run, nothing written")) << show(f);
        EXPECT_EQ(listing(target()), before);
    }
    // Into a folder without a catalogue, a dry run makes none.
    QTemporaryDir empty;
    const Finished f =
        runIn(empty.path(), {QStringLiteral("import"), bundle(), QStringLiteral("--dry-run")});
    ASSERT_EQ(f.exitCode, 0) << show(f);
    // Nothing conflicts in an empty folder, so both bundle programs count as added.
    EXPECT_TRUE(f.out.contains("programs 2 added")) << show(f);
    // The dry run must not even create the data folder or catalogue file.
    EXPECT_TRUE(listing(empty.path()).isEmpty());
}

// A folder sits where the bundle has the file install/new.txt; even with --replace the folder and
// its contents must survive.
TEST_F(CliBundleMergeTest, aFolderWhereTheBundleHasAFileIsNeverRemoved) {
    QDir().mkpath(inTarget(QStringLiteral("install/new.txt/inside")));
    writeFile(inTarget(QStringLiteral("install/new.txt/inside/keep")), "keep me");
    const Finished f =
        runIn(target(), {QStringLiteral("import"), bundle(), QStringLiteral("--replace")});
    ASSERT_EQ(f.exitCode, 0) << show(f);
    EXPECT_EQ(readFile(inTarget(QStringLiteral("install/new.txt/inside/keep"))),
              QByteArray("keep me"));
    // The skip is reported with its reason in the plain output.
    EXPECT_TRUE(f.out.contains("file skipped: install/new.txt (a folder of that name is there)"))
        << show(f);
}

}  // namespace
}  // namespace vantrel::test
