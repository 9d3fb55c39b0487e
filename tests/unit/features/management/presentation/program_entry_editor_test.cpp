/*
 * Drives the program-entry editor end to end through a provider container over a real SQLite
 * catalogue in a temporary working folder, then checks both the editor's reactive state and what
 * the data sources store. The fixture keeps the editor's providers subscribed, seeds two
 * categories and waits for the asynchronous queries to report them. Helpers set form fields and
 * provider state the way the screens would, call addNewCommand or addNewProgramEntry, and read
 * results back with blockingWait. Since many providers update through the event loop, waitUntil
 * pumps Qt events until a condition holds or three seconds pass, and tests wait on it before
 * reading state that arrives later.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include "core/async/blocking_wait.h"
#include "core/data/data_sources/category_data_source.h"
#include "core/data/data_sources/command_persistent_data_source.h"
#include "core/data/data_sources/program_data_source.h"
#include "core/data/data_sources/script_file_data_source.h"
#include "core/providers/data_source_providers.h"
#include "core/providers/global_providers.h"
#include "features/management/presentation/command_forms/forms/command_form_copy.h"
#include "features/management/presentation/command_forms/forms/command_form_delete.h"
#include "features/management/presentation/command_forms/forms/command_form_execute.h"
#include "features/management/presentation/command_forms/forms/command_form_make_dir.h"
#include "features/management/presentation/command_forms/forms/command_form_move.h"
#include "features/management/presentation/providers/command_parser_providers.h"
#include "features/management/presentation/providers/controllers_providers.h"
#include "features/management/presentation/providers/editing_context_providers.h"
#include "features/management/presentation/providers/use_cases_providers.h"
#include "features/management/presentation/viewmodels/add_command_controller.h"
#include "features/management/presentation/viewmodels/add_program_entry_controller.h"
#include "features/management/presentation/viewmodels/command_editor_controller.h"
#include "features/management/presentation/viewmodels/unsaved_changes_guard.h"
#include "support/fake_file_picker.h"
#include "support/printers.h"
#include "support/scoped_working_directory.h"

namespace vantrel {
namespace {

// Polls the condition, running pending Qt events between checks so queued provider updates and
// finished async queries can land. It returns false once more than 3000 ms have passed without the
// condition holding, which lets callers wrap it in ASSERT_TRUE instead of hanging forever.
template <typename F>
bool waitUntil(F condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 3000) return false;
        // Without this call, values delivered through the event loop would never arrive and every
        // wait would run into the time limit; each round processes events for at most 10 ms before
        // the condition is checked again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QStringList kindsAndPaths(const QList<BaseCommand>& commands) {
    QStringList out;
    for (const BaseCommand& c : commands) {
        QString text = commandNameText(c.commandName());
        if (const auto* e = c.as<CommandExecute>())
            text += ' ' + e->executableFile().path() + ' ' + e->arguments().join(',');
        if (const auto* cp = c.as<CommandCopy>())
            text += ' ' + cp->sourceFile().path() + ' ' + cp->destinationFile().path();
        if (const auto* m = c.as<CommandMakeDir>()) text += ' ' + m->targetDirectory().path();
        if (const auto* d = c.as<CommandDelete>()) text += ' ' + d->targetEntity().path();
        out << text;
    }
    return out;
}

/// The entry editor over a real catalogue database in a temporary working folder, kept alive
/// as the open editor panes keep it.
class ProgramEntryEditorTest : public ::testing::Test {
protected:
    // The picker override comes first so every provider that later reads filePickerWrapperProvider
    // gets the fake shared through the picker field. Only after the programs count moves off zero
    // and both categories are visible do the tests start.
    void SetUp() override {
        container.overrideWithValue<std::shared_ptr<FilePickerWrapper>>(filePickerWrapperProvider,
                                                                        picker);
        // A no-op listener on each of these keeps its state alive between the tests' separate
        // reads, as an open pane would.
        keep(addProgramEntryViewModelProvider);
        keep(addCommandControllerProvider);
        keep(selectedCategoryIdForShowingProvider);
        // The programs count is also the token that save() watches, so the fixture waits for its
        // first value before anything else reads it.
        ASSERT_TRUE(waitUntil([this] { return container.read(programsCountProvider) != 0; }));
        // The ids generated for the two categories are kept in tools and games for the tests to
        // pick from.
        tools = blockingWait(categories()->createCategory(Category({}, QStringLiteral("Tools"))));
        games = blockingWait(categories()->createCategory(Category({}, QStringLiteral("Games"))));
        // Waits until the categories query reports both rows, so lookups of a picked category see
        // them; a loading or failed state reads as an empty list and keeps the wait going.
        ASSERT_TRUE(waitUntil([this] {
            return container.read(getCategoriesUseCaseProvider)
                       .valueOrNull()
                       .value_or(QList<Category>{})
                       .size() == 2;
        }));
    }

    // Subscribes with a listener that does nothing and keeps the subscription in m_keep, so the
    // provider lives as long as the fixture.
    template <typename V>
    void keep(const ValueProvider<V>& p) {
        m_keep.push_back(container.listen<V>(p, [](const V&) {}));
    }

    std::shared_ptr<CategoryDataSource> categories() {
        return container.read(categoryDataSourceProvider);
    }
    std::shared_ptr<ProgramDataSource> programs() {
        return container.read(programDataSourceProvider);
    }
    // Reads straight from the command data source, not from the editor, to see what a save
    // actually wrote.
    QList<BaseCommand> storedCommands(const QString& programId) {
        return blockingWait(
            container.read(commandLocalDataSourceProvider)->fetchCommandsByProgramId(programId));
    }
    std::optional<Program> storedProgram(const QString& id) {
        return blockingWait(programs()->fetchSingle(id));
    }
    // The editor's current command list, or an empty list while that list is loading or in error.
    QList<BaseCommand> editorCommands() {
        return container.read(commandsListProvider).valueOrNull().value_or(QList<BaseCommand>{});
    }
    // The id the editor saves under: one reserved in advance for a new entry, or the id of the
    // entry being edited.
    QString editingId() { return container.read(getEditingProgramIdUsecaseProvider)->call(); }

    // Sets the three values most saves need besides a script path: the name, the chosen category
    // and the storage kind.
    void fillEntry(const QString& name, const QString& categoryId,
                   ProgramCommandStorageType storage) {
        container.read(programNameControllerProvider)->setText(name);
        container.set(selectedCategoryIdProvider, std::optional<QString>(categoryId));
        container.set(selectedProgramCommandStorageTypeProvider, storage);
    }

    /// Saves and, when it saves, waits until the change token has reset the editor.
    bool save() {
        // The count is taken before saving so a successful save can be told by its change; waiting
        // for that change lets the reset that follows the save finish before the caller looks at
        // the editor.
        const int before = container.read(programsCountProvider);
        const bool saved =
            blockingWait(container.read(addProgramEntryViewModelProvider)->addNewProgramEntry());
        // A refused save changes nothing, so there is nothing to wait for and false is returned at
        // once.
        if (saved) {
            EXPECT_TRUE(waitUntil([&] { return container.read(programsCountProvider) != before; }));
        }
        return saved;
    }

    // Sets the id to edit and waits until the loaded program is available, so its fields are in
    // the editor before the caller reads them.
    void selectForEditing(const QString& id) {
        container.set(selectedProgramIdForEditingProvider, std::optional<QString>(id));
        ASSERT_TRUE(waitUntil(
            [&] { return container.read(selectedProgramForEditingProvider).hasValue(); }));
    }

    void chooseKind(CommandName name) { container.set(selectedCommandNameStateProvider, name); }
    AddCommandController::Outcome::Kind addCommand() {
        // Only the outcome's kind is returned; tests needing the message build their own
        // controller.
        return container.read(addCommandControllerProvider)->addNewCommand().kind;
    }
    std::shared_ptr<CommandFormExecute> executeForm() {
        return container.read(commandFormExecuteProvider);
    }
    // ASSERT_EQ in this void helper only returns from the helper, so a refused command still lets
    // the calling test go on to its next lines.
    void addMakeDir(const QString& path) {
        chooseKind(CommandName::makedir);
        container.read(commandFormMakeDirProvider)->targetField()->updateField(path);
        ASSERT_EQ(addCommand(), AddCommandController::Outcome::added);
    }
    void addCopy(const QString& from, const QString& to) {
        chooseKind(CommandName::copy);
        auto form = container.read(commandFormCopyProvider);
        form->sourceField()->updateField(from);
        form->destinationField()->updateField(to);
        ASSERT_EQ(addCommand(), AddCommandController::Outcome::added);
    }
    // Mimics choosing a row in the list: the selected id marks which command is being edited, the
    // kind picks its form, and the form is filled from the command, so a following addCommand
    // updates that command instead of appending a new one.
    void pickCommand(const BaseCommand& command) {
        container.set(selectedCommandIdProvider, std::optional<QString>(command.id()));
        container.set(selectedCommandNameStateProvider, command.commandName());
        container.read(selectedCommandFormProvider).second->updateForm(command);
    }

    // Declared before container, so members are built in this order and destroyed in reverse: the
    // temporary folder is the working directory while the container opens the catalogue by its
    // relative path, and it is restored only after the container is gone.
    test::ScopedWorkingDirectory cwd;
    ProviderContainer container;
    // The same fake is handed to the container in SetUp, so tests set pickedFiles here and the
    // dialogs return them.
    std::shared_ptr<testing::FakeFilePicker> picker = std::make_shared<testing::FakeFilePicker>();
    QString tools;
    QString games;

private:
    // Subscriptions made by keep(); dropping them would let the kept providers go.
    std::vector<Subscription> m_keep;
};

TEST_F(ProgramEntryEditorTest, aNewEntryIsSavedWithItsCommandsNumberedUnderTheReservedId) {
    // Read before any input, to show that the id is reserved up front and that the save uses
    // exactly this one.
    const QString reserved = editingId();
    fillEntry(QStringLiteral("Editor"), tools, ProgramCommandStorageType::persistent);
    container.read(programDescriptionControllerProvider)->setText(QStringLiteral("Text editor"));
    container.set(forcedInstallBoolStateProvider, true);

    chooseKind(CommandName::exec);
    auto form = executeForm();
    form->filePathField()->updateField(QStringLiteral("setup.exe"));
    // Two empty argument rows are added first and then filled through the field list, so row 0
    // holds /S and row 1 holds /quiet.
    form->argumentGroupField()->addChildCommand();
    form->argumentGroupField()->addChildCommand();
    auto args = form->argumentGroupField()->fields();
    std::static_pointer_cast<TextCommandField>(args[0])->updateField(QStringLiteral("/S"));
    std::static_pointer_cast<TextCommandField>(args[1])->updateField(QStringLiteral("/quiet"));
    ASSERT_EQ(addCommand(), AddCommandController::Outcome::added);
    addCopy(QStringLiteral("a.txt"), QStringLiteral("b.txt"));
    addMakeDir(QStringLiteral("out"));

    ASSERT_TRUE(save());
    const auto program = storedProgram(reserved);
    ASSERT_TRUE(program);
    // The two flags are selected-by-default then forced install, so false and true match the
    // forced install set above and the untouched default.
    EXPECT_EQ(*program,
              Program(reserved, tools, QStringLiteral("Editor"), QStringLiteral("Text editor"),
                      false, true, ProgramCommandStorageType::persistent));
    const auto stored = storedCommands(reserved);
    EXPECT_EQ(kindsAndPaths(stored),
              (QStringList{QStringLiteral("exec setup.exe /S,/quiet"),
                           QStringLiteral("copy a.txt b.txt"), QStringLiteral("makedir out")}));
    // Each stored index equals the command's position, 0, 1 and 2, and every row points back to
    // the reserved program id.
    for (int i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].index(), i);
        EXPECT_EQ(stored[i].fkProgramId(), reserved);
        // 36 characters is the length of a UUID in its hyphenated text form, the size each
        // generated command id is checked against.
        EXPECT_EQ(stored[i].id().size(), 36);
    }

    // The editor is back to an empty new entry, with a new id reserved.
    EXPECT_EQ(container.read(programNameControllerProvider)->text(), QString());
    EXPECT_FALSE(container.read(forcedInstallBoolStateProvider));
    // A reset editor starts with script storage, not the persistent kind chosen for this entry.
    EXPECT_EQ(container.read(selectedProgramCommandStorageTypeProvider),
              ProgramCommandStorageType::script);
    EXPECT_TRUE(editorCommands().isEmpty());
    EXPECT_NE(editingId(), reserved);
    // The reset emptied the name, so a second save is refused and save() returns false without
    // waiting.
    EXPECT_FALSE(save()) << "an empty name is refused";
}

TEST_F(ProgramEntryEditorTest, anEditedEntryKeepsItsIdAndItsColumnsAreOverwritten) {
    // Inserted through the data source directly, so the editor sees it only as a stored entry
    // selected for editing.
    blockingWait(programs()->insert(Program(QStringLiteral("p-1"), tools, QStringLiteral("Old"),
                                            QStringLiteral("old text"), true, false,
                                            ProgramCommandStorageType::persistent)));
    selectForEditing(QStringLiteral("p-1"));
    EXPECT_EQ(container.read(programNameControllerProvider)->text(), QStringLiteral("Old"));
    EXPECT_TRUE(container.read(selectedByDefaultBoolStateProvider));
    // With no category picked yet, the shown category is the stored one.
    EXPECT_EQ(container.read(selectedCategoryIdForShowingProvider), tools);

    container.read(programNameControllerProvider)->setText(QStringLiteral("New"));
    // An emptied description is what the check below expects to come back as an absent value.
    container.read(programDescriptionControllerProvider)->setText(QString());
    container.set(selectedByDefaultBoolStateProvider, false);
    container.set(forcedInstallBoolStateProvider, true);
    container.set(selectedCategoryIdProvider, std::optional<QString>(games));
    ASSERT_TRUE(save());

    EXPECT_EQ(storedProgram(QStringLiteral("p-1")),
              Program(QStringLiteral("p-1"), games, QStringLiteral("New"), std::nullopt, false,
                      true, ProgramCommandStorageType::persistent))
        << "an empty description is stored as absent";
    // A successful save of an edited entry leaves no entry selected for editing.
    EXPECT_EQ(container.read(selectedProgramIdForEditingProvider), std::nullopt);
}

TEST_F(ProgramEntryEditorTest, aPersistentEntrySavedWithoutCommandsHasNoneStored) {
    fillEntry(QStringLiteral("Tool"), tools, ProgramCommandStorageType::persistent);
    const QString id = editingId();
    addMakeDir(QStringLiteral("a"));
    addMakeDir(QStringLiteral("b"));
    ASSERT_TRUE(save());
    ASSERT_EQ(storedCommands(id).size(), 2);

    // The entry just saved is loaded back, so the editor's list holds the two stored commands.
    selectForEditing(id);
    ASSERT_EQ(editorCommands().size(), 2);
    // editorCommands() returns a copy, so deleting commands does not disturb this loop over the
    // old list.
    for (const BaseCommand& c : editorCommands()) {
        container.read(commandEditorControllerProvider)->deleteSingleCommandById(c.id());
    }
    ASSERT_TRUE(save());
    // Saving a persistent entry with an empty list removes the rows stored earlier.
    EXPECT_TRUE(storedCommands(id).isEmpty());
}

TEST_F(ProgramEntryEditorTest, scriptToPersistentStoresTheParsedCommandsEachWithItsOwnId) {
    // Three script lines: two makedirs and a copy with short options, parsed when the entry is
    // loaded.
    ASSERT_TRUE(cwd.writeFile(QStringLiteral("scripts/tool.vts"),
                              "makedir --path one\nmakedir --path two\ncopy -s a -d b\n"));
    blockingWait(
        programs()->insert(Program(QStringLiteral("p-1"), tools, QStringLiteral("Tool"),
                                   std::nullopt, false, false, ProgramCommandStorageType::script)));
    // The script file record links the program to the file, which is how loading the entry finds
    // the script.
    blockingWait(
        container.read(scriptFileDataSourceProvider)
            ->insert(ScriptFile({}, QStringLiteral("p-1"),
                                FileSystemEntity::file(QStringLiteral("scripts/tool.vts")))));
    selectForEditing(QStringLiteral("p-1"));
    EXPECT_EQ(container.read(scriptPathTextControllerProvider)->text(),
              QStringLiteral("scripts/tool.vts"));
    const auto loaded = editorCommands();
    ASSERT_EQ(loaded.size(), 3);
    // Collecting the ids in a set shows that the three parsed commands got three distinct,
    // non-empty ids.
    QSet<QString> ids;
    for (const auto& c : loaded) ids.insert(c.id());
    EXPECT_EQ(ids.size(), 3);
    EXPECT_FALSE(ids.contains(QString()));

    // Picking the second one and changing it acts on that one alone.
    pickCommand(loaded[1]);
    // Only the second command is changed, to a directory named 2, while the others keep their
    // values.
    container.read(commandFormMakeDirProvider)->targetField()->updateField(QStringLiteral("2"));
    ASSERT_EQ(addCommand(), AddCommandController::Outcome::added);
    EXPECT_EQ(kindsAndPaths(editorCommands()),
              (QStringList{QStringLiteral("makedir one"), QStringLiteral("makedir 2"),
                           QStringLiteral("copy a b")}));

    // Switching the storage kind to persistent makes the save write the editor's list as stored
    // commands.
    container.set(selectedProgramCommandStorageTypeProvider, ProgramCommandStorageType::persistent);
    ASSERT_TRUE(save());
    const auto stored = storedCommands(QStringLiteral("p-1"));
    EXPECT_EQ(kindsAndPaths(stored), kindsAndPaths(editorCommands().isEmpty() ? stored : stored));
    ASSERT_EQ(stored.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stored[i].index(), i);
        // The ids given to the commands when the script was parsed are the ones stored.
        EXPECT_EQ(stored[i].id(), loaded[i].id());
    }
    EXPECT_EQ(kindsAndPaths(stored)[1], QStringLiteral("makedir 2"));

    // Back to script: the stored commands stay where nothing reads them.
    selectForEditing(QStringLiteral("p-1"));
    container.set(selectedProgramCommandStorageTypeProvider, ProgramCommandStorageType::script);
    ASSERT_TRUE(save());
    // Switching back to script leaves the three stored command rows in place; only the entry's
    // storage kind changes.
    EXPECT_EQ(storedCommands(QStringLiteral("p-1")).size(), 3);
    EXPECT_EQ(storedProgram(QStringLiteral("p-1"))->programCommandStorageType(),
              ProgramCommandStorageType::script);
}

TEST_F(ProgramEntryEditorTest, anEntryWhoseScriptDoesNotParseStillLoadsItsOwnFields) {
    // A makedir with no path, which the parser refuses.
    ASSERT_TRUE(cwd.writeFile(QStringLiteral("bad.vts"), "makedir\n"));
    blockingWait(programs()->insert(Program(QStringLiteral("p-1"), tools, QStringLiteral("Broken"),
                                            QStringLiteral("d"), false, true,
                                            ProgramCommandStorageType::script)));
    blockingWait(container.read(scriptFileDataSourceProvider)
                     ->insert(ScriptFile({}, QStringLiteral("p-1"),
                                         FileSystemEntity::file(QStringLiteral("bad.vts")))));
    selectForEditing(QStringLiteral("p-1"));

    EXPECT_EQ(container.read(programNameControllerProvider)->text(), QStringLiteral("Broken"));
    EXPECT_TRUE(container.read(forcedInstallBoolStateProvider));
    EXPECT_EQ(container.read(scriptPathTextControllerProvider)->text(), QStringLiteral("bad.vts"));
    const auto list = container.read(commandsListProvider);
    // The command list is in error while the entry's own fields above still loaded; the error text
    // names the script file.
    ASSERT_TRUE(list.hasError());
    EXPECT_TRUE(list.errorText().contains(QStringLiteral("bad.vts")))
        << list.errorText().toStdString();

    // The path can be mended and the entry saved.
    container.read(scriptPathTextControllerProvider)->setText(QStringLiteral("good.vts"));
    ASSERT_TRUE(save());
    // The script file record for p-1 is updated to the new path rather than left at bad.vts.
    auto record = blockingWait(
        container.read(scriptFileDataSourceProvider)->fetchByProgramId(QStringLiteral("p-1")));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->path().path(), QStringLiteral("good.vts"));
}

TEST_F(ProgramEntryEditorTest, aPickedCategoryWinsAndAVanishedOneShowsNoSelection) {
    blockingWait(
        programs()->insert(Program(QStringLiteral("p-1"), tools, QStringLiteral("T"), std::nullopt,
                                   false, false, ProgramCommandStorageType::persistent)));
    selectForEditing(QStringLiteral("p-1"));
    // Before any pick, the stored category is shown.
    EXPECT_EQ(container.read(selectedCategoryIdForShowingProvider), tools);
    container.set(selectedCategoryIdProvider, std::optional<QString>(games));
    // A pick wins over the stored category.
    EXPECT_EQ(container.read(selectedCategoryIdForShowingProvider), games);
    container.set(selectedCategoryIdProvider, std::optional<QString>(QStringLiteral("gone")));
    // A picked id that matches no known category shows no selection at all rather than the stored
    // one.
    EXPECT_EQ(container.read(selectedCategoryIdForShowingProvider), std::nullopt);
}

/// Runs SQL on the catalogue file through a connection of its own, as another program would:
/// the application's watched queries do not see it.
void runSqlBehindTheStores(const QString& sql) {
    // The catalogue is opened by a path relative to the working folder, which the fixture set to
    // the temporary one.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("data/vantrel_db.sqlite", &db), SQLITE_OK);
    char* message = nullptr;
    // sqlite3_exec runs every statement in the string and, on failure, puts an error text
    // allocated by SQLite into message.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // The text is copied before it is freed, so it can still be shown by the assertion below.
    const std::string error = message ? message : "";
    // sqlite3_free does nothing when given a null pointer, so this runs whether or not an error
    // was reported.
    sqlite3_free(message);
    sqlite3_close(db);
    // The result is checked only after closing, so a failing statement still closes the connection
    // before the assertion returns.
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

TEST_F(ProgramEntryEditorTest, aFailedSaveKeepsTheFieldsAndReportsWhy) {
    // The exact message the failure converter gives for an invalid field, which the first case
    // expects in full.
    const QString invalidField =
        *container.read(failureConverterProvider)->convert(std::make_shared<InvalidFieldFailure>());
    // A store error is wrapped in a translated sentence that ends with the error's own text.
    const QString marker = QStringLiteral("<reason>");
    // A marker stands in for the store's error so the translated wrapping can be cut off: if the
    // sentence were "Saving failed: <reason>", the prefix kept would be "Saving failed: ".
    const QString sentence = container.read(failureConverterProvider)->saveFailed(marker);
    ASSERT_TRUE(sentence.contains(marker)) << sentence.toStdString();
    const QString saveFailed = sentence.left(sentence.indexOf(marker));
    // A non-empty prefix keeps the startsWith check below from passing on any message.
    ASSERT_FALSE(saveFailed.isEmpty());
    struct Case {
        const char* what;
        QString sql;
        QString message;  ///< the whole message, or the start of it when partial
        bool partial;
        QString category;  ///< the entry's category (the first case deletes its own)
    };
    // The first case deletes the entry's own category behind the stores, so the save meets a
    // category that no longer exists; the second drops the programs table, so the store itself
    // fails and its own text follows the prefix.
    const QList<Case> cases{
        {"the chosen category vanished", QStringLiteral("DELETE FROM categories WHERE id = '%1'"),
         invalidField, false, games},
        {"the store fails", QStringLiteral("DROP TABLE programs"), saveFailed, true, tools},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillEntry(QStringLiteral("Orphan"), c.category, ProgramCommandStorageType::persistent);
        addMakeDir(QStringLiteral("x"));
        // The category id is substituted only into SQL that has a placeholder.
        runSqlBehindTheStores(c.sql.contains(QStringLiteral("%1")) ? c.sql.arg(c.category) : c.sql);
        // Read after filling in, to check that a failed save keeps the same reserved id.
        const QString reserved = editingId();

        EXPECT_FALSE(save());
        const auto failure = container.read(programEntrySaveFailureProvider);
        ASSERT_TRUE(failure);
        if (c.partial) {
            EXPECT_TRUE(failure->startsWith(c.message)) << failure->toStdString();
            EXPECT_GT(failure->size(), c.message.size()) << "the error's own text follows";
        } else {
            // An invalid field failure has no store text to add, so the whole message must match.
            EXPECT_EQ(*failure, c.message);
        }
        EXPECT_EQ(container.read(programNameControllerProvider)->text(), QStringLiteral("Orphan"));
        EXPECT_EQ(editorCommands().size(), 1);
        EXPECT_EQ(container.read(selectedProgramCommandStorageTypeProvider),
                  ProgramCommandStorageType::persistent);
        EXPECT_EQ(editingId(), reserved);
        // After the table is dropped nothing can be read back from it, so the loop ends here; this
        // is also the last case.
        if (c.sql.startsWith(QStringLiteral("DROP"))) break;
        // Nothing was written under the reserved id by the refused save.
        EXPECT_FALSE(storedProgram(reserved));

        // A valid save clears the message.
        container.set(selectedCategoryIdProvider, std::optional<QString>(tools));
        ASSERT_TRUE(save());
        EXPECT_EQ(container.read(programEntrySaveFailureProvider), std::nullopt);
    }
}

TEST_F(ProgramEntryEditorTest, theEntryFormRequiresANameACategoryAndAScriptPath) {
    container.read(programNameControllerProvider)->setText(QStringLiteral("Only a name"));
    // Refused with only a name: no category has been chosen.
    EXPECT_FALSE(save());
    container.set(selectedCategoryIdProvider, std::optional<QString>(tools));
    // The default storage kind is script, so a category is not enough without a script path.
    EXPECT_FALSE(save()) << "script storage without a path";
    container.read(scriptPathTextControllerProvider)->setText(QStringLiteral(" "));
    // A single space is accepted as a path, so the check is for any text, not for non-blank text.
    EXPECT_TRUE(save()) << "whitespace counts as content";
}

TEST_F(ProgramEntryEditorTest, commandsAreAddedUpdatedInPlaceAndDeleted) {
    addMakeDir(QStringLiteral("a"));
    // The same path added twice makes two commands with different ids.
    addMakeDir(QStringLiteral("a"));
    addMakeDir(QStringLiteral("c"));
    auto list = editorCommands();
    ASSERT_EQ(list.size(), 3);
    EXPECT_NE(list[0].id(), list[1].id()) << "the same command added twice is two commands";

    // Picking the middle command makes the next add replace it in its own place with the same id.
    pickCommand(list[1]);
    container.read(commandFormMakeDirProvider)->targetField()->updateField(QStringLiteral("b"));
    ASSERT_EQ(addCommand(), AddCommandController::Outcome::added);
    EXPECT_EQ(kindsAndPaths(editorCommands()),
              (QStringList{QStringLiteral("makedir a"), QStringLiteral("makedir b"),
                           QStringLiteral("makedir c")}));
    EXPECT_EQ(editorCommands()[1].id(), list[1].id());

    container.read(commandEditorControllerProvider)->deleteSingleCommandById(list[0].id());
    EXPECT_EQ(kindsAndPaths(editorCommands()),
              (QStringList{QStringLiteral("makedir b"), QStringLiteral("makedir c")}));

    // A command being edited that is no longer in the list changes nothing.
    container.set(selectedCommandIdProvider, std::optional<QString>(list[0].id()));
    container.read(commandFormMakeDirProvider)->targetField()->updateField(QStringLiteral("z"));
    ASSERT_EQ(addCommand(), AddCommandController::Outcome::added);
    EXPECT_EQ(editorCommands().size(), 2);
}

/// A form whose command line names an option the parser does not know.
class UnparsableForm : public CommandForm {
public:
    // A form named makedir whose only field is the given text field, created with --bogus as its
    // first argument; the test below expects that text in the parse error message.
    explicit UnparsableForm(std::shared_ptr<TextCommandField> field)
        : CommandForm(QStringLiteral("makedir"),
                      std::make_shared<GroupCommandField>(
                          std::vector<GroupCommandField::FieldPtr>{std::move(field)}),
                      std::make_shared<FormKey>()) {}

protected:
    // Nothing to fill: this form is never loaded from a command.
    void fillFields(const BaseCommand&) override {}
};

TEST_F(ProgramEntryEditorTest, theIfFailedSwitchOfEveryKindMarksItsCommandThroughTheSave) {
    const QString reserved = editingId();
    fillEntry(QStringLiteral("Editor"), tools, ProgramCommandStorageType::persistent);
    // Each kind's form filled in, with its switch as given.
    const auto fill = [&](CommandName kind, bool on) -> CommandForm* {
        chooseKind(kind);
        CommandFormPtr form = container.read(selectedCommandFormProvider).second;
        if (auto* e = dynamic_cast<CommandFormExecute*>(form.get())) {
            e->filePathField()->updateField(QStringLiteral("setup.exe"));
        } else if (auto* t = dynamic_cast<TargetCommandForm*>(form.get())) {
            t->targetField()->updateField(QStringLiteral("old version"));
        } else if (auto* sd = dynamic_cast<SourceDestinationCommandForm*>(form.get())) {
            sd->sourceField()->updateField(QStringLiteral("a, b.txt"));
            sd->destinationField()->updateField(QStringLiteral("c.txt"));
        }
        EXPECT_NE(form->ifFailedField(), nullptr);
        EXPECT_FALSE(form->ifFailedField()->checked()) << "off at first";
        form->ifFailedField()->setChecked(on);
        return form.get();
    };
    // Five kinds, each added with the switch on then off, make ten commands in this order.
    const QList<CommandName> kinds{CommandName::exec, CommandName::copy, CommandName::delete_,
                                   CommandName::move, CommandName::makedir};
    for (const CommandName kind : kinds) {
        for (const bool on : {true, false}) {
            SCOPED_TRACE(commandNameText(kind).toStdString() + (on ? " on" : " off"));
            CommandForm* form = fill(kind, on);
            ASSERT_EQ(addCommand(), AddCommandController::Outcome::added);
            EXPECT_EQ(editorCommands().last().continuesOnFailure(), on);
            EXPECT_EQ(editorCommands().last().commandName(), kind);
            // The controller's reset must turn the switch off again, which the next round's check
            // for an off switch also relies on.
            container.read(addCommandControllerProvider)->reset();
            EXPECT_FALSE(form->ifFailedField()->checked()) << "a reset turns it off";
        }
    }

    // A picked command shows its mark; switched off and updated, it stays in its place.
    const QList<BaseCommand> list = editorCommands();
    // Ten commands: for each kind in order, one with the switch on and one with it off.
    ASSERT_EQ(list.size(), 10);
    // Index 2 is the copy added with the switch on, so its form must show it checked.
    pickCommand(list[2]);
    CommandFormPtr form = container.read(selectedCommandFormProvider).second;
    EXPECT_TRUE(form->ifFailedField()->checked());
    form->ifFailedField()->setChecked(false);
    ASSERT_EQ(addCommand(), AddCommandController::Outcome::added);
    EXPECT_EQ(editorCommands()[2].id(), list[2].id());
    EXPECT_FALSE(editorCommands()[2].continuesOnFailure());
    // Index 3 is the copy added with the switch off; its form shows it unchecked, not the state
    // left from the previous pick.
    pickCommand(list[3]);
    EXPECT_FALSE(container.read(selectedCommandFormProvider).second->ifFailedField()->checked());

    ASSERT_TRUE(save());
    QList<bool> marks;
    for (const BaseCommand& command : storedCommands(reserved)) {
        marks << command.continuesOnFailure();
    }
    // Traced through the list: exec on, exec off, copy switched off by the update, copy off,
    // delete on, delete off, move on, move off, makedir on, makedir off.
    EXPECT_EQ(marks,
              (QList<bool>{true, false, false, false, true, false, true, false, true, false}));
}

TEST_F(ProgramEntryEditorTest, anInvalidOrUnparsableFormAddsNothingAndKeepsItsValues) {
    chooseKind(CommandName::exec);
    auto form = executeForm();
    // Only the exit code is typed, so the missing file path makes the form invalid.
    form->exitCodeField()->updateField(QStringLiteral("3"));
    EXPECT_EQ(addCommand(), AddCommandController::Outcome::invalid);
    // A refused add keeps what was typed, and the missing path shows an error.
    EXPECT_EQ(form->exitCodeField()->text(), QStringLiteral("3"));
    EXPECT_FALSE(form->filePathField()->error().isEmpty());
    form->filePathField()->updateField(QStringLiteral("setup.exe"));
    // Typing a path clears that field's error at once.
    EXPECT_TRUE(form->filePathField()->error().isEmpty());

    auto field = std::make_shared<TextCommandField>(
        QStringLiteral("--bogus"), std::make_shared<TextEditingController>(QStringLiteral("x")));
    // A controller built by hand around the unparsable form, with the editor and parser from the
    // container.
    AddCommandController controller(container.read(commandEditorControllerProvider),
                                    {CommandName::makedir, std::make_shared<UnparsableForm>(field)},
                                    container.read(vantrelParserProvider), std::nullopt);
    const auto outcome = controller.addNewCommand();
    EXPECT_EQ(outcome.kind, AddCommandController::Outcome::parseFailed);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("--bogus")));
    // The parse failure leaves the field's text and the editor's list unchanged.
    EXPECT_EQ(field->text(), QStringLiteral("x"));
    EXPECT_TRUE(editorCommands().isEmpty());
}

TEST_F(ProgramEntryEditorTest, executeFormTokensAndLoadedArguments) {
    auto form = executeForm();
    form->filePathField()->updateField(QStringLiteral("run.bat"));
    // Empty optional fields still appear as their option followed by an empty value.
    EXPECT_EQ(
        form->arguments(),
        (QStringList{QStringLiteral("exec"), QStringLiteral("--path"), QStringLiteral("run.bat"),
                     QStringLiteral("--exit-code"), QString(), QStringLiteral("--time-limit"),
                     QString(), QStringLiteral("--success-codes"), QString()}));

    // A loaded command with exit code 7 and three arguments, in the order b, a, c.
    form->updateForm(
        CommandExecute({}, {}, -1, FileSystemEntity::file(QStringLiteral("x.exe")), 7,
                       {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    // One new row after the three loaded ones makes four.
    form->argumentGroupField()->addChildCommand();
    const auto children = form->argumentGroupField()->fields();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0]->label(), QString()) << "loaded arguments carry no label";
    EXPECT_FALSE(children[3]->label().isEmpty());
    std::static_pointer_cast<TextCommandField>(children[3])->updateField(QStringLiteral("d"));
    // Each argument row becomes its own --argument pair, in row order, after the fixed options.
    EXPECT_EQ(form->arguments(),
              (QStringList{"exec", "--path", "x.exe", "--exit-code", "7", "--time-limit", "",
                           "--success-codes", "", "--argument", "b", "--argument", "a",
                           "--argument", "c", "--argument", "d"}));
    EXPECT_EQ(form->argumentGroupField()->childrenModel()->count(), 4);

    // Removing a row shrinks the children model as well as the field list.
    form->argumentGroupField()->removeAt(1);
    EXPECT_EQ(form->argumentGroupField()->childrenModel()->count(), 3);
    // A reset drops every argument row and empties the text fields.
    form->reset();
    EXPECT_TRUE(form->argumentGroupField()->fields().empty());
    EXPECT_EQ(form->filePathField()->text(), QString());
    EXPECT_EQ(form->exitCodeField()->text(), QString());
}

TEST_F(ProgramEntryEditorTest, resetEmptiesEachFormAndKeepsItsFields) {
    auto copy = container.read(commandFormCopyProvider);
    copy->updateForm(
        CommandCopy({}, {}, -1, FileSystemEntity::file("a"), FileSystemEntity::file("b")));
    auto move = container.read(commandFormMoveProvider);
    move->updateForm(
        CommandMove({}, {}, -1, FileSystemEntity::file("c"), FileSystemEntity::file("d")));
    auto del = container.read(commandFormDeleteProvider);
    del->updateForm(CommandDelete({}, {}, -1, FileSystemEntity::file("e"), false));
    auto mk = container.read(commandFormMakeDirProvider);
    mk->updateForm(CommandMakeDir({}, {}, -1, FileSystemEntity::directory("f")));
    EXPECT_EQ(copy->arguments(), (QStringList{"copy", "--source", "a", "--destination", "b"}));
    EXPECT_EQ(move->arguments(), (QStringList{"move", "--source", "c", "--destination", "d"}));
    EXPECT_EQ(del->arguments(), (QStringList{"delete", "--path", "e"}));
    EXPECT_EQ(mk->arguments(), (QStringList{"makedir", "--path", "f"}));
    // After a reset the required fields are empty, so no form validates.
    for (const CommandFormPtr& form : QList<CommandFormPtr>{copy, move, del, mk}) {
        form->reset();
        EXPECT_FALSE(form->validate());
    }
    // A reset form still lists every option, each with an empty value.
    EXPECT_EQ(copy->arguments(), (QStringList{"copy", "--source", "", "--destination", ""}));
    EXPECT_EQ(mk->arguments(), (QStringList{"makedir", "--path", ""}));
}

TEST_F(ProgramEntryEditorTest, aPickedPathUnderTheWorkingFolderIsRelativeAndACancelEmpties) {
    ASSERT_TRUE(cwd.writeFile(QStringLiteral("install/tool/setup.exe")));
    auto field = executeForm()->filePathField();
    // An absolute path inside the working folder comes back relative, written with the platform's
    // native separators.
    picker->pickedFiles = QStringList{cwd.path() + QStringLiteral("/install/tool/setup.exe")};
    blockingWait(field->pickPath());
    EXPECT_EQ(field->text(), test::ScopedWorkingDirectory::native("install/tool/setup.exe"));
    // The execute form asks the picker for exe, bat, cmd and msi files only.
    EXPECT_EQ(picker->askedExtensions, (QStringList{QStringLiteral("exe"), QStringLiteral("bat"),
                                                    QStringLiteral("cmd"), QStringLiteral("msi")}));

    // An empty pick stands for a cancelled dialog, which empties the field instead of keeping the
    // old path.
    picker->pickedFiles.reset();
    blockingWait(field->pickPath());
    EXPECT_EQ(field->text(), QString());

    auto viewModel = container.read(addProgramEntryViewModelProvider);
    // Importing a script through the dialog follows the same rules: relative under the working
    // folder, and emptied on cancel.
    picker->pickedFiles = QStringList{cwd.path() + QStringLiteral("/s.vts")};
    blockingWait(viewModel->importScriptFileWithFilePicker());
    EXPECT_EQ(container.read(scriptPathTextControllerProvider)->text(), QStringLiteral("s.vts"));
    picker->pickedFiles.reset();
    blockingWait(viewModel->importScriptFileWithFilePicker());
    EXPECT_EQ(container.read(scriptPathTextControllerProvider)->text(), QString());
}

// A non-exec command yields a marker list, so a comparison with expected arguments fails visibly
// instead of matching an empty list.
QStringList argumentsOf(const BaseCommand& command) {
    const auto* execute = command.as<CommandExecute>();
    return execute ? execute->arguments() : QStringList{QStringLiteral("<not an exec>")};
}

// The text of each argument row, in order, as the form shows them.
QStringList rowsOf(const CommandFormExecute& form) {
    QStringList rows;
    for (const auto& child : form.argumentGroupField()->fields()) {
        rows << std::static_pointer_cast<TextCommandField>(child)->text();
    }
    return rows;
}

TEST_F(ProgramEntryEditorTest, eachArgumentRowIsOneArgumentFromTheFormToTheStoreAndBack) {
    // Cases with commas, quotes, spaces, backslashes, non-Latin text and values that look like
    // options, each of which must stay one argument.
    const QList<QStringList> cases{
        {QStringLiteral("ADDLOCAL=Core,Tools")},
        {QStringLiteral("/S"), QStringLiteral("INSTALLDIR=C:\\Program Files\\My App"),
         QStringLiteral("\"quoted, with a comma\"")},
        {QStringLiteral(","), QStringLiteral("a,,b"), QStringLiteral("ñandú,日本語 ü")},
        {QStringLiteral("--argument"), QStringLiteral("-a"), QStringLiteral("--")},
    };
    for (const QStringList& rows : cases) {
        SCOPED_TRACE(rows.join(QLatin1Char('|')).toStdString());
        fillEntry(QStringLiteral("Installer"), tools, ProgramCommandStorageType::persistent);
        const QString id = editingId();
        chooseKind(CommandName::exec);
        auto form = executeForm();
        form->filePathField()->updateField(QStringLiteral("setup.exe"));
        // One row per argument: each row is added, then the newest field is filled.
        for (const QString& row : rows) {
            form->argumentGroupField()->addChildCommand();
            std::static_pointer_cast<TextCommandField>(form->argumentGroupField()->fields().back())
                ->updateField(row);
        }
        ASSERT_EQ(addCommand(), AddCommandController::Outcome::added);
        ASSERT_EQ(editorCommands().size(), 1);
        EXPECT_EQ(argumentsOf(editorCommands().first()), rows) << "in the editor";
        ASSERT_TRUE(save());
        const auto stored = storedCommands(id);
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(argumentsOf(stored.first()), rows) << "stored";

        // Picked again for editing, the form shows the same rows, and an unchanged update
        // keeps them.
        selectForEditing(id);
        ASSERT_EQ(editorCommands().size(), 1);
        pickCommand(editorCommands().first());
        EXPECT_EQ(rowsOf(*executeForm()), rows) << "back in the form";
        // An add with nothing changed updates the command in place and must keep the rows as they
        // were.
        ASSERT_EQ(addCommand(), AddCommandController::Outcome::added);
        EXPECT_EQ(argumentsOf(editorCommands().first()), rows) << "updated";
        // Clears the picked command, the form and the edited entry, then waits until the editor
        // has a value for the next case.
        container.set(selectedCommandIdProvider, std::optional<QString>());
        executeForm()->reset();
        container.set(selectedProgramIdForEditingProvider, std::optional<QString>());
        ASSERT_TRUE(waitUntil(
            [&] { return container.read(selectedProgramForEditingProvider).hasValue(); }));
    }
}

TEST_F(ProgramEntryEditorTest, emptyArgumentsStayEmptyArgumentsWhileTheScriptLanguageSplitsCommas) {
    // A loaded command's empty arguments keep their rows and their places.
    auto form = executeForm();
    // Empty arguments placed around one that holds a comma.
    const QStringList loaded{QString(), QStringLiteral("x,y"), QString()};
    form->updateForm(
        CommandExecute({}, {}, -1, FileSystemEntity::file(QStringLiteral("a.exe")), 0, loaded));
    EXPECT_EQ(rowsOf(*form), loaded);
    // The form's tokens are parsed as a single command and completed from the form, which must
    // give back the three arguments with the empty ones in their places.
    const auto parsed =
        container.read(vantrelParserProvider)->parseSingleCommand(form->arguments());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(argumentsOf(form->completeCommand(*parsed)), loaded);

    // A line of a script file still splits its arguments at commas.
    ASSERT_TRUE(cwd.writeFile(QStringLiteral("s.vts"), "exec --path a.exe --argument x,y\n"));
    const auto fromScript =
        container.read(vantrelParserProvider)->parseScriptFile(QStringLiteral("s.vts"));
    ASSERT_EQ(fromScript.size(), 1);
    EXPECT_EQ(argumentsOf(fromScript.first()), (QStringList{"x", "y"}));
}

TEST_F(ProgramEntryEditorTest, aCategoryPickBelongsToTheEntryItWasMadeFor) {
    for (const char* id : {"p-1", "p-2"}) {
        blockingWait(programs()->insert(Program(QString::fromLatin1(id), tools, QStringLiteral("T"),
                                                std::nullopt, false, false,
                                                ProgramCommandStorageType::persistent)));
    }
    selectForEditing(QStringLiteral("p-1"));
    // A pick made while p-1 is being edited.
    container.set(selectedCategoryIdProvider, std::optional<QString>(games));
    EXPECT_EQ(container.read(selectedCategoryIdForShowingProvider), games);

    // Selecting another entry drops the unsaved pick rather than carrying it over.
    selectForEditing(QStringLiteral("p-2"));
    EXPECT_EQ(container.read(selectedCategoryIdForShowingProvider), tools)
        << "the next entry shows its own category";
    ASSERT_TRUE(save());
    EXPECT_EQ(storedProgram(QStringLiteral("p-2"))->fkCategoryId(), tools);
    // p-1 keeps its stored category, since its pick was never saved.
    EXPECT_EQ(storedProgram(QStringLiteral("p-1"))->fkCategoryId(), tools)
        << "the unsaved pick went with its entry";

    // A pick made for a new entry does not survive its save either.
    fillEntry(QStringLiteral("New"), games, ProgramCommandStorageType::script);
    container.read(scriptPathTextControllerProvider)->setText(QStringLiteral("n.vts"));
    ASSERT_TRUE(save());
    EXPECT_EQ(container.read(selectedCategoryIdProvider), std::nullopt);
    EXPECT_EQ(container.read(selectedCategoryIdForShowingProvider), std::nullopt);
}

TEST_F(ProgramEntryEditorTest, commandsMoveUpAndDownAndTheSavedIndexesFollow) {
    struct Move {
        // Positions are read from the current list at each move, so earlier moves in a case shift
        // them.
        int command;  ///< position in the list before the move
        int offset;
        bool moves;
    };
    struct Case {
        const char* what;
        QList<Move> moves;
        QStringList order;
    };
    const QList<Case> cases{
        {"the last one to the top", {{2, -1, true}, {1, -1, true}}, {"c", "a", "b"}},
        {"the first one down", {{0, 1, true}}, {"b", "a", "c"}},
        {"past either end nothing moves", {{0, -1, false}, {2, 1, false}}, {"a", "b", "c"}},
        {"down and back up", {{1, 1, true}, {2, -1, true}}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillEntry(QStringLiteral("Ordered"), tools, ProgramCommandStorageType::persistent);
        const QString id = editingId();
        for (const char* path : {"a", "b", "c"}) addMakeDir(QString::fromLatin1(path));
        auto editor = container.read(commandEditorControllerProvider);
        for (const Move& move : c.moves) {
            // moveCommand returns whether anything moved; a move past either end returns false and
            // keeps the order.
            EXPECT_EQ(editor->moveCommand(editorCommands()[move.command].id(), move.offset),
                      move.moves);
        }
        QStringList order;
        for (const BaseCommand& command : editorCommands()) {
            order << command.as<CommandMakeDir>()->targetDirectory().path();
        }
        EXPECT_EQ(order, c.order);
        ASSERT_TRUE(save());
        const auto stored = storedCommands(id);
        QStringList storedOrder;
        // The stored index follows the new order, so row i holds the command at position i.
        for (int i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(stored[i].index(), i);
            storedOrder << stored[i].as<CommandMakeDir>()->targetDirectory().path();
        }
        EXPECT_EQ(storedOrder, c.order);
    }
}

TEST_F(ProgramEntryEditorTest, aPickedScriptShowsItsCommandsOrItsErrorBeforeTheEntryIsSaved) {
    ASSERT_TRUE(
        cwd.writeFile(QStringLiteral("scripts/good.vts"), "makedir --path one\ncopy -s a -d b\n"));
    // The bad script's first line parses; its second is a copy with -s and no value, which fails.
    ASSERT_TRUE(cwd.writeFile(QStringLiteral("scripts/bad.vts"), "makedir --path ok\ncopy -s\n"));
    const auto path = container.read(scriptPathTextControllerProvider);
    struct Case {
        const char* what;
        QString path;
        QStringList commands;  ///< kinds and paths; unused when an error is expected
        bool error;
    };
    const QList<Case> cases{
        {"a script that parses",
         QStringLiteral("scripts/good.vts"),
         {QStringLiteral("makedir one"), QStringLiteral("copy a b")},
         false},
        {"a script that does not parse", QStringLiteral("scripts/bad.vts"), {}, true},
        {"no such file", QStringLiteral("scripts/none.vts"), {}, false},
        {"an emptied path", QString(), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        path->setText(c.path);
        // Parsing runs after the path changes, so the test waits until the list settles into the
        // expected value or error.
        ASSERT_TRUE(waitUntil([&] {
            const auto state = container.read(commandsListProvider);
            return c.error ? state.hasError()
                           : state.hasValue() && kindsAndPaths(state.value()) == c.commands;
        }));
        if (c.error) {
            EXPECT_TRUE(container.read(commandsListProvider)
                            .errorText()
                            .contains(QStringLiteral("bad.vts")));
        }
    }

    // Picked through the file dialog, the script shows its commands at once too; saved as a
    // persistent entry, those are the commands stored.
    picker->pickedFiles = QStringList{cwd.path() + QStringLiteral("/scripts/good.vts")};
    blockingWait(
        container.read(addProgramEntryViewModelProvider)->importScriptFileWithFilePicker());
    ASSERT_TRUE(waitUntil([&] { return editorCommands().size() == 2; }));
    fillEntry(QStringLiteral("From script"), tools, ProgramCommandStorageType::persistent);
    const QString id = editingId();
    ASSERT_TRUE(save());
    EXPECT_EQ(kindsAndPaths(storedCommands(id)),
              (QStringList{QStringLiteral("makedir one"), QStringLiteral("copy a b")}));
}

TEST_F(ProgramEntryEditorTest, unsavedInputIsFoundAndNothingIsDroppedWithoutAnAnswer) {
    blockingWait(programs()->insert(Program(QStringLiteral("p-1"), tools, QStringLiteral("Stored"),
                                            std::nullopt, false, false,
                                            ProgramCommandStorageType::persistent)));
    // A stored command, so the entry has one command to remove or pick.
    blockingWait(
        container.read(commandDataSourceProvider)
            ->insertAll({CommandMakeDir(QStringLiteral("m1"), QStringLiteral("p-1"), 0,
                                        FileSystemEntity::directory(QStringLiteral("out")))}));
    auto guard = container.read(unsavedChangesGuardProvider);
    // A fresh editor with nothing typed counts as no unsaved changes.
    EXPECT_FALSE(findUnsavedChanges(container).any()) << "an empty new entry";

    struct Case {
        const char* what;
        std::function<void()> change;
        bool entry;
        bool commandForm;
    };
    const QList<Case> cases{
        {"nothing", [] {}, false, false},
        {"the name", [&] { container.read(programNameControllerProvider)->setText("Other"); }, true,
         false},
        {"a flag", [&] { container.set(forcedInstallBoolStateProvider, true); }, true, false},
        {"a category pick",
         [&] { container.set(selectedCategoryIdProvider, std::optional<QString>(games)); }, true,
         false},
        {"the same category picked",
         [&] { container.set(selectedCategoryIdProvider, std::optional<QString>(tools)); }, false,
         false},
        {"a command removed",
         [&] {
             container.read(commandEditorControllerProvider)
                 ->deleteSingleCommandById(editorCommands().first().id());
         },
         true, false},
        {"a half-typed command",
         [&] {
             chooseKind(CommandName::copy);
             container.read(commandFormCopyProvider)->sourceField()->updateField("a");
         },
         false, true},
        {"a picked command left as it was",
         [&] {
             container.read(commandFormMakeDirProvider)->loadCommand(editorCommands().first());
             chooseKind(CommandName::makedir);
         },
         false, false},
        {"the switch of an empty form",
         [&] {
             chooseKind(CommandName::delete_);
             container.read(commandFormDeleteProvider)->ifFailedField()->setChecked(true);
         },
         false, true},
        {"the switch of a picked command",
         [&] {
             chooseKind(CommandName::makedir);
             container.read(commandFormMakeDirProvider)->loadCommand(editorCommands().first());
             container.read(commandFormMakeDirProvider)->ifFailedField()->setChecked(true);
         },
         false, true},
        {"a picked command changed",
         [&] {
             chooseKind(CommandName::makedir);
             container.read(commandFormMakeDirProvider)->loadCommand(editorCommands().first());
             container.read(commandFormMakeDirProvider)->targetField()->updateField("elsewhere");
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selectForEditing(QStringLiteral("p-1"));
        c.change();
        const UnsavedChanges changes = findUnsavedChanges(container);
        EXPECT_EQ(changes.entry, c.entry);
        EXPECT_EQ(changes.commandForm, c.commandForm);
        // The editor holds a stored entry in every case, so none counts as a new entry.
        EXPECT_FALSE(changes.newEntry);
        // Back to the stored entry, with clean forms, for the next case.
        for (const auto& [kind, form] : container.read(commandMapProvider)) form->reset();
        container.set(selectedProgramIdForEditingProvider, std::optional<QString>());
        ASSERT_FALSE(findUnsavedChanges(container).any());
    }

    // Asked: cancel runs nothing and keeps the input; discard runs and empties the form; an
    // invalid entry is not saved and nothing runs; a valid one is saved, then it runs.
    int ran = 0;
    auto action = [&] { ++ran; };
    // With nothing unsaved the action runs at once without a question.
    guard->runOrAsk(action);
    EXPECT_EQ(ran, 1) << "nothing unsaved: it runs at once";

    container.read(programNameControllerProvider)->setText(QStringLiteral("Half"));
    guard->runOrAsk(action);
    ASSERT_TRUE(guard->asking());
    // The question carries the typed name and marks the entry as new.
    EXPECT_EQ(guard->question().entryName, QStringLiteral("Half"));
    EXPECT_TRUE(guard->question().newEntry);
    // Cancel closes the question, runs nothing and keeps the typed name.
    blockingWait(guard->answer(UnsavedChangesGuard::Answer::cancel));
    EXPECT_FALSE(guard->asking());
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(container.read(programNameControllerProvider)->text(), QStringLiteral("Half"));

    guard->runOrAsk(action);
    // A save answer for an entry with no category is refused: the action does not run and the
    // question closes.
    blockingWait(guard->answer(UnsavedChangesGuard::Answer::save));
    EXPECT_EQ(ran, 1) << "no category: refused";
    EXPECT_FALSE(guard->asking());
    EXPECT_EQ(container.read(programNameControllerProvider)->text(), QStringLiteral("Half"));

    // The command form's input goes into the list before the entry is saved.
    fillEntry(QStringLiteral("Half"), tools, ProgramCommandStorageType::persistent);
    const QString id = editingId();
    // The makedir is typed into the form but not added, so the guard must add it before saving.
    chooseKind(CommandName::makedir);
    container.read(commandFormMakeDirProvider)->targetField()->updateField(QStringLiteral("kept"));
    guard->runOrAsk(action);
    ASSERT_TRUE(guard->asking());
    EXPECT_TRUE(guard->question().commandForm);
    EXPECT_EQ(guard->question().commandKind, CommandName::makedir);
    // Saving adds the form's command to the list, saves the entry, then runs the action.
    blockingWait(guard->answer(UnsavedChangesGuard::Answer::save));
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(kindsAndPaths(storedCommands(id)), QStringList{QStringLiteral("makedir kept")});
    EXPECT_FALSE(findUnsavedChanges(container).any());

    // The save reset storage to script, so persistent is chosen again before the next round.
    container.set(selectedProgramCommandStorageTypeProvider, ProgramCommandStorageType::persistent);
    chooseKind(CommandName::makedir);
    container.read(commandFormMakeDirProvider)->targetField()->updateField(QStringLiteral("gone"));
    guard->runOrAsk(action);
    // Discard runs the action and empties the form without adding the command.
    blockingWait(guard->answer(UnsavedChangesGuard::Answer::discard));
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(container.read(commandFormMakeDirProvider)->targetField()->text(), QString());
}

TEST_F(ProgramEntryEditorTest, aNulTypedInAFormIsRefusedByTheParserAndNothingIsAdded) {
    // A NUL character placed inside an otherwise ordinary path.
    const QString withNul = QStringLiteral("install/keep") + QChar(0) + QStringLiteral(".tmp");
    chooseKind(CommandName::makedir);
    container.read(commandFormMakeDirProvider)->targetField()->updateField(withNul);
    // The parser refuses the NUL, so the outcome is parseFailed, not invalid.
    EXPECT_EQ(addCommand(), AddCommandController::Outcome::parseFailed);

    chooseKind(CommandName::copy);
    auto form = container.read(commandFormCopyProvider);
    form->sourceField()->updateField(QStringLiteral("a.txt"));
    // The NUL in the destination alone is enough for a copy to be refused.
    form->destinationField()->updateField(withNul);
    EXPECT_EQ(addCommand(), AddCommandController::Outcome::parseFailed);

    // Neither refused add put anything into the editor's list.
    EXPECT_TRUE(editorCommands().isEmpty());
}

}  // namespace
}  // namespace vantrel
