// Saving a program entry writes its program row and its commands (or script record) as one:
// a process ended after any statement of the save leaves the old entry or the new one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "core/data/data_sources/category_local_data_source.h"
#include "core/data/data_sources/command_local_persistent_data_source.h"
#include "core/data/data_sources/program_local_data_source.h"
#include "core/data/data_sources/script_file_local_data_source.h"
#include "features/management/domain/use_cases/add_new_program_entry_usecase.h"
#include "unit/core/data/catalogue_test_support.h"

namespace vantrel {
namespace {

using test::awaitTask;

constexpr int kKilledExitCode = 77;
const char* const kChildVariable = "VANTREL_TEST_ENTRY_SAVE";
const QString kSavedProgramId = QStringLiteral("7f000000-0000-4000-8000-000000000000");

/// The stores of one catalogue file, and the save of the entry editor over them.
struct Stores {
    explicit Stores(const QString& file)
        : native(std::make_shared<NativeDatabase>(file)),
          database(std::make_shared<MainDatabase>(native)),
          categories(std::make_shared<CategoryLocalDataSource>(database)),
          programs(std::make_shared<ProgramLocalDataSource>(database)),
          commands(std::make_shared<CommandLocalPersistentDataSource>(database)),
          scripts(std::make_shared<ScriptFileLocalDataSource>(database)),
          save(categories, programs, std::make_shared<SaveProgramScriptFileUsecase>(scripts),
               std::make_shared<SaveProgramCommandsUsecase>(commands),
               std::make_shared<GetEditingProgramIdUsecase>(kSavedProgramId,
                                                            std::make_shared<GetUuidUsecase>())) {}

    /// Everything stored about the entry, in one line.
    QString describeEntry() {
        const auto program = awaitTask(programs->fetchSingle(kSavedProgramId));
        if (!program) return QStringLiteral("(none)");
        QStringList parts{program->name(),
                          program->programCommandStorageType() == ProgramCommandStorageType::script
                              ? QStringLiteral("script")
                              : QStringLiteral("persistent")};
        for (const BaseCommand& command :
             awaitTask(commands->fetchCommandsByProgramId(kSavedProgramId)))
            parts << QStringLiteral("%1@%2").arg(command.id()).arg(command.index());
        const auto script = awaitTask(scripts->fetchByProgramId(kSavedProgramId));
        parts << (script ? script->path().path() : QStringLiteral("no script"));
        return parts.join(QLatin1Char(' '));
    }

    std::shared_ptr<NativeDatabase> native;
    std::shared_ptr<MainDatabase> database;
    std::shared_ptr<CategoryLocalDataSource> categories;
    std::shared_ptr<ProgramLocalDataSource> programs;
    std::shared_ptr<CommandLocalPersistentDataSource> commands;
    std::shared_ptr<ScriptFileLocalDataSource> scripts;
    AddNewProgramEntryUsecase save;
};

QList<BaseCommand> commandsOf(const QStringList& ids) {
    QList<BaseCommand> list;
    for (const QString& id : ids) list.append(test::makeDirAt(id, kSavedProgramId, -1));
    return list;
}

/// The two saves: the entry renamed with a new command list, and the entry turned into a
/// script entry.
void saveNewEntry(Stores& stores, const QString& kind) {
    const bool script = kind == QLatin1String("script");
    const auto result = awaitTask(stores.save.call(
        QStringLiteral("tools"), commandsOf({"n1", "n2", "n3"}), QStringLiteral("new"), true,
        QStringLiteral("New name"),
        script ? ProgramCommandStorageType::script : ProgramCommandStorageType::persistent,
        QStringLiteral("scripts/new setup.vts"), true));
    if (!result.isSuccess()) std::_Exit(3);
}

int g_statementsLeft = -1;

void endAfterCountedStatements(const char*) {
    if (g_statementsLeft < 0) return;
    if (--g_statementsLeft == 0) {
        std::fflush(nullptr);
        std::_Exit(kKilledExitCode);  // as a kill: nothing is closed, rolled back or flushed
    }
}

// Run only as the child of the test below: saves the entry and ends the process right after
// the given statement of the save.
TEST(EntrySaveChild, DISABLED_saveAndEndAfterStatement) {
    const QStringList arguments = qEnvironmentVariable(kChildVariable).split(QLatin1Char('|'));
    ASSERT_EQ(arguments.size(), 3);
    Stores stores(arguments[0]);
    (void)stores.describeEntry();  // opened before the save starts
    NativeDatabase::setStatementDoneHook(&endAfterCountedStatements);
    g_statementsLeft = arguments[1].toInt();
    saveNewEntry(stores, arguments[2]);
    NativeDatabase::setStatementDoneHook(nullptr);
    std::fflush(nullptr);
    std::_Exit(0);  // the whole save ran before the count was reached
}

class EntrySaveTest : public test::CatalogueTest {
protected:
    /// A catalogue holding the old entry: a stored command list of two commands.
    void writeOldEntry() {
        closeDatabase();
        QFile::remove(databasePath());
        Stores stores(databasePath());
        awaitTask(stores.categories->createCategory(Category("tools", "Tools")));
        awaitTask(stores.programs->insert(test::program(kSavedProgramId, "tools", "Old name")));
        awaitTask(stores.commands->replaceCommandsOfProgram(
            kSavedProgramId, {test::makeDirAt("o1", kSavedProgramId, 0),
                              test::makeDirAt("o2", kSavedProgramId, 1)}));
    }
};

TEST_F(EntrySaveTest, aSaveEndedAfterAnyOfItsStatementsLeavesTheOldOrTheNewEntry) {
    QDir().mkpath(QStringLiteral("data"));
    const QString oldEntry = QStringLiteral("Old name persistent o1@0 o2@1 no script");
    const QMap<QString, QString> newEntries{
        {QStringLiteral("persistent"),
         QStringLiteral("New name persistent n1@0 n2@1 n3@2 no script")},
        {QStringLiteral("script"),
         QStringLiteral("New name script o1@0 o2@1 scripts/new setup.vts")}};
    for (const QString& kind : newEntries.keys()) {
        SCOPED_TRACE(kind.toStdString());
        // One child for each statement of the save, until a child runs the whole save.
        int oldCount = 0;
        int newCount = 0;
        bool completed = false;
        for (int statement = 1; statement <= 60 && !completed; ++statement) {
            SCOPED_TRACE("ended after statement " + std::to_string(statement));
            writeOldEntry();
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kChildVariable),
                               QStringList{databasePath(), QString::number(statement), kind}.join(
                                   QLatin1Char('|')));
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_also_run_disabled_tests"),
                         QStringLiteral("--gtest_filter=EntrySaveChild.*")});
            ASSERT_TRUE(child.waitForFinished(60000));
            ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
            ASSERT_TRUE(child.exitCode() == kKilledExitCode || child.exitCode() == 0)
                << child.exitCode() << child.readAllStandardOutput().toStdString();
            completed = child.exitCode() == 0;

            Stores reopened(databasePath());
            const QString stored = reopened.describeEntry();
            if (stored == oldEntry) {
                ++oldCount;
            } else {
                EXPECT_EQ(stored, newEntries.value(kind));
                ++newCount;
            }
            // The file is sound and takes the next save.
            EXPECT_EQ(test::RawConnection(databasePath()).scalar("PRAGMA integrity_check"), "ok");
        }
        EXPECT_TRUE(completed);
        // Ends in the middle left the old entry; an end after the commit, the new one.
        EXPECT_GE(oldCount, 3);
        EXPECT_GE(newCount, 1);
    }
}

TEST_F(EntrySaveTest, aSaveThatFailsHalfwayLeavesTheOldEntry) {
    writeOldEntry();
    Stores stores(databasePath());
    // The same command twice: its second insert fails on the primary key.
    auto failing = stores.save.call(QStringLiteral("tools"), commandsOf({"n1", "n1"}), std::nullopt,
                                    false, QStringLiteral("New name"),
                                    ProgramCommandStorageType::persistent, QString(), false);
    EXPECT_ANY_THROW(awaitTask(std::move(failing)));
    EXPECT_EQ(stores.describeEntry(), QStringLiteral("Old name persistent o1@0 o2@1 no script"));
    // The connection is usable afterwards.
    saveNewEntry(stores, QStringLiteral("persistent"));
    EXPECT_EQ(stores.describeEntry(),
              QStringLiteral("New name persistent n1@0 n2@1 n3@2 no script"));
}

}  // namespace
}  // namespace vantrel
