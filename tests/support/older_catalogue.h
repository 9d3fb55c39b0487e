#pragma once

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace vantrel::test {

/// The catalogue as the first schema version made it: the CREATE statements that version
/// wrote, word for word, without the time limit and success code columns of exec commands.
inline const QStringList& version1Tables() {
    static const QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"categories\" (\"id\" TEXT NOT NULL, "
                       "\"category_name\" TEXT NOT NULL, PRIMARY KEY (\"id\"))"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS \"programs\" (\"id\" TEXT NOT NULL, \"fk_category_id\" "
            "TEXT NOT NULL REFERENCES categories (id) ON DELETE CASCADE, \"name\" TEXT NOT NULL, "
            "\"description\" TEXT NULL, \"selected_by_default\" INTEGER NOT NULL CHECK "
            "(\"selected_by_default\" IN (0, 1)), \"force_install\" INTEGER NOT NULL CHECK "
            "(\"force_install\" IN (0, 1)), \"program_command_storage_type\" INTEGER NOT NULL, "
            "PRIMARY KEY (\"id\"))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"script_files\" (\"id\" TEXT NOT NULL, "
                       "\"fk_program\" TEXT NOT NULL REFERENCES programs (id) ON DELETE CASCADE, "
                       "\"path\" TEXT NOT NULL, PRIMARY KEY (\"id\"))"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS \"commands_execute_table\" (\"id\" TEXT NOT NULL, "
            "\"fk_program_id\" TEXT NOT NULL REFERENCES programs (id) ON DELETE CASCADE, "
            "\"index\" INTEGER NOT NULL, \"executable_file\" TEXT NOT NULL, "
            "\"expected_exit_code\" INTEGER NULL, \"arguments\" TEXT NOT NULL, PRIMARY KEY "
            "(\"id\"))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"commands_copy\" (\"id\" TEXT NOT NULL, "
                       "\"fk_program_id\" TEXT NOT NULL REFERENCES programs (id) ON DELETE "
                       "CASCADE, \"index\" INTEGER NOT NULL, \"source_file\" TEXT NOT NULL, "
                       "\"destination_file\" TEXT NOT NULL, PRIMARY KEY (\"id\"))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"commands_delete\" (\"id\" TEXT NOT NULL, "
                       "\"fk_program_id\" TEXT NOT NULL REFERENCES programs (id) ON DELETE "
                       "CASCADE, \"index\" INTEGER NOT NULL, \"target_entity\" TEXT NOT NULL, "
                       "\"recursive\" INTEGER NOT NULL CHECK (\"recursive\" IN (0, 1)), PRIMARY "
                       "KEY (\"id\"))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"commands_move\" (\"id\" TEXT NOT NULL, "
                       "\"fk_program_id\" TEXT NOT NULL REFERENCES programs (id) ON DELETE "
                       "CASCADE, \"index\" INTEGER NOT NULL, \"source_file\" TEXT NOT NULL, "
                       "\"destination_file\" TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"commands_make_dir\" (\"id\" TEXT NOT NULL, "
                       "\"fk_program_id\" TEXT NOT NULL REFERENCES programs (id) ON DELETE "
                       "CASCADE, \"index\" INTEGER NOT NULL, \"target_directory\" TEXT NOT NULL, "
                       "PRIMARY KEY (\"id\"))"),
    };
    return statements;
}

/// The catalogue as schema version 2 made it: version1Tables() with the time limit and
/// success code columns of exec commands, without the continues_on_failure column of every
/// command table.
inline const QStringList& version2Tables() {
    static const QStringList statements = [] {
        QStringList all = version1Tables();
        all[3] = QStringLiteral(
            "CREATE TABLE IF NOT EXISTS \"commands_execute_table\" (\"id\" TEXT NOT NULL, "
            "\"fk_program_id\" TEXT NOT NULL REFERENCES programs (id) ON DELETE CASCADE, "
            "\"index\" INTEGER NOT NULL, \"executable_file\" TEXT NOT NULL, "
            "\"expected_exit_code\" INTEGER NULL, \"arguments\" TEXT NOT NULL, "
            "\"time_limit_seconds\" INTEGER NULL CHECK (\"time_limit_seconds\" > 0), "
            "\"success_exit_codes\" TEXT NULL, PRIMARY KEY (\"id\"))");
        return all;
    }();
    return statements;
}

/// The rows writeVersion1Catalogue stores: a category "Tools" with two programs, "Editor"
/// (an exec with arguments and an expected code, then one command of every other kind) and
/// "Viewer" (an exec without a code), and a script program "Scripted".
inline const char* version1Rows() {
    return "INSERT INTO categories VALUES ('c1', 'Tools');"
           "INSERT INTO programs VALUES ('p1', 'c1', 'Editor', 'Edits, with, commas', 1, 0, 1),"
           " ('p2', 'c1', 'Viewer', NULL, 0, 1, 1), ('p3', 'c1', 'Scripted', NULL, 0, 0, 0);"
           "INSERT INTO script_files VALUES ('s1', 'p3', 'setup.vts');"
           "INSERT INTO commands_execute_table VALUES"
           " ('e1', 'p1', 0, 'install/setup.exe', 3010, '[\"/S\",\"/D=C:\\\\Program Files\"]'),"
           " ('e2', 'p2', 0, 'install/viewer.exe', NULL, '[]');"
           "INSERT INTO commands_copy VALUES ('k1', 'p1', 1, 'a.txt', 'b.txt');"
           "INSERT INTO commands_delete VALUES ('d1', 'p1', 2, 'old', 1);"
           "INSERT INTO commands_move VALUES ('m1', 'p1', 3, 'b.txt', 'c.txt');"
           "INSERT INTO commands_make_dir VALUES ('t1', 'p1', 4, 'install/made');";
}

/// The rows writeVersion2Catalogue stores: those of version1Rows(), the exec "e2" of "Viewer"
/// with a time limit of 90 s and the further success codes 3010 and 1641.
inline QString version2Rows() {
    return QStringLiteral(
        "INSERT INTO categories VALUES ('c1', 'Tools');"
        "INSERT INTO programs VALUES ('p1', 'c1', 'Editor', 'Edits, with, commas', 1, 0, 1),"
        " ('p2', 'c1', 'Viewer', NULL, 0, 1, 1), ('p3', 'c1', 'Scripted', NULL, 0, 0, 0);"
        "INSERT INTO script_files VALUES ('s1', 'p3', 'setup.vts');"
        "INSERT INTO commands_execute_table VALUES"
        " ('e1', 'p1', 0, 'install/setup.exe', 3010, '[\"/S\",\"/D=C:\\\\Program Files\"]', NULL,"
        " NULL),"
        " ('e2', 'p2', 0, 'install/viewer.exe', NULL, '[]', 90, '3010,1641');"
        "INSERT INTO commands_copy VALUES ('k1', 'p1', 1, 'a.txt', 'b.txt');"
        "INSERT INTO commands_delete VALUES ('d1', 'p1', 2, 'old', 1);"
        "INSERT INTO commands_move VALUES ('m1', 'p1', 3, 'b.txt', 'c.txt');"
        "INSERT INTO commands_make_dir VALUES ('t1', 'p1', 4, 'install/made');");
}

namespace older_catalogue_detail {
inline void write(const QString& path, const QStringList& tables, const QString& rows,
                  int version) {
    QDir().mkpath(QFileInfo(path).path());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot make the catalogue");
    }
    QString sql = tables.join(QStringLiteral(";")) + QStringLiteral(";");
    sql += rows;
    sql += QStringLiteral("PRAGMA user_version = %1;").arg(version);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("cannot fill the catalogue: " + message);
}
}  // namespace older_catalogue_detail

/// Writes a catalogue of schema version 2, with version2Rows(), at `path` (its folder made).
inline void writeVersion2Catalogue(const QString& path) {
    older_catalogue_detail::write(path, version2Tables(), version2Rows(), 2);
}

/// Writes a catalogue of schema version 1, with version1Rows(), at `path` (its folder made).
inline void writeVersion1Catalogue(const QString& path) {
    older_catalogue_detail::write(path, version1Tables(), QString::fromUtf8(version1Rows()), 1);
}

}  // namespace vantrel::test
