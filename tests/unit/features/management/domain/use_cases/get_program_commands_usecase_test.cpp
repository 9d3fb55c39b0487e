/*
 * Tests that GetProgramCommandsUsecase loads a program's commands from the database or from its
 * script file, depending only on the program's storage type. It also checks that every returned
 * node starts unselected and idle. The fixture stores each program with one database
 * make-directory command and, when a path is given, a script-file record. Both sources therefore
 * exist, and only the storage type can choose between them. Scripts are parsed through a
 * ParseScriptFileUsecase built on a parser for the working directory's root, and a script that
 * fails to parse surfaces as a thrown ScriptParseError.
 */
#include "features/management/domain/use_cases/get_program_commands_usecase.h"

#include <gtest/gtest.h>

#include "core/data/data_sources/category_local_data_source.h"
#include "core/data/data_sources/command_local_persistent_data_source.h"
#include "core/data/data_sources/program_local_data_source.h"
#include "core/data/data_sources/script_file_local_data_source.h"
#include "core/providers/global_providers.h"
#include "features/management/domain/command_parser/script_parse_error.h"
#include "support/install_test_files.h"
#include "support/vantrel_parser_fixture.h"
#include "unit/core/data/catalogue_test_support.h"

namespace vantrel {
namespace {

using test::awaitTask;

class GetProgramCommandsUsecaseTest : public test::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        programs = std::make_shared<ProgramLocalDataSource>(database());
        // Creates category c, which every program stored by storeProgram names.
        awaitTask(CategoryLocalDataSource(database()).createCategory(test::category("c")));
        commands = std::make_shared<CommandLocalPersistentDataSource>(database());
        scriptFiles = std::make_shared<ScriptFileLocalDataSource>(database());
        const QString root = rootDirectoryPathOf(QDir::currentPath());
        usecase = std::make_shared<GetProgramCommandsUsecase>(
            commands,
            std::make_shared<ParseScriptFileUsecase>(
                std::make_shared<const VantrelParser>(test::makeParser(root, "editing"))),
            scriptFiles);
    }

    /// Stores program `id` with one database command and a script-file record for `script`.
    Program storeProgram(const QString& id, ProgramCommandStorageType storage,
                         const QString& script) {
        const Program p = test::program(id, "c", id, storage);
        awaitTask(programs->insert(p));
        awaitTask(commands->replaceCommandsOfProgram(
            id, {CommandMakeDir("", id, 0, FileSystemEntity::directory("from-database"))}));
        // An empty path stores no script-file record, which gives a script program with nothing to
        // read.
        if (!script.isEmpty()) {
            awaitTask(scriptFiles->insert(ScriptFile("", id, FileSystemEntity::file(script))));
        }
        return p;
    }

    /// The target folders of the loaded make-directory commands, checking each node is fresh.
    QStringList load(const Program& program) {
        QStringList out;
        // Each node is checked, then reduced to its make-directory target, or to the command's
        // text for any other kind, so results compare as plain strings.
        for (const auto& node : awaitTask(usecase->call(program))) {
            EXPECT_FALSE(node->isSelected);
            EXPECT_EQ(node->executionState, ExecutionState::idle);
            const auto* makeDir = node->command.as<CommandMakeDir>();
            out.append(makeDir ? makeDir->targetDirectory().path() : node->command.toString());
        }
        return out;
    }

    std::shared_ptr<ProgramLocalDataSource> programs;
    std::shared_ptr<CommandLocalPersistentDataSource> commands;
    std::shared_ptr<ScriptFileLocalDataSource> scriptFiles;
    std::shared_ptr<GetProgramCommandsUsecase> usecase;
};

TEST_F(GetProgramCommandsUsecaseTest, theStorageTypeAloneDecidesWhereCommandsComeFrom) {
    // The comment line produces no command, so a script program loads exactly first and second.
    testing::writeFile("script.vts", "makedir -p first\n# a comment\nmakedir -p second\n");
    // A persistent program ignores its script record. A script program with no record, or whose
    // file is missing, loads an empty list instead of failing.
    const struct {
        const char* name;
        ProgramCommandStorageType storage;
        QString script;
        QStringList expected;
    } cases[] = {
        {"database, script ignored",
         ProgramCommandStorageType::persistent,
         "script.vts",
         {"from-database"}},
        {"script, database ignored",
         ProgramCommandStorageType::script,
         "script.vts",
         {"first", "second"}},
        {"script without a record", ProgramCommandStorageType::script, "", {}},
        {"script file missing", ProgramCommandStorageType::script, "gone.vts", {}},
    };
    // The counter gives each case its own program id, p1 to p4, so records from earlier cases
    // never mix in.
    int n = 0;
    for (const auto& c : cases) {
        const Program p = storeProgram(QStringLiteral("p%1").arg(++n), c.storage, c.script);
        EXPECT_EQ(load(p), c.expected) << c.name;
    }
}

TEST_F(GetProgramCommandsUsecaseTest, aScriptThatDoesNotParseEndsTheCallWithTheError) {
    testing::writeFile("bad.vts", "makedir -p fine\ncopy -s only-a-source\n");
    const Program p = storeProgram("p", ProgramCommandStorageType::script, "bad.vts");

    // The malformed second line makes the whole load throw, so the first line's command is not
    // returned.
    EXPECT_THROW(load(p), ScriptParseError);
}

}  // namespace
}  // namespace vantrel
