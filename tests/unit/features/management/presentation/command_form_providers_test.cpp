/*
 * Tests the providers that make the copy, move, delete, make-dir and exec forms inside one
 * ProviderContainer. HeldForm keeps both a listener on a form's provider and the form itself.
 * typedThenMadeAgain types into a held form, drops the holder, processes events, checks the
 * provider is gone and reads a fresh form. That shows what outlives the form: the path forms'
 * typed parts come back, while the exec form's fields do not. The other tests check that each
 * form's own if-failed switch adds "--if-failed continue" to its line, and that forms of different
 * kinds share no field.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>

#include "core/providers/provider_container.h"
#include "features/management/presentation/command_forms/forms/command_form_copy.h"
#include "features/management/presentation/command_forms/forms/command_form_delete.h"
#include "features/management/presentation/command_forms/forms/command_form_execute.h"
#include "features/management/presentation/command_forms/forms/command_form_make_dir.h"
#include "features/management/presentation/command_forms/forms/command_form_move.h"
#include "support/isolated_preferences.h"
#include "support/scoped_working_directory.h"

namespace vantrel {
namespace {

/// Holds the form of provider p while it lives, as the editor's pane does.
template <typename Form>
struct HeldForm {
    // subscription is declared before form, so it is initialised first. The provider therefore
    // already has a listener when container.read builds the form.
    HeldForm(ProviderContainer& container, const Provider<std::shared_ptr<Form>>& p)
        : subscription(
              container.listen<std::shared_ptr<Form>>(p, [](const std::shared_ptr<Form>&) {})),
          form(container.read(p)) {}

    Subscription subscription;
    std::shared_ptr<Form> form;
};

class CommandFormProviders : public ::testing::Test {
protected:
    /// Types into the form that p makes, lets it go, and makes it again: the command line of
    /// the form typed in, and that of the form made afterwards.
    template <typename Form>
    std::pair<QStringList, QStringList> typedThenMadeAgain(const Provider<std::shared_ptr<Form>>& p,
                                                           const std::function<void(Form&)>& type) {
        QStringList typed;
        {
            // The held form lives only inside this block; leaving it drops both the listener and
            // the shared pointer.
            HeldForm<Form> held(m_container, p);
            type(*held.form);
            typed = held.form->arguments();
        }
        // Events are processed before the check because the container is expected to have disposed
        // of the unheld provider by then. The next HeldForm then makes a new form from scratch.
        QCoreApplication::processEvents();
        EXPECT_FALSE(m_container.exists(p)) << "nothing holds the form: it goes";
        HeldForm<Form> again(m_container, p);
        return {typed, again.form->arguments()};
    }

    test::ScopedWorkingDirectory m_folder;
    testing::IsolatedPreferences m_preferences{Locale("en", "US")};
    ProviderContainer m_container;
};

// The path forms keep their parts: a form made again shows what was typed into the one before.
TEST_F(CommandFormProviders, aPathFormMadeAgainShowsWhatWasTyped) {
    // A space and a comma inside one path show that the argument list keeps it as a single
    // element. The other path has backslashes and spaces.
    const QString spaced = QStringLiteral("setup files/a, b.txt");
    const QString other = QStringLiteral("C:\\Program Files\\Tool");
    {
        SCOPED_TRACE("copy");
        const auto [typed, again] = typedThenMadeAgain<CommandFormCopy>(
            commandFormCopyProvider, [&](CommandFormCopy& form) {
                form.sourceField()->updateField(spaced);
                form.destinationField()->updateField(other);
            });
        EXPECT_EQ(typed, (QStringList{"copy", "--source", spaced, "--destination", other}));
        EXPECT_EQ(again, typed);
    }
    {
        SCOPED_TRACE("move");
        const auto [typed, again] = typedThenMadeAgain<CommandFormMove>(
            commandFormMoveProvider, [&](CommandFormMove& form) {
                form.sourceField()->updateField(other);
                form.destinationField()->updateField(spaced);
            });
        EXPECT_EQ(typed, (QStringList{"move", "--source", other, "--destination", spaced}));
        EXPECT_EQ(again, typed);
    }
    {
        SCOPED_TRACE("delete");
        const auto [typed, again] = typedThenMadeAgain<CommandFormDelete>(
            commandFormDeleteProvider, [&](CommandFormDelete& form) {
                form.targetField()->updateField(spaced);
                // The delete form's switch is part of what the remade form shows again, unlike the
                // exec form's in the last test.
                form.ifFailedField()->setChecked(true);
            });
        EXPECT_EQ(typed, (QStringList{"delete", "--path", spaced, "--if-failed", "continue"}));
        EXPECT_EQ(again, typed);
    }
    {
        SCOPED_TRACE("make directory");
        const auto [typed, again] = typedThenMadeAgain<CommandFormMakeDir>(
            commandFormMakeDirProvider,
            [&](CommandFormMakeDir& form) { form.targetField()->updateField(other); });
        EXPECT_EQ(typed, (QStringList{"makedir", "--path", other}));
        EXPECT_EQ(again, typed);
    }
}

// Every kind's line ends with "--if-failed continue" while its switch is on, and is the line it
// was without it while the switch is off; a loaded command sets the switch, a reset clears it.
TEST_F(CommandFormProviders, everyFormAddsTheIfFailedOptionOnlyWhileItsSwitchIsOn) {
    HeldForm<CommandFormExecute> execute(m_container, commandFormExecuteProvider);
    HeldForm<CommandFormCopy> copy(m_container, commandFormCopyProvider);
    HeldForm<CommandFormMove> move(m_container, commandFormMoveProvider);
    HeldForm<CommandFormDelete> deletion(m_container, commandFormDeleteProvider);
    HeldForm<CommandFormMakeDir> makeDir(m_container, commandFormMakeDirProvider);
    const auto file = FileSystemEntity::file(QStringLiteral("a b"));
    // Each form is paired with a command of its own kind. Make-dir takes a directory entity where
    // the others take the file.
    const QList<QPair<CommandForm*, BaseCommand>> forms{
        {execute.form.get(), CommandExecute({}, {}, -1, file, std::nullopt, {})},
        {copy.form.get(), CommandCopy({}, {}, -1, file, file)},
        {move.form.get(), CommandMove({}, {}, -1, file, file)},
        {deletion.form.get(), CommandDelete({}, {}, -1, file, false)},
        {makeDir.form.get(), CommandMakeDir({}, {}, -1, FileSystemEntity::directory("a b"))},
    };
    QSet<SwitchCommandField*> switches;
    for (const auto& [form, command] : forms) {
        SCOPED_TRACE(form->commandKeyword().toStdString());
        SwitchCommandField* field = form->ifFailedField();
        ASSERT_NE(field, nullptr);
        // The set of switch pointers is compared with the number of forms at the end; a repeated
        // pointer would shrink the set.
        switches.insert(field);
        form->updateForm(command);
        // The line with the switch off is the baseline. Switched on, the line must be exactly this
        // plus the two words at its end, both when ticked by hand and when set by a marked
        // command.
        const QStringList off = form->arguments();
        EXPECT_FALSE(field->checked());
        EXPECT_FALSE(off.contains(QStringLiteral("--if-failed")));
        field->setChecked(true);
        EXPECT_EQ(form->arguments(), off + QStringList({"--if-failed", "continue"}));
        form->updateForm(command);
        EXPECT_FALSE(field->checked()) << "an unmarked command switches it off";
        form->updateForm(command.withContinuesOnFailure(true));
        EXPECT_TRUE(field->checked());
        EXPECT_EQ(form->arguments(), off + QStringList({"--if-failed", "continue"}));
        form->reset();
        EXPECT_FALSE(field->checked());
    }
    EXPECT_EQ(switches.size(), forms.size()) << "no two forms share their switch";
}

TEST_F(CommandFormProviders, theFormsOfTwoKindsShareNoField) {
    HeldForm<CommandFormCopy> copy(m_container, commandFormCopyProvider);
    HeldForm<CommandFormMove> move(m_container, commandFormMoveProvider);
    HeldForm<CommandFormDelete> deletion(m_container, commandFormDeleteProvider);
    HeldForm<CommandFormMakeDir> makeDir(m_container, commandFormMakeDirProvider);
    // Fields of one form are written and fields of the others read. Copy's own destination is read
    // too, and must stay empty when only its source is typed.
    copy.form->sourceField()->updateField(QStringLiteral("a"));
    deletion.form->targetField()->updateField(QStringLiteral("b"));
    EXPECT_EQ(move.form->sourceField()->text(), QString());
    EXPECT_EQ(makeDir.form->targetField()->text(), QString());
    EXPECT_EQ(copy.form->destinationField()->text(), QString());
}

// The execute form's fields go with it: made again, it starts empty.
TEST_F(CommandFormProviders, anExecuteFormMadeAgainStartsEmpty) {
    const auto [typed, again] = typedThenMadeAgain<CommandFormExecute>(
        commandFormExecuteProvider, [](CommandFormExecute& form) {
            form.filePathField()->updateField(QStringLiteral("tools/setup.exe"));
            form.exitCodeField()->updateField(QStringLiteral("3"));
            form.timeLimitField()->updateField(QStringLiteral("1:30"));
            form.ifFailedField()->setChecked(true);
        });
    // The switch's two words come last in the typed line, as in the other forms.
    EXPECT_EQ(typed.mid(typed.size() - 2), (QStringList{"--if-failed", "continue"}));
    EXPECT_FALSE(again.contains(QStringLiteral("--if-failed")));
    EXPECT_TRUE(typed.contains(QStringLiteral("tools/setup.exe")));
    // The "3" comes from the exit code field. The remade form's line holds neither the path nor
    // the time limit.
    EXPECT_TRUE(typed.contains(QStringLiteral("3")));
    EXPECT_FALSE(again.contains(QStringLiteral("tools/setup.exe")));
    EXPECT_FALSE(again.contains(QStringLiteral("1:30")));
}

}  // namespace
}  // namespace vantrel
