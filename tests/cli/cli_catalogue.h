/*
 * A CatalogueWriter opens the catalogue file once and shares that MainDatabase among four local
 * data sources. Each builder call blocks until its data source's task ends and returns the writer,
 * so calls chain in the order they are written. Commands are given as CommandMaker values, which
 * program() calls with the program's id and each maker's position, so no command index is written
 * by hand. The free functions make such makers, and allowedToFail wraps any of them.
 */
#pragma once

// Writes catalogues for the command-line tests through the application's own stores, into
// data/vantrel_db.sqlite below a working folder.

#include <QDir>
#include <QFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/async/blocking_wait.h"
#include "core/data/data_sources/category_local_data_source.h"
#include "core/data/data_sources/command_local_persistent_data_source.h"
#include "core/data/data_sources/program_local_data_source.h"
#include "core/data/data_sources/script_file_local_data_source.h"
#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"

namespace vantrel::test {

/// Makes one command of a program, given the program's id and the command's position.
using CommandMaker = std::function<BaseCommand(const QString& programId, int index)>;

// Chained calls such as writer.category(...).program(...) write rows in call order, each finished
// before the next starts.
class CatalogueWriter {
public:
    // Members are built in declaration order, which matters here: the four data sources receive
    // m_database, so it must already exist. The path is given native separators before
    // NativeDatabase opens it.
    explicit CatalogueWriter(const QString& folder)
        : m_native(std::make_shared<NativeDatabase>(
              QDir::toNativeSeparators(folder + QStringLiteral("/data/vantrel_db.sqlite")))),
          m_database(std::make_shared<MainDatabase>(m_native)),
          m_categories(m_database),
          m_programs(m_database),
          m_commands(m_database),
          m_scripts(m_database) {}

    CatalogueWriter& category(const QString& id, const QString& name) {
        blockingWait(m_categories.createCategory(Category(id, name)));
        return *this;
    }
    /// A program whose commands are stored in the database.
    CatalogueWriter& program(const QString& id, const QString& categoryId, const QString& name,
                             const QList<CommandMaker>& commands) {
        // Program rows get no description, both boolean fields false, and persistent command
        // storage, unlike scriptProgram below.
        blockingWait(m_programs.insert(Program(id, categoryId, name, std::nullopt, false, false,
                                               ProgramCommandStorageType::persistent)));
        QList<BaseCommand> records;
        for (qsizetype i = 0; i < commands.size(); ++i) {
            // Position i becomes the command's index; for example makers {makeDir("a"), exec("b")}
            // give a make-dir at 0 and an execute at 1.
            records.append(commands[i](id, static_cast<int>(i)));
        }
        // All commands go in one replaceCommandsOfProgram call, made only after the program row
        // exists.
        blockingWait(m_commands.replaceCommandsOfProgram(id, records));
        return *this;
    }
    /// A program whose commands come from the script file at scriptPath.
    CatalogueWriter& scriptProgram(const QString& id, const QString& categoryId,
                                   const QString& name, const QString& scriptPath) {
        blockingWait(m_programs.insert(Program(id, categoryId, name, std::nullopt, false, false,
                                               ProgramCommandStorageType::script)));
        // The script row gets an empty id and names scriptPath as a file.
        blockingWait(
            m_scripts.insert(ScriptFile(QString(), id, FileSystemEntity::file(scriptPath))));
        return *this;
    }

private:
    std::shared_ptr<NativeDatabase> m_native;
    std::shared_ptr<MainDatabase> m_database;
    CategoryLocalDataSource m_categories;
    ProgramLocalDataSource m_programs;
    CommandLocalPersistentDataSource m_commands;
    ScriptFileLocalDataSource m_scripts;
};

inline CommandMaker makeDir(const QString& path) {
    return [path](const QString& programId, int index) -> BaseCommand {
        // Each maker passes an empty string as the command's id and captures its paths by value,
        // so the maker outlives its arguments.
        return CommandMakeDir(QString(), programId, index, FileSystemEntity::directory(path));
    };
}
inline CommandMaker copyFile(const QString& source, const FileSystemEntity& destination) {
    return [=](const QString& programId, int index) -> BaseCommand {
        return CommandCopy(QString(), programId, index, FileSystemEntity::file(source),
                           destination);
    };
}
// expected defaults to no expected exit code, and the arguments list is always empty.
inline CommandMaker exec(const QString& path, std::optional<int> expected = std::nullopt) {
    return [=](const QString& programId, int index) -> BaseCommand {
        return CommandExecute(QString(), programId, index, FileSystemEntity::file(path), expected,
                              {});
    };
}

inline CommandMaker deleteEntity(const QString& path) {
    return [path](const QString& programId, int index) -> BaseCommand {
        return CommandDelete(QString(), programId, index, FileSystemEntity::file(path), false);
    };
}
/// The same command, marked to let its program go on when it fails.
inline CommandMaker allowedToFail(const CommandMaker& maker) {
    return [maker](const QString& programId, int index) -> BaseCommand {
        // The wrapped maker runs first and the mark is set on its result, so it composes with any
        // maker, as in allowedToFail(makeDir("x")).
        return maker(programId, index).withContinuesOnFailure(true);
    };
}

}  // namespace vantrel::test
