// The time limit and further success code fields of the exec form: what they accept, what
// command they give, and how a stored command shows in them.
#include <gtest/gtest.h>

#include "core/providers/global_providers.h"
#include "features/management/presentation/command_forms/forms/command_form_execute.h"
#include "support/fake_file_picker.h"
#include "support/isolated_preferences.h"
#include "support/vantrel_parser_fixture.h"

namespace vantrel {
namespace {

using std::chrono::seconds;

// Each test gets its own container in which the file picker provider is overridden with a fake
// before the form is read. The override has to come first, because the read builds the form with
// whatever picker the container holds at that moment.
class CommandFormExecuteLimitsTest : public ::testing::Test {
protected:
    CommandFormExecuteLimitsTest() {
        container.overrideWithValue(
            filePickerWrapperProvider,
            std::shared_ptr<FilePickerWrapper>(std::make_shared<testing::FakeFilePicker>()));
        form = container.read(commandFormExecuteProvider);
    }
    /// The command the form gives, as the add-command controller makes it.
    CommandExecute command() const {
        // Parses the form's argument line with the fixture's parser, then lets the form complete
        // the parsed command. Both the optional and the cast result are dereferenced unchecked, so
        // call this only while the form validates, as the case loops do.
        const std::optional<BaseCommand> parsed = parser.parseSingleCommand(form->arguments());
        return *form->completeCommand(*parsed).as<CommandExecute>();
    }

    testing::IsolatedPreferences preferences{Locale("en", "US")};
    ProviderContainer container;
    std::shared_ptr<CommandFormExecute> form;
    // Built with "/r/" and "p", matching the path prefix and program id of the stored commands in
    // the second test, so a loaded command parses back to the same values.
    VantrelParser parser = test::makeParser(QStringLiteral("/r/"), QStringLiteral("p"));
};

TEST_F(CommandFormExecuteLimitsTest, typedValuesGiveTheCommandOrACalmMessage) {
    // Each case sets both fields at once. The limit works out as minutes × 60 + seconds, so "1:30"
    // gives 90 and "1440:00" gives 86400, the top of the range. In the codes, "-1" is listed as
    // 4294967295, its unsigned value. The validity flags default to true, so only the refused
    // cases spell them out.
    const struct {
        const char* limit;
        const char* codes;
        std::optional<qint64> seconds;  ///< when both fields are valid
        QList<ExitCode> listed;
        bool limitValid = true;
        bool codesValid = true;
    } cases[] = {
        {"", "", std::nullopt, {}},
        {"1:30", "3010, 1641", 90, {3010u, 1641u}},
        {"0:01", "3010", 1, {3010u}},
        {"1440:00", "-1", 86400, {4294967295u}},
        {"10:00", "", 600, {}},
        {" 2:05 ", " 1641 ", 125, {1641u}},
        {"90", "", 90, {}},  // the forms of the script language work too
        {"0:00", "", std::nullopt, {}, false},
        {"1440:01", "", std::nullopt, {}, false},
        {"1:75", "", std::nullopt, {}, false},
        {"-1:00", "", std::nullopt, {}, false},
        {"abc", "", std::nullopt, {}, false},
        {"", "3010,3010", std::nullopt, {}, true, false},
        {"", "3010,", std::nullopt, {}, true, false},
        {"", "restart", std::nullopt, {}, true, false},
        {"", "4294967296", std::nullopt, {}, true, false},
    };
    // The file path is set once before the loop, so from case to case only the limit and codes
    // fields change.
    form->filePathField()->updateField(QStringLiteral("setup.exe"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.limit) + " | " + c.codes);
        form->timeLimitField()->updateField(QString::fromUtf8(c.limit));
        form->successCodesField()->updateField(QString::fromUtf8(c.codes));
        EXPECT_EQ(form->timeLimitField()->isValid(), c.limitValid);
        EXPECT_EQ(form->successCodesField()->isValid(), c.codesValid);
        EXPECT_EQ(form->timeLimitField()->error(),
                  c.limitValid ? QString()
                               : QStringLiteral("Write the time limit as minutes:seconds (for "
                                                "example 1:30), from 0:01 to 1440:00."));
        EXPECT_EQ(form->successCodesField()->error(),
                  c.codesValid ? QString()
                               : QStringLiteral("Write exit codes separated by commas, each "
                                                "once, for example 3010, 1641."));
        // The form as a whole is valid exactly when both fields are, whichever of them holds the
        // fault.
        EXPECT_EQ(form->validate(), c.limitValid && c.codesValid);
        // Refused cases stop here because command() dereferences the parse result without checking
        // it.
        if (!c.limitValid || !c.codesValid) continue;
        const CommandExecute made = command();
        EXPECT_EQ(made.timeLimit(), c.seconds ? std::optional<seconds>(*c.seconds) : std::nullopt);
        EXPECT_EQ(made.successExitCodes(), c.listed);
    }
}

// Loads full commands with an expected code of 3 and the argument /S, then reads the command back
// from the form. This shows the round trip also keeps the values that the new fields do not show.
TEST_F(CommandFormExecuteLimitsTest, aStoredCommandShowsInTheFieldsAndComesBackTheSame) {
    const struct {
        std::optional<seconds> limit;
        QList<ExitCode> listed;
        const char* limitText;
        const char* codesText;
    } cases[] = {
        {seconds(90), {3010u, 1641u}, "1:30", "3010, 1641"},
        {seconds(45), {}, "0:45", ""},
        {seconds(7200), {4294967295u}, "120:00", "4294967295"},
        {std::nullopt, {0u}, "", "0"},
        {std::nullopt, {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limitText);
        const CommandExecute stored(QStringLiteral("e1"), QStringLiteral("p"), 0,
                                    FileSystemEntity::file(QStringLiteral("/r/setup.exe")), 3u,
                                    {QStringLiteral("/S")}, c.limit, c.listed);
        form->loadCommand(stored);
        EXPECT_EQ(form->timeLimitField()->text(), QString::fromUtf8(c.limitText));
        EXPECT_EQ(form->successCodesField()->text(), QString::fromUtf8(c.codesText));
        // Right after a load the form counts as saved, even when the previous iteration left the
        // time limit edited.
        EXPECT_FALSE(form->hasUnsavedInput());

        const CommandExecute again = command();
        EXPECT_EQ(again.timeLimit(), c.limit);
        EXPECT_EQ(again.successExitCodes(), c.listed);
        EXPECT_EQ(again.expectedExitCode(), 3u);
        EXPECT_EQ(again.arguments(), QStringList{QStringLiteral("/S")});

        // Any edit after the load marks the form unsaved, and the next case's load then has to
        // clear this again.
        form->timeLimitField()->updateField(QStringLiteral("5:00"));
        EXPECT_TRUE(form->hasUnsavedInput());
    }
    // An emptied form is empty in the new fields too.
    form->reset();
    EXPECT_EQ(form->timeLimitField()->text(), QString());
    EXPECT_EQ(form->successCodesField()->text(), QString());
    EXPECT_FALSE(form->hasUnsavedInput());
}

}  // namespace
}  // namespace vantrel
