/*
 * Creates a throwaway catalogue for the benchmarks inside a QTemporaryDir. The constructor makes
 * that folder the current directory, reads the data sources from a local ProviderContainer, and
 * writes the categories and programs inside one database transaction. Each program then gets
 * either a script file or a list of commands, and the commands are inserted after the transaction
 * ends. The destructor restores the previous directory before the temporary folder member is
 * destroyed.
 */
#pragma once

// A large catalogue for the feed benchmarks: by default 50 categories, 1,000 programs of 20
// commands each, stored in the database or in script files, in a temporary working folder.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "core/async/blocking_wait.h"
#include "core/data/database/main_database.h"
#include "core/providers/data_source_providers.h"

namespace vantrel::bench {

constexpr int kCategories = 50;
constexpr int kPrograms = 1000;
constexpr int kCommands = 20;

/// How large a catalogue is.
struct CatalogueSize {
    // With the defaults, a catalogue has 50 categories and 1,000 programs, with 20 commands each.
    int categories = kCategories;
    int programs = kPrograms;
    int commands = kCommands;  ///< per program
};

// Zero-pads to five decimal digits, e.g. 7 gives "program-00007", so ids sort in numeric order up
// to 99999.
inline QString programId(int i) {
    return QStringLiteral("program-%1").arg(i, 5, 10, QLatin1Char('0'));
}
// Spreads programs round-robin over the categories, e.g. 53 with 50 categories gives "category-3";
// the result matches the ids created in the constructor.
inline QString categoryOf(int i, int categories = kCategories) {
    return QStringLiteral("category-%1").arg(i % categories);
}

/// A working folder holding the catalogue, made the current directory while it lives.
class Catalogue {
public:
    // Throws std::runtime_error when no temporary folder can be made or a script file cannot be
    // written.
    explicit Catalogue(ProgramCommandStorageType storage, CatalogueSize size = {}) {
        if (!m_folder.isValid()) throw std::runtime_error("no temporary folder");
        m_previous = QDir::currentPath();
        // The directory is switched before any provider is read, so every relative path used below
        // (scripts/, install\...) resolves inside the temporary folder.
        QDir::setCurrent(m_folder.path());
        // The container and the data sources it provides live only for the length of the
        // constructor.
        ProviderContainer seed;
        auto categories = seed.read(categoryDataSourceProvider);
        auto programs = seed.read(programDataSourceProvider);
        auto commands = seed.read(commandDataSourceProvider);
        auto scripts = seed.read(scriptFileDataSourceProvider);
        auto database = seed.read(mainDatabaseProvider);
        QDir().mkpath(QStringLiteral("scripts"));
        QList<BaseCommand> list;
        // Categories and programs are written inside one transaction; commands are only collected
        // into list here.
        database->transaction([&] {
            for (int c = 0; c < size.categories; ++c) {
                blockingWait(categories->createCategory(Category(
                    QStringLiteral("category-%1").arg(c), QStringLiteral("Category %1").arg(c))));
            }
            for (int p = 0; p < size.programs; ++p) {
                const QString id = programId(p);
                blockingWait(programs->insert(Program(id, categoryOf(p, size.categories), id,
                                                      std::nullopt, false, false, storage)));
                // In script storage, each program gets a file holding size.commands makedir lines
                // and a ScriptFile record, and `continue` skips building its command objects.
                if (storage == ProgramCommandStorageType::script) {
                    QByteArray text;
                    for (int i = 0; i < size.commands; ++i)
                        text += QStringLiteral("makedir -p install\\%1\\dir%2\n")
                                    .arg(id)
                                    .arg(i)
                                    .toUtf8();
                    const QString path = QStringLiteral("scripts/%1.vts").arg(id);
                    QFile file(path);
                    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write");
                    file.write(text);
                    blockingWait(scripts->insert(ScriptFile("", id, FileSystemEntity::file(path))));
                    continue;
                }
                for (int i = 0; i < size.commands; ++i) {
                    const QString commandId = QStringLiteral("%1-%2").arg(id).arg(i);
                    const auto target =
                        FileSystemEntity::file(QStringLiteral("install\\f%1.dat").arg(i));
                    // i % 5 cycles through five command kinds, so with 20 commands per program
                    // each kind occurs four times, at positions i = 0 to 19.
                    switch (i % 5) {
                        case 0:
                            list << CommandExecute(commandId, id, i, target, 0, {"/S"});
                            break;
                        case 1:
                            list << CommandCopy(commandId, id, i, target, target);
                            break;
                        case 2:
                            list << CommandDelete(commandId, id, i, target, false);
                            break;
                        case 3:
                            list << CommandMove(commandId, id, i, target, target);
                            break;
                        default:
                            list << CommandMakeDir(
                                commandId, id, i,
                                FileSystemEntity::directory(QStringLiteral("d%1").arg(i)));
                    }
                }
            }
        });
        // A single insertAll runs after the transaction; in script storage the list is empty and
        // nothing is inserted.
        if (!list.isEmpty()) blockingWait(commands->insertAll(list));
    }
    // Members are destroyed after this body runs, so the working directory has already left the
    // folder when QTemporaryDir removes it.
    ~Catalogue() { QDir::setCurrent(m_previous); }
    // startup_process_bench uses this path as the working directory of the processes it starts.
    [[nodiscard]] QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QString m_previous;
};

}  // namespace vantrel::bench
