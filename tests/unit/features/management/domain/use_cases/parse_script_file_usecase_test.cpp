/*
 * Tests ParseScriptFileUsecase, which reads a script file through a parser bound to program p-1
 * and returns its commands. A missing path, a folder or the empty path gives a
 * FileNotFoundManagementFailure carrying the path as passed. A script that does not parse, or a
 * file over kMaxFileBytes, throws ScriptParseError. blockingWait runs each asynchronous call to
 * completion.
 */
#include <gtest/gtest.h>

#include "core/async/blocking_wait.h"
#include "features/management/domain/command_parser/script_parse_error.h"
#include "features/management/domain/use_cases/parse_script_file_usecase.h"
#include "support/scoped_working_directory.h"
#include "support/vantrel_parser_fixture.h"

namespace vantrel {
namespace {

class ParseScriptFileUsecaseTest : public ::testing::Test {
protected:
    test::ScopedWorkingDirectory cwd;
    ParseScriptFileUsecase usecase{
        std::make_shared<const VantrelParser>(test::makeParser(cwd.root(), QStringLiteral("p-1")))};
};

TEST_F(ParseScriptFileUsecaseTest, relativePathIsReadFromTheWorkingDirectory) {
    ASSERT_TRUE(cwd.writeFile(QStringLiteral("scripts/a.vts"), "makedir -p x\nexec -p y\n"));
    const auto result = blockingWait(usecase.call(cwd.native(QStringLiteral("scripts/a.vts"))));
    ASSERT_TRUE(result.isSuccess());
    // Parsed commands carry an empty id, the parser's program id and index -1. The execute command
    // gets a file target, with its remaining fields at 0 and empty.
    EXPECT_EQ(
        result.value(),
        (QList<BaseCommand>{CommandMakeDir("", "p-1", -1, FileSystemEntity::directory("x")),
                            CommandExecute("", "p-1", -1, FileSystemEntity::file("y"), 0, {})}));
}

TEST_F(ParseScriptFileUsecaseTest, missingFileIsAFailureWithThePathAsGiven) {
    ASSERT_TRUE(cwd.makeDirectory(QStringLiteral("a-folder")));
    // A folder and the empty string fail like a missing file, and each is reported with exactly
    // the text given.
    for (const QString& path :
         {QStringLiteral("scripts/missing.vts"), QStringLiteral("a-folder"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        const auto result = blockingWait(usecase.call(path));
        ASSERT_TRUE(result.isFailure());
        const auto* failure =
            dynamic_cast<const FileNotFoundManagementFailure*>(result.failureValue().get());
        ASSERT_NE(failure, nullptr);
        EXPECT_EQ(failure->messageArguments(), QStringList{path});
    }
}

TEST_F(ParseScriptFileUsecaseTest, aScriptThatDoesNotParseEndsTheCallWithTheError) {
    ASSERT_TRUE(cwd.writeFile(QStringLiteral("bad.vts"), "makedir -p x\ncopy -s a\n"));
    // The valid first line is not returned, because the error ends the call.
    EXPECT_THROW((void)blockingWait(usecase.call(QStringLiteral("bad.vts"))), ScriptParseError);
}

TEST_F(ParseScriptFileUsecaseTest, aFileOverFourMebibytesIsRefusedWithItsSize) {
    const QByteArray line("makedir -p x\n");
    struct Case {
        qint64 size;
        const char* expected;  ///< empty: parsed
    };
    // A file exactly at the limit parses, and anything larger is refused with its size in MiB and
    // bytes. For example, limit + 1 is 4194305 bytes and shows as 4.0 MiB.
    const qint64 limit = ParseScriptFileUsecase::kMaxFileBytes;
    for (const Case& c : {Case{limit, ""}, Case{limit + 1, "4.0 MiB (4194305 bytes)"},
                          Case{50 * 1024 * 1024, "50.0 MiB (52428800 bytes)"}}) {
        SCOPED_TRACE(c.size);
        // Fills the file with whole 13-byte lines and pads the remainder with spaces so it is
        // exactly c.size bytes. At the limit, 4194304 / 13 gives 322638 lines plus 10 spaces.
        QByteArray content = line.repeated(c.size / line.size());
        content.append(QByteArray(c.size - content.size(), ' '));
        ASSERT_TRUE(cwd.writeFile(QStringLiteral("big script.vts"), content));
        // An empty expected string marks the case that must parse.
        if (*c.expected == 0) {
            const auto result = blockingWait(usecase.call(QStringLiteral("big script.vts")));
            ASSERT_TRUE(result.isSuccess());
            // Trailing spaces add no command, so the count equals the number of whole lines.
            EXPECT_EQ(result.value().size(), c.size / line.size());
            continue;
        }
        // The oversized file must throw, so reaching ADD_FAILURE means it was accepted.
        try {
            (void)blockingWait(usecase.call(QStringLiteral("big script.vts")));
            ADD_FAILURE() << "no error";
        } catch (const ScriptParseError& error) {
            EXPECT_EQ(error.filePath(), QStringLiteral("big script.vts"));
            EXPECT_TRUE(error.message().contains(QLatin1String(c.expected)))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QLatin1String("at most 4 MiB")))
                << error.message().toStdString();
        }
    }
}

}  // namespace
}  // namespace vantrel
