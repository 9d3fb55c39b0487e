#pragma once

// A catalogue that makes the entry editor work for its room: long category and program names,
// and one entry holding a command of every kind with long paths and arguments.
#include <QTest>

#include "core/async/blocking_wait.h"
#include "core/providers/data_source_providers.h"
#include "support/main_window_harness.h"

namespace vantrel::testing {

inline constexpr const char* kLongCategoryName =
    "Development tools and programming environments for the whole team";
inline constexpr const char* kLongProgramName =
    "Visual Studio Code with every extension the team uses";
inline constexpr const char* kLongExecutablePath =
    "install\\development\\editors\\visual studio code\\1.85.1\\VSCodeUserSetup-x64-1.85.1.exe";
inline constexpr const char* kLongCopySource =
    "install\\development\\editors\\visual studio code\\settings\\settings.json";
inline constexpr const char* kLongCopyDestination =
    "C:\\Users\\Public\\AppData\\Roaming\\Code\\User\\settings.json";
inline constexpr const char* kMoveSource = "install\\keybindings.json";
inline constexpr const char* kMoveDestination = "C:\\Users\\Public\\keybindings.json";
inline constexpr const char* kDeleteTarget = "C:\\Users\\Public\\Desktop\\Visual Studio Code.lnk";
inline constexpr const char* kMakeFolderTarget = "C:\\Projects";

/// Seeds the catalogue: the entry "everything" (persistent, in the long category) with the
/// commands exec, copy, move, delete and makedir in that order, a second long-named entry
/// beside it, and a short category with one entry. False when the feed does not show them.
inline bool seedEditorCatalogue(MainWindowHarness& harness) {
    auto& c = harness.container();
    auto categories = c.read(categoryDataSourceProvider);
    auto programs = c.read(programDataSourceProvider);
    blockingWait(categories->createCategory(Category("dev", kLongCategoryName)));
    blockingWait(categories->createCategory(Category("tools", "Tools")));
    blockingWait(programs->insert(
        Program("everything", "dev", kLongProgramName,
                QString("The editor, its settings and a shortcut, for every developer machine"),
                true, false, ProgramCommandStorageType::persistent)));
    blockingWait(
        c.read(commandDataSourceProvider)
            ->insertAll({
                CommandExecute("c1", "everything", 0, FileSystemEntity::file(kLongExecutablePath),
                               0, {"/VERYSILENT", "/MERGETASKS=!runcode,addcontextmenufiles"}),
                CommandCopy("c2", "everything", 1, FileSystemEntity::file(kLongCopySource),
                            FileSystemEntity::file(kLongCopyDestination)),
                CommandMove("c3", "everything", 2, FileSystemEntity::file(kMoveSource),
                            FileSystemEntity::file(kMoveDestination)),
                CommandDelete("c4", "everything", 3, FileSystemEntity::file(kDeleteTarget), false),
                CommandMakeDir("c5", "everything", 4,
                               FileSystemEntity::directory(kMakeFolderTarget)),
            }));
    blockingWait(programs->insert(Program(
        "second", "dev", "Microsoft SQL Server Management Studio and its command-line tools",
        std::nullopt, false, true, ProgramCommandStorageType::persistent)));
    blockingWait(programs->insert(Program("archiver", "tools", "7-Zip", std::nullopt, false, false,
                                          ProgramCommandStorageType::persistent)));
    const bool shown =
        QTest::qWaitFor([&] { return harness.visibleItem("programRow_archiver") != nullptr; });
    harness.settle();
    return shown;
}

}  // namespace vantrel::testing
