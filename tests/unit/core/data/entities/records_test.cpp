/*
 * Unit tests for the catalogue's value records: five command kinds, programs, categories and
 * script files. Factory helpers build one sample of each command kind against a shared program id.
 * The tests check that each record keeps its kind name after being converted to BaseCommand, and
 * that copyCommandWith replaces only the id or index it is given. They also check that equality
 * and qHash tell apart records differing in a single field or only in kind, that equal records
 * share one QHash or QSet entry, and the exact text of each toString form and enumeration.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include "core/data/entities/category.h"
#include "core/data/entities/commands/base_command.h"
#include "core/data/entities/program.h"
#include "core/data/entities/script_file.h"

using namespace vantrel;

namespace {

// Every sample command uses this as its fkProgramId, so samples differ only in their own fields;
// sampleProgram's id has the same text.
const QString kProgramId = QStringLiteral("p-1");

// Fields in order: id, program id, index 0, executable, expected exit code 3010, and arguments.
// The equality test swaps and drops these arguments, so their order and count matter.
CommandExecute sampleExecute() {
    return {QStringLiteral("e-1"),
            kProgramId,
            0,
            FileSystemEntity::file(QStringLiteral("setup.exe")),
            3010,
            {QStringLiteral("/quiet"), QStringLiteral("/norestart")}};
}
// The source is a directory and the destination a file, so the string form must print both entity
// kinds: "Directory: 'src'" and "File: 'dst'".
CommandCopy sampleCopy() {
    return {QStringLiteral("c-1"), kProgramId, 1,
            FileSystemEntity::directory(QStringLiteral("src")),
            FileSystemEntity::file(QStringLiteral("dst"))};
}
// The last field is the recursive flag, printed as "recursive: true".
CommandDelete sampleDelete() {
    return {QStringLiteral("d-1"), kProgramId, 2, FileSystemEntity::file(QStringLiteral("tmp")),
            true};
}
// These are the same field types as CommandCopy. The copy-versus-move test relies on the two kinds
// having the same shape.
CommandMove sampleMove() {
    return {QStringLiteral("m-1"), kProgramId, 3, FileSystemEntity::file(QStringLiteral("a")),
            FileSystemEntity::file(QStringLiteral("b"))};
}
// The C++ literal holds a single backslash, which the string form prints unescaped as install\app.
CommandMakeDir sampleMakeDir() {
    return {QStringLiteral("k-1"), kProgramId, 4,
            FileSystemEntity::directory(QStringLiteral("install\\app"))};
}

// Each kind-specific record is converted to BaseCommand. The order, exec, copy, delete, move,
// makedir, is what commandNameFollowsTheKind compares against. Each sample's index (0 to 4)
// matches its position here.
QList<BaseCommand> oneOfEachKind() {
    return {sampleExecute(), sampleCopy(), sampleDelete(), sampleMove(), sampleMakeDir()};
}

// The positional fields are id, category id, name, description, selectedByDefault true,
// forceInstall false and the storage type. The string-form test expects exactly this order.
Program sampleProgram() {
    return {QStringLiteral("p-1"),
            QStringLiteral("c-1"),
            QStringLiteral("Editor"),
            QStringLiteral("A text editor"),
            true,
            false,
            ProgramCommandStorageType::persistent};
}

}  // namespace

// Checks that commandName still reports the original kind after the record has been converted to
// BaseCommand.
TEST(CommandRecords, commandNameFollowsTheKind) {
    const QList<CommandName> expected{CommandName::exec, CommandName::copy, CommandName::delete_,
                                      CommandName::move, CommandName::makedir};
    QList<CommandName> actual;
    for (const auto& command : oneOfEachKind()) actual << command.commandName();
    EXPECT_EQ(actual, expected);
}

// copyCommandWith takes an optional id and then an optional index. An absent argument keeps the
// current value, so calling it with no arguments must give an equal record.
TEST(CommandRecords, copyCommandWithReplacesOnlyWhatIsGiven) {
    for (const auto& command : oneOfEachKind()) {
        // The trace prints the record's string form, so a failure shows which of the five kinds
        // broke.
        SCOPED_TRACE(command.toString().toStdString());
        EXPECT_EQ(command.copyCommandWith(), command);

        // Passing std::nullopt for the id keeps it unchanged, while the index becomes 42.
        const BaseCommand reindexed = command.copyCommandWith(std::nullopt, 42);
        EXPECT_EQ(reindexed.index(), 42);
        EXPECT_EQ(reindexed.id(), command.id());
        EXPECT_EQ(reindexed.fkProgramId(), command.fkProgramId());
        EXPECT_EQ(reindexed.commandName(), command.commandName());
        // Only the index differs: putting the old index back gives the original record.
        EXPECT_EQ(reindexed.copyCommandWith(std::nullopt, command.index()), command);

        // Giving only the id leaves the index at its default of absent, so it is kept.
        const BaseCommand renamed = command.copyCommandWith(QStringLiteral("new-id"));
        EXPECT_EQ(renamed.id(), QStringLiteral("new-id"));
        EXPECT_EQ(renamed.index(), command.index());
        EXPECT_EQ(renamed.copyCommandWith(command.id()), command);

        // An empty QString counts as a given value, not an absent one. The id becomes empty
        // instead of staying "e-1", "c-1" and so on.
        const BaseCommand both = command.copyCommandWith(QString(), 7);
        EXPECT_EQ(both.id(), QString());
        EXPECT_EQ(both.index(), 7);
    }
}

// Builds records the way a script's commands are built: empty ids and increasing indexes, with
// another program's record in between. Renaming one record with copyCommandWith must leave every
// other record unchanged.
TEST(CommandRecords, commandsOfAScriptKeepTheirOwnIdsThoughTheyAreMadeOneAfterAnother) {
    // Made as a script's commands are: no id, the same program, one after another; a command
    // of another program in between.
    const CommandMakeDir first("", "editor", 0, FileSystemEntity::directory("a"));
    const CommandMakeDir second("", "editor", 1, FileSystemEntity::directory("b"));
    const CommandMakeDir other("", "player", 0, FileSystemEntity::directory("c"));
    const CommandMakeDir third("", "editor", 2, FileSystemEntity::directory("d"));

    // On a CommandMakeDir, copyCommandWith returns a CommandMakeDir, so the result can be stored
    // without converting it to BaseCommand.
    const CommandMakeDir named = second.copyCommandWith(QStringLiteral("cmd-2"));
    EXPECT_EQ(named.id(), QStringLiteral("cmd-2"));
    EXPECT_EQ(named.fkProgramId(), QStringLiteral("editor"));
    // Takes pointers so the same checks run over the three "editor" records without copying them.
    for (const CommandMakeDir* unchanged : {&first, &second, &third}) {
        EXPECT_EQ(unchanged->id(), QString());
        EXPECT_EQ(unchanged->fkProgramId(), QStringLiteral("editor"));
    }
    EXPECT_EQ(other.id(), QString());
    EXPECT_EQ(other.fkProgramId(), QStringLiteral("player"));
    // The next command of the program is still made without an id.
    const CommandMakeDir fourth("", "editor", 3, FileSystemEntity::directory("e"));
    EXPECT_EQ(fourth.id(), QString());
    EXPECT_EQ(fourth.fkProgramId(), QStringLiteral("editor"));
}

// The kind-specific copyCommandWith must carry over fields that BaseCommand does not list, here
// the arguments and the expected exit code.
TEST(CommandRecords, kindSpecificCopyCommandWithKeepsTheKind) {
    const CommandExecute moved = sampleExecute().copyCommandWith(std::nullopt, 9);
    EXPECT_EQ(moved.index(), 9);
    EXPECT_EQ(moved.arguments(), sampleExecute().arguments());
    EXPECT_EQ(moved.expectedExitCode(), sampleExecute().expectedExitCode());
}

// Each case changes exactly one field of the sample exec command. Both equality and the hash must
// tell the result apart from the original.
TEST(CommandRecords, equalityAndHashCoverEveryField) {
    const CommandExecute exec = sampleExecute();
    // Storing the other record as BaseCommand makes every comparison go through the base type.
    struct Case {
        const char* what;
        BaseCommand other;
    };
    const QList<Case> cases{
        {"id", exec.copyCommandWith(QStringLiteral("e-2"))},
        {"index", exec.copyCommandWith(std::nullopt, 5)},
        {"fkProgramId",
         CommandExecute(exec.id(), QStringLiteral("p-2"), exec.index(), exec.executableFile(),
                        exec.expectedExitCode(), exec.arguments())},
        {"executable path", CommandExecute(exec.id(), kProgramId, exec.index(),
                                           FileSystemEntity::file(QStringLiteral("other.exe")),
                                           exec.expectedExitCode(), exec.arguments())},
        {"executable kind",
         CommandExecute(exec.id(), kProgramId, exec.index(),
                        FileSystemEntity::directory(exec.executableFile().path()),
                        exec.expectedExitCode(), exec.arguments())},
        {"absent exit code", CommandExecute(exec.id(), kProgramId, exec.index(),
                                            exec.executableFile(), std::nullopt, exec.arguments())},
        {"exit code 0 is not absent", CommandExecute(exec.id(), kProgramId, exec.index(),
                                                     exec.executableFile(), 0, exec.arguments())},
        {"argument order",
         CommandExecute(exec.id(), kProgramId, exec.index(), exec.executableFile(),
                        exec.expectedExitCode(),
                        {QStringLiteral("/norestart"), QStringLiteral("/quiet")})},
        {"argument count",
         CommandExecute(exec.id(), kProgramId, exec.index(), exec.executableFile(),
                        exec.expectedExitCode(), {QStringLiteral("/quiet")})},
    };
    const BaseCommand base = exec;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(base, c.other);
        // A hash collision for any single-field change fails this test, although QHash itself
        // would tolerate one.
        EXPECT_NE(qHash(base), qHash(c.other));
    }
    // A record rebuilt from the same field values must compare equal and hash the same.
    const BaseCommand same =
        CommandExecute(exec.id(), kProgramId, exec.index(), exec.executableFile(),
                       exec.expectedExitCode(), exec.arguments());
    EXPECT_EQ(base, same);
    EXPECT_EQ(qHash(base), qHash(same));
    // Hashing a CommandExecute directly and hashing it through BaseCommand give the same value.
    EXPECT_EQ(qHash(exec), qHash(base));
}

// A copy and a move built from identical fields are still different records, because the kind
// takes part in equality and hashing.
TEST(CommandRecords, copyAndMoveWithTheSameFieldsAreDifferentRecords) {
    const CommandCopy copy = sampleCopy();
    const CommandMove move(copy.id(), copy.fkProgramId(), copy.index(), copy.sourceFile(),
                           copy.destinationFile());
    EXPECT_NE(BaseCommand(copy), BaseCommand(move));
    EXPECT_NE(qHash(BaseCommand(copy)), qHash(BaseCommand(move)));
    // The duplicate copy collapses, leaving one copy and one move, so the size is 2.
    QSet<BaseCommand> set{copy, move, copy};
    EXPECT_EQ(set.size(), 2);
}

TEST(CatalogueRecords, equalRecordsKeyTheSameMapEntry) {
    QHash<Program, int> byProgram;
    byProgram[sampleProgram()] = 1;
    // An equal key overwrites the entry made by the line above, so this key's value is now 2.
    byProgram[sampleProgram()] = 2;
    // An absent description (std::nullopt) and an empty one (QString()) are different keys. The
    // map ends with three entries: the sample, this one and the next.
    const Program noDescription(QStringLiteral("p-1"), QStringLiteral("c-1"),
                                QStringLiteral("Editor"), std::nullopt, true, false,
                                ProgramCommandStorageType::persistent);
    const Program emptyDescription(QStringLiteral("p-1"), QStringLiteral("c-1"),
                                   QStringLiteral("Editor"), QString(), true, false,
                                   ProgramCommandStorageType::persistent);
    byProgram[noDescription] = 3;
    byProgram[emptyDescription] = 4;
    EXPECT_EQ(byProgram.size(), 3);
    EXPECT_EQ(byProgram.value(sampleProgram()), 2);
    EXPECT_NE(noDescription, emptyDescription);

    // Each program differs from sampleProgram in one field, in order: id, category id, name (only
    // letter case), selectedByDefault, forceInstall and storage type.
    const QList<Program> changedOneField{
        Program(QStringLiteral("p-2"), QStringLiteral("c-1"), QStringLiteral("Editor"),
                QStringLiteral("A text editor"), true, false,
                ProgramCommandStorageType::persistent),
        Program(QStringLiteral("p-1"), QStringLiteral("c-2"), QStringLiteral("Editor"),
                QStringLiteral("A text editor"), true, false,
                ProgramCommandStorageType::persistent),
        Program(QStringLiteral("p-1"), QStringLiteral("c-1"), QStringLiteral("editor"),
                QStringLiteral("A text editor"), true, false,
                ProgramCommandStorageType::persistent),
        Program(QStringLiteral("p-1"), QStringLiteral("c-1"), QStringLiteral("Editor"),
                QStringLiteral("A text editor"), false, false,
                ProgramCommandStorageType::persistent),
        Program(QStringLiteral("p-1"), QStringLiteral("c-1"), QStringLiteral("Editor"),
                QStringLiteral("A text editor"), true, true, ProgramCommandStorageType::persistent),
        Program(QStringLiteral("p-1"), QStringLiteral("c-1"), QStringLiteral("Editor"),
                QStringLiteral("A text editor"), true, false, ProgramCommandStorageType::script),
    };
    for (const auto& other : changedOneField) {
        SCOPED_TRACE(other.toString().toStdString());
        EXPECT_NE(other, sampleProgram());
        EXPECT_FALSE(byProgram.contains(other));
    }

    // Category comparison is case-sensitive. The exact duplicate collapses but "tools" stays
    // separate, which gives 2.
    QSet<Category> categories{Category(QStringLiteral("a"), QStringLiteral("Tools")),
                              Category(QStringLiteral("a"), QStringLiteral("Tools")),
                              Category(QStringLiteral("a"), QStringLiteral("tools"))};
    EXPECT_EQ(categories.size(), 2);
    // A ScriptFile's path takes part in equality, so only the two x.vts entries merge.
    QSet<ScriptFile> scripts{
        ScriptFile(QStringLiteral("s"), QStringLiteral("p"), FileSystemEntity::file("x.vts")),
        ScriptFile(QStringLiteral("s"), QStringLiteral("p"), FileSystemEntity::file("x.vts")),
        ScriptFile(QStringLiteral("s"), QStringLiteral("p"), FileSystemEntity::file("y.vts"))};
    EXPECT_EQ(scripts.size(), 2);
}

// Each string form follows the pattern "Type(field: value, ...)" in declaration order. An absent
// optional prints as null, an enum as "Type.value", an entity as "File: 'path'" or "Directory:
// 'path'", and a list as "[a, b]".
TEST(CatalogueRecords, stringFormsListEveryFieldInOrder) {
    struct Case {
        QString actual;
        QString expected;
    };
    const QList<Case> cases{
        {Category(QStringLiteral("id-1"), QStringLiteral("Tools")).toString(),
         QStringLiteral("Category(id: id-1, categoryName: Tools)")},
        {sampleProgram().toString(),
         QStringLiteral("Program(id: p-1, fkCategoryId: c-1, name: Editor, description: A text "
                        "editor, selectedByDefault: true, forceInstall: false, "
                        "programCommandStorageType: ProgramCommandStorageType.persistent)")},
        {Program(QStringLiteral("p"), QStringLiteral("c"), QStringLiteral("n"), std::nullopt, false,
                 true, ProgramCommandStorageType::script)
             .toString(),
         QStringLiteral("Program(id: p, fkCategoryId: c, name: n, description: null, "
                        "selectedByDefault: false, forceInstall: true, "
                        "programCommandStorageType: ProgramCommandStorageType.script)")},
        {ScriptFile(QStringLiteral("s"), QStringLiteral("p"),
                    FileSystemEntity::file(QStringLiteral("a.vts")))
             .toString(),
         QStringLiteral("ScriptFile(id: s, fkProgram: p, path: File: 'a.vts')")},
        {BaseCommand(sampleExecute()).toString(),
         QStringLiteral("CommandExecute(id: e-1, fkProgramId: p-1, index: 0, executableFile: "
                        "File: 'setup.exe', expectedExitCode: 3010, arguments: [/quiet, "
                        "/norestart])")},
        {CommandExecute(QStringLiteral("e"), QStringLiteral("p"), -1,
                        FileSystemEntity::file(QStringLiteral("x")), std::nullopt, {})
             .toString(),
         QStringLiteral("CommandExecute(id: e, fkProgramId: p, index: -1, executableFile: File: "
                        "'x', expectedExitCode: null, arguments: [])")},
        {sampleCopy().toString(),
         QStringLiteral("CommandCopy(id: c-1, fkProgramId: p-1, index: 1, sourceFile: Directory: "
                        "'src', destinationFile: File: 'dst')")},
        {sampleDelete().toString(),
         QStringLiteral("CommandDelete(id: d-1, fkProgramId: p-1, index: 2, targetEntity: File: "
                        "'tmp', recursive: true)")},
        {sampleMove().toString(),
         QStringLiteral("CommandMove(id: m-1, fkProgramId: p-1, index: 3, sourceFile: File: 'a', "
                        "destinationFile: File: 'b')")},
        {sampleMakeDir().toString(),
         QStringLiteral("CommandMakeDir(id: k-1, fkProgramId: p-1, index: 4, targetDirectory: "
                        "Directory: 'install\\app')")},
        // Placeholder-like texts in values are printed as they are.
        {Category(QStringLiteral("%2"), QStringLiteral("100% %1")).toString(),
         QStringLiteral("Category(id: %2, categoryName: 100% %1)")},
    };
    // A plain loop with no trace: a failure shows both strings, and that is enough to identify the
    // case.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// Fixes the enumerations' printed names and ProgramCommandStorageType's underlying ints (script 0,
// persistent 1), so reordering the enumerators fails here.
TEST(CatalogueEnumerations, stringFormsAndOrdinals) {
    QStringList names;
    // kAllCommandNames must list the names in this order. CommandName::delete_ prints as "delete",
    // without the trailing underscore.
    for (CommandName name : kAllCommandNames) names << toString(name);
    EXPECT_EQ(names, QStringList({"CommandName.exec", "CommandName.copy", "CommandName.delete",
                                  "CommandName.move", "CommandName.makedir"}));
    EXPECT_EQ(static_cast<int>(ProgramCommandStorageType::script), 0);
    EXPECT_EQ(static_cast<int>(ProgramCommandStorageType::persistent), 1);
    EXPECT_EQ(toString(ProgramCommandStorageType::script),
              QStringLiteral("ProgramCommandStorageType.script"));
    EXPECT_EQ(toString(ProgramCommandStorageType::persistent),
              QStringLiteral("ProgramCommandStorageType.persistent"));
}
