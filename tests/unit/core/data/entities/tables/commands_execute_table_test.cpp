// The expected exit code of exec commands kept in the catalogue database.
#include <gtest/gtest.h>

#include "core/data/database/database_error.h"
#include "core/data/database/invalid_data_error.h"
#include "core/data/entities/commands/exit_code.h"
#include "unit/core/data/catalogue_test_support.h"

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Each test starts from a catalogue that holds one category "c" and one program "p" in it, so
// command rows can name "p" as their program.
class ExecuteExitCodeStorageTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // The category goes in first because the program record names "c" as its category.
        db().insert(db().categories(), category(QStringLiteral("c")));
        db().insert(db().programs(), program(QStringLiteral("p"), QStringLiteral("c")));
    }
    // Builds a command with id "e" plus index under program "p", running setup.exe, with the given
    // expected code and no arguments. The later members keep their defaults. For example, index 3
    // gives id "e3" at position 3.
    static CommandExecute execWith(int index, std::optional<ExitCode> code) {
        return {QStringLiteral("e%1").arg(index),
                QStringLiteral("p"),
                index,
                FileSystemEntity::file(QStringLiteral("setup.exe")),
                code,
                {}};
    }
    /// The stored column as text, in index order.
    QStringList storedCodes() {
        // Reads the column through the raw connection rather than the table mapper, so the test
        // sees the text SQLite holds and not a decoded value. "index" is quoted because it is an
        // SQL keyword.
        QStringList codes;
        for (const QStringList& row : raw().query(QStringLiteral(
                 "SELECT expected_exit_code FROM commands_execute_table ORDER BY \"index\""))) {
            codes << row.value(0);
        }
        return codes;
    }
};

// The codes sit on both sides of 2^31. 2147483647 is the largest signed 32-bit value and
// 2147483648 is one past it, while 4294967295 is the largest unsigned 32-bit value. Each must be
// stored as its unsigned decimal text and read back unchanged.
TEST_F(ExecuteExitCodeStorageTest, everyCodeRoundTripsAndIsStoredAsItsUnsignedValue) {
    const QList<ExitCode> codes{0u, 7u, 3010u, 2147483647u, 2147483648u, 3221225477u, 4294967295u};
    QList<CommandExecute> written;
    // The loop counter serves as both the command index and the id suffix, so the rows come back
    // in the same order as codes.
    for (int i = 0; i < codes.size(); ++i) {
        written << execWith(i, codes[i]);
        db().insert(db().commandsExecuteTable(), written.last());
    }

    EXPECT_EQ(storedCodes(), (QStringList{"0", "7", "3010", "2147483647", "2147483648",
                                          "3221225477", "4294967295"}));
    // Comparing whole lists checks the order and every field, not only the expected code.
    EXPECT_EQ(db().select(db().commandsExecuteTable()), written);
}

TEST_F(ExecuteExitCodeStorageTest, codesStoredSignedByOlderBuildsReadAsTheSameCodes) {
    (void)db().select(db().commandsExecuteTable());  // creates the tables
    // These rows hold negative values, as a signed 32-bit column would. Adding 2^32 gives the
    // codes expected below: -1073741819 becomes 3221225477, -1 becomes 4294967295 and -2147483648
    // becomes 2147483648. The non-negative 3010 stays as it is, and NULL means no expected code.
    raw().execute(QStringLiteral(
        "INSERT INTO commands_execute_table (id, fk_program_id, \"index\", executable_file, "
        "expected_exit_code, arguments) VALUES ('e0', 'p', 0, 'a.exe', -1073741819, '[]'), "
        "('e1', 'p', 1, 'a.exe', -1, '[]'), ('e2', 'p', 2, 'a.exe', -2147483648, '[]'), "
        "('e3', 'p', 3, 'a.exe', 3010, '[]'), ('e4', 'p', 4, 'a.exe', NULL, '[]')"));

    const QList<CommandExecute> read = db().select(db().commandsExecuteTable());
    // ASSERT rather than EXPECT, because the checks below index read[0] to read[4].
    ASSERT_EQ(read.size(), 5);
    EXPECT_EQ(read[0].expectedExitCode(), 3221225477u);
    EXPECT_EQ(read[1].expectedExitCode(), 4294967295u);
    EXPECT_EQ(read[2].expectedExitCode(), 2147483648u);
    EXPECT_EQ(read[3].expectedExitCode(), 3010u);
    EXPECT_EQ(read[4].expectedExitCode(), std::nullopt);
    // The same code written unsigned gives an equal record.
    EXPECT_EQ(read[0], (CommandExecute(QStringLiteral("e0"), QStringLiteral("p"), 0,
                                       FileSystemEntity::file(QStringLiteral("a.exe")),
                                       *exit_codes::parse(u"3221225477"), {})));

    // Written back, a code is stored as its unsigned value.
    db().insertOrUpdate(db().commandsExecuteTable(), read[0]);
    // insertOrUpdate over the existing id "e0" replaces the negative value with its unsigned text.
    EXPECT_EQ(storedCodes().value(0), "3221225477");
}

// Each value fits neither 32-bit range. 4294967296 is 2^32, -2147483649 is one below the smallest
// signed 32-bit value, and 9223372036854775807 is the largest 64-bit integer. Each must make the
// select throw InvalidDataError.
TEST_F(ExecuteExitCodeStorageTest, aStoredValueNoExitCodeHasFailsTheReadNamingTheColumn) {
    (void)db().select(db().commandsExecuteTable());
    for (const char* value : {"4294967296", "-2147483649", "9223372036854775807"}) {
        SCOPED_TRACE(value);
        // Each pass empties the table first, so the select sees only this case's row.
        raw().execute(QStringLiteral("DELETE FROM commands_execute_table; INSERT INTO "
                                     "commands_execute_table (id, fk_program_id, \"index\", "
                                     "executable_file, expected_exit_code, arguments) VALUES "
                                     "('e', 'p', 0, 'a.exe', %1, '[]')")
                          .arg(QString::fromUtf8(value)));
        // If the select returns normally, ADD_FAILURE records it. Only InvalidDataError is caught
        // here.
        try {
            (void)db().select(db().commandsExecuteTable());
            ADD_FAILURE() << "read";
        } catch (const InvalidDataError& e) {
            // The error names the column, and its message quotes the stored value that failed.
            EXPECT_EQ(e.field(), "expected_exit_code");
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(value))) << e.what();
        }
    }
}

// ---- time limit and further success codes --------------------------------------------------

TEST_F(ExecuteExitCodeStorageTest, timeLimitsAndSuccessCodesRoundTripAndAbsentOnesAreNull) {
    using std::chrono::seconds;
    // e0 leaves the time limit and the further codes at their defaults. e1 has a 90-second limit
    // and two further codes. e2 has no expected code, the longest limit and the top unsigned code.
    // e3 has a one-second limit and an empty code list.
    QList<CommandExecute> written{
        {QStringLiteral("e0"),
         QStringLiteral("p"),
         0,
         FileSystemEntity::file(QStringLiteral("a.exe")),
         0u,
         {}},
        {QStringLiteral("e1"),
         QStringLiteral("p"),
         1,
         FileSystemEntity::file(QStringLiteral("a.exe")),
         0u,
         {},
         seconds(90),
         QList<ExitCode>{3010u, 1641u}},
        {QStringLiteral("e2"),
         QStringLiteral("p"),
         2,
         FileSystemEntity::file(QStringLiteral("a.exe")),
         std::nullopt,
         {},
         time_limits::kLongest,
         QList<ExitCode>{4294967295u}},
        {QStringLiteral("e3"),
         QStringLiteral("p"),
         3,
         FileSystemEntity::file(QStringLiteral("a.exe")),
         1u,
         {},
         seconds(1),
         {}},
    };
    for (const CommandExecute& command : written) db().insert(db().commandsExecuteTable(), command);

    // quote() prints NULL bare and text in single quotes, so the check tells a missing value from
    // text. The further codes are stored comma-joined in their given order, an empty list is
    // stored as NULL, and kLongest is stored as 86400.
    EXPECT_EQ(
        raw().query(QStringLiteral("SELECT quote(time_limit_seconds), "
                                   "quote(success_exit_codes) FROM commands_execute_table "
                                   "ORDER BY \"index\"")),
        (QList<QStringList>{
            {"NULL", "NULL"}, {"90", "'3010,1641'"}, {"86400", "'4294967295'"}, {"1", "NULL"}}));
    EXPECT_EQ(db().select(db().commandsExecuteTable()), written);
    // e0 and e1 differ only in limit and further codes, so this shows that those fields take part
    // in equality.
    EXPECT_NE(written[1], written[0]);
}

// Each case stores one bad value, and the read must fail naming that value's column.
TEST_F(ExecuteExitCodeStorageTest, storedLimitsAndCodesTheCommandCannotCarryFailTheRead) {
    (void)db().select(db().commandsExecuteTable());
    struct Case {
        const char* limit;
        const char* codes;
        const char* column;
    };
    // 86401 is one past the 86400 stored for kLongest, and 'ten' is text in the limit column. The
    // code lists hold a non-number, a repeated code, an empty item between commas, and 2^32.
    const QList<Case> cases{
        {"86401", "NULL", "time_limit_seconds"},
        {"'ten'", "NULL", "time_limit_seconds"},
        {"NULL", "'3010,abc'", "success_exit_codes"},
        {"NULL", "'3010,3010'", "success_exit_codes"},
        {"NULL", "'3010,,1'", "success_exit_codes"},
        {"NULL", "'4294967296'", "success_exit_codes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.limit) + " " + c.codes);
        // The column's own check keeps out a limit of 0 or below; a text slips through it.
        raw().execute(QStringLiteral("DELETE FROM commands_execute_table; INSERT INTO "
                                     "commands_execute_table VALUES ('e', 'p', 0, 'a.exe', 0, "
                                     "'[]', %1, %2, NULL)")
                          .arg(QString::fromUtf8(c.limit), QString::fromUtf8(c.codes)));
        // Any other std::exception is recorded as a failure with its message instead of ending the
        // loop, so the remaining cases still run.
        try {
            (void)db().select(db().commandsExecuteTable());
            ADD_FAILURE() << "read";
        } catch (const InvalidDataError& e) {
            EXPECT_EQ(e.field(), QString::fromUtf8(c.column));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // An empty text is no codes, as NULL is.
    raw().execute(
        QStringLiteral("UPDATE commands_execute_table SET time_limit_seconds = NULL, "
                       "success_exit_codes = ''"));
    // The update repairs the row the last case left, so this read succeeds and must give an empty
    // list.
    EXPECT_TRUE(db().select(db().commandsExecuteTable()).value(0).successExitCodes().isEmpty());
    // A limit of 0 never reaches the file, whoever builds the record.
    EXPECT_THROW(db().insert(db().commandsExecuteTable(),
                             CommandExecute(QStringLiteral("z"), QStringLiteral("p"), 1,
                                            FileSystemEntity::file(QStringLiteral("a.exe")), 0u, {},
                                            std::chrono::seconds(0))),
                 DatabaseError);
}

}  // namespace
