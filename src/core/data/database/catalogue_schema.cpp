#include "core/data/database/catalogue_schema.h"

#include <sqlite3.h>

#include "core/data/database/database_error.h"
#include "core/data/entities/tables/categories.h"
#include "core/data/entities/tables/commands_copy.h"
#include "core/data/entities/tables/commands_delete.h"
#include "core/data/entities/tables/commands_execute_table.h"
#include "core/data/entities/tables/commands_make_dir.h"
#include "core/data/entities/tables/commands_move.h"
#include "core/data/entities/tables/programs.h"
#include "core/data/entities/tables/script_files.h"

namespace vantrel {

namespace {

/// Whether a write failed because the file cannot be written here (read-only file or folder).
bool cannotBeWritten(const DatabaseError& error) {
    const int primary = error.code() & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

}  // namespace

const std::vector<const TableInfo*>& CatalogueSchema::tables() {
    static const std::vector<const TableInfo*> all{
        &Categories::info(),           &Programs::info(),       &ScriptFiles::info(),
        &CommandsExecuteTable::info(), &CommandsCopy::info(),   &CommandsDelete::info(),
        &CommandsMove::info(),         &CommandsMakeDir::info()};
    return all;
}

void CatalogueSchema::runOpeningSteps(NativeDatabase& native, bool checkFile) {
    const QString file = QStringLiteral("The catalogue database \"%1\"").arg(native.filePath());
    qint64 version = 0;
    {
        auto statement = native.prepare(QStringLiteral("PRAGMA user_version"));
        if (statement.step()) version = statement.integer(0);
    }
    // Checked before anything is written, so that a damaged file is left exactly as it is.
    if (checkFile) {
        auto statement = native.prepare(QStringLiteral("PRAGMA quick_check"));
        QStringList problems;
        while (statement.step()) problems << statement.text(0);
        if (problems != QStringList{QStringLiteral("ok")}) {
            throw DatabaseError(native.filePath(), SQLITE_CORRUPT,
                                QStringLiteral("%1 is damaged: %2")
                                    .arg(file, problems.join(QStringLiteral("; ")).left(500)));
        }
    }
    if (version > kVersion) {
        throw DatabaseError(native.filePath(), 0,
                            QStringLiteral("%1 has schema version %2, which is newer than the "
                                           "version %3 this program knows; it was not changed")
                                .arg(file)
                                .arg(version)
                                .arg(kVersion));
    }
    if (version < 0) {
        throw DatabaseError(native.filePath(), 0,
                            QStringLiteral("%1 has schema version %2, from which there is no "
                                           "upgrade; it was not changed")
                                .arg(file)
                                .arg(version));
    }
    // Nothing is written before the file is known to be a catalogue of this program (or
    // empty): another program's database is left exactly as it was.
    const QStringList objects = schemaObjectNames(native);
    bool usedAsItIs = native.isReadOnly();
    if (version == 0) {
        if (!objects.isEmpty()) {
            throw DatabaseError(native.filePath(), 0,
                                QStringLiteral("%1 is not a Vantrel catalogue: it holds other "
                                               "tables (%2) and no catalogue version; it was not "
                                               "changed")
                                    .arg(file, objects.mid(0, 5).join(QStringLiteral(", "))));
        }
        if (native.isReadOnly()) {
            throw DatabaseError(
                native.filePath(), SQLITE_READONLY,
                QStringLiteral("%1 cannot be written and holds no catalogue yet").arg(file));
        }
        native.execute(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            // Another process may have made the catalogue while this one waited for the lock.
            qint64 now = 0;
            {
                auto statement = native.prepare(QStringLiteral("PRAGMA user_version"));
                if (statement.step()) now = statement.integer(0);
            }
            if (now == 0) {
                for (const TableInfo* table : tables()) native.execute(table->createStatement());
                native.execute(QStringLiteral("PRAGMA user_version = %1").arg(kVersion));
            }
            native.execute(QStringLiteral("COMMIT"));
        } catch (...) {
            if (native.inTransaction()) native.execute(QStringLiteral("ROLLBACK"));
            throw;
        }
    } else {
        checkTableShapes(native, static_cast<int>(version));
        if (version < kVersion && !upgrade(native, static_cast<int>(version))) {
            usedAsItIs = true;
        }
    }
    // Reading one program's commands looks them up by program in each command table;
    // without these the lookup scans the whole table. Additive: a file made before them
    // gains them on its next opening and keeps every table as it is. A file that can only be
    // read is read without them.
    // The same for a file whose folder cannot be written, which SQLite finds out only now.
    try {
        for (const TableInfo* table : tables()) {
            if (!table->name().startsWith(QStringLiteral("commands_"))) continue;
            const QString index = table->name() + QStringLiteral("_fk_program_id");
            if (objects.contains(index) || usedAsItIs) continue;
            native.execute(
                QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\" ON \"%2\" (fk_program_id)")
                    .arg(index, table->name()));
        }
    } catch (const DatabaseError& error) {
        if (!cannotBeWritten(error)) throw;
    }
    native.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
}

QStringList CatalogueSchema::schemaObjectNames(NativeDatabase& native) {
    auto statement = native.prepare(
        QStringLiteral("SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' "
                       "ESCAPE '\\' ORDER BY rowid"));
    QStringList names;
    while (statement.step()) names << statement.text(0);
    return names;
}

bool CatalogueSchema::upgrade(NativeDatabase& native, int version) {
    if (!native.isReadOnly()) {
        try {
            addNewerColumns(native, version);
            checkTableShapes(native, kVersion);
            return true;
        } catch (const DatabaseError& error) {
            // A file that turns out not to be writable (its folder is read-only, say) is used
            // as it is, as one that cannot be written at all; any other error stands.
            if (!cannotBeWritten(error)) throw;
        }
    }
    // Used as it is: this connection sees the columns added since as empty (NULL) ones,
    // through views of its own that shadow the stored tables; the file is not written.
    for (const TableInfo* table : tables()) {
        if (table->columnsOfVersion(version).size() == table->columns().size()) continue;
        QStringList selected;
        for (const ColumnInfo& column : table->columns()) {
            const bool stored = column.sinceVersion <= version;
            selected << (stored ? TableInfo::quoted(column.name)
                                : QStringLiteral("NULL AS ") + TableInfo::quoted(column.name));
        }
        native.execute(
            QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS %1 AS SELECT %2 FROM main.%1")
                .arg(TableInfo::quoted(table->name()), selected.join(QStringLiteral(", "))));
    }
    return false;
}

void CatalogueSchema::addNewerColumns(NativeDatabase& native, int version) {
    native.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // Another process may have upgraded the file while this one waited for the lock.
        qint64 now = 0;
        {
            auto statement = native.prepare(QStringLiteral("PRAGMA user_version"));
            if (statement.step()) now = statement.integer(0);
        }
        if (now == version) {
            for (const TableInfo* table : tables()) {
                for (const ColumnInfo& column : table->columns()) {
                    if (column.sinceVersion > version) native.execute(table->addColumnSql(column));
                }
            }
            native.execute(QStringLiteral("PRAGMA user_version = %1").arg(kVersion));
        } else if (now != kVersion) {
            throw DatabaseError(
                native.filePath(), 0,
                QStringLiteral("The catalogue database \"%1\" changed its schema version from %2 "
                               "to %3 while it was being opened; it was not changed")
                    .arg(native.filePath())
                    .arg(version)
                    .arg(now));
        }
        native.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        if (native.inTransaction()) native.execute(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void CatalogueSchema::checkTableShapes(NativeDatabase& native, int version) {
    const QString file = QStringLiteral("The catalogue database \"%1\"").arg(native.filePath());
    const auto refuse = [&](const QString& why) {
        throw DatabaseError(
            native.filePath(), 0,
            QStringLiteral("%1 is not a Vantrel catalogue: %2; it was not changed").arg(file, why));
    };
    for (const TableInfo* table : tables()) {
        // Names and keys only: SQLite does not hold a column to its declared type, and a
        // later version may declare one differently.
        auto statement = native.prepare(
            QStringLiteral("SELECT name, pk FROM pragma_table_info(?) ORDER BY cid"));
        statement.bind(1, table->name());
        QStringList found;
        QStringList expected;
        for (const ColumnInfo& column : table->columnsOfVersion(version)) {
            const bool key = table->hasPrimaryKey() && column.name == QLatin1String("id");
            expected << (key ? column.name + QStringLiteral(" (key)") : column.name);
        }
        while (statement.step()) {
            found << (statement.integer(1) > 0 ? statement.text(0) + QStringLiteral(" (key)")
                                               : statement.text(0));
        }
        if (found.isEmpty()) refuse(QStringLiteral("it has no table \"%1\"").arg(table->name()));
        if (found != expected) {
            refuse(QStringLiteral("its table \"%1\" has other columns (%2)")
                       .arg(table->name(), found.join(QStringLiteral(", ")).left(300)));
        }
    }
}

}  // namespace vantrel
