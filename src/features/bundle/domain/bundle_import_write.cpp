/*
 * Carries out a BundleImportPlan: writeCatalogue applies its rows in one database transaction, and
 * placeFiles moves staged files into the working folder. The catalogue step deletes the commands
 * and script files of replaced programs, rewrites their rows, inserts new rows as they are, and
 * then reads back and rewrites every written program and added category through the catalogue's
 * types. placeFiles records each failure in the report's notPlaced and goes on, so files can land
 * in part.
 */
#include "features/bundle/domain/bundle_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "core/data/database/database_error.h"
#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"
#include "features/bundle/domain/bundle_import_rows.h"
#include "features/bundle/domain/bundle_paths.h"

// Writing a planned import: the catalogue's rows, then the files.

namespace vantrel {

namespace {

using bundle_format::column;
using bundle_format::textOf;
using bundle_import::insertRaw;
using bundle_import::kId;

// Builds a std::filesystem path from a QString: the wide form on Windows, elsewhere the bytes
// QFile::encodeName gives, so names beyond ASCII reach the same entries Qt uses.
std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

}  // namespace

void BundleImporter::writeCatalogue(MainDatabase& database, const BundleImportPlan& plan) const {
    NativeDatabase& native = database.native();
    database.transaction([&] {
        const TableInfo& programs = Programs::info();
        // Deletes come before the inserts, so bundle commands may reuse the ids plan freed.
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
            // The row's values bind first, and the where arguments take the positions just after
            // the row's last value.
            auto statement = native.prepare(programs.updateSql() + where.clause());
            statement.bindAll(row);
            statement.bindAll(where.arguments(), int(row.size()) + 1);
            statement.run();
        }
        QStringList written;
        // Rows are written raw, with the ids and owner columns plan already rewrote.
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
        // Only added categories are rewritten; matched ones stay untouched.
        if (!plan.addedCategoryIds.isEmpty()) {
            for (const Category& category :
                 database.select(database.categories(), Where::isIn(kId, plan.addedCategoryIds))) {
                database.update(database.categories(), category, Where::equals(kId, category.id()));
            }
        }
    });
}

void BundleImporter::placeFiles(BundleImportPlan& plan) const {
    // Folders are made before files; a folder that cannot be made is noted and the loop goes on.
    for (const QString& folder : plan.foldersToMake) {
        if (!QDir().mkpath(m_folder + QLatin1Char('/') + folder)) {
            plan.report.notPlaced.append(QStringLiteral("%1: cannot make the folder").arg(folder));
        }
    }
    for (auto it = plan.placements.cbegin(); it != plan.placements.cend(); ++it) {
        const QString target = m_folder + QLatin1Char('/') + it.key();
        // Makes any missing parent folders of the target first; without them rename would fail.
        if (!QDir().mkpath(QFileInfo(target).path())) {
            plan.report.notPlaced.append(
                QStringLiteral("%1: cannot make its folder").arg(it.key()));
            continue;
        }
        std::error_code error;
        // A move, not a copy: staging sits inside the working folder. An existing file at the
        // target is replaced, and any error is listed with the system's message.
        std::filesystem::rename(fsPath(it.value()), fsPath(target), error);
        if (error) {
            plan.report.notPlaced.append(
                QStringLiteral("%1: %2").arg(it.key(), QString::fromLocal8Bit(error.message())));
        }
    }
}

}  // namespace vantrel
