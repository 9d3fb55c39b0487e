// The exit-code field of the exec form: what it accepts and how a stored code shows in it.
#include <gtest/gtest.h>

#include "core/data/entities/commands/exit_code.h"
#include "core/providers/global_providers.h"
#include "features/management/presentation/command_forms/forms/command_form_execute.h"
#include "support/fake_file_picker.h"
#include "support/isolated_preferences.h"

namespace vantrel {
namespace {

TEST(CommandFormExecuteExitCode, theFieldRefusesValuesNoExitCodeHasAndShowsCodesUnsigned) {
    testing::IsolatedPreferences preferences{Locale("en", "US")};
    ProviderContainer container;
    container.overrideWithValue(
        filePickerWrapperProvider,
        std::shared_ptr<FilePickerWrapper>(std::make_shared<testing::FakeFilePicker>()));
    const auto form = container.read(commandFormExecuteProvider);
    TextCommandField& field = *form->exitCodeField();

    for (const char* accepted : {"", "0", "007", "3010", "3221225477", "4294967295"}) {
        SCOPED_TRACE(accepted);
        field.updateField(QString::fromUtf8(accepted));
        EXPECT_EQ(field.error(), QString());
        EXPECT_TRUE(field.isValid());
    }
    for (const char* refused : {"4294967296", "99999999999999999999"}) {
        SCOPED_TRACE(refused);
        field.updateField(QString::fromUtf8(refused));
        EXPECT_EQ(field.error(), "An exit code is a whole number from -2147483648 to 4294967295.");
        EXPECT_FALSE(field.isValid());
    }

    // A code written signed in a script shows as its unsigned value.
    form->updateForm(CommandExecute("", "p", 0, FileSystemEntity::file("a.exe"),
                                    exit_codes::parse(u"-1073741819"), {}));
    EXPECT_EQ(field.text(), "3221225477");
}

}  // namespace
}  // namespace vantrel
