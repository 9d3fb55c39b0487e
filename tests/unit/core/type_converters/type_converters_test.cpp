/*
 * Checks the converters between stored SQL values and app values, one test per converter, each
 * calling the static toSql and fromSql directly. Stored data that cannot be read is expected to
 * throw InvalidDataError rather than yield a default. The file-system test moves the process's
 * current directory and sets it back before its expectations run, because the kind of entity read
 * from a path is decided by what exists relative to that directory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/data/database/invalid_data_error.h"
#include "core/type_converters/file_system_entity_converter.h"
#include "core/type_converters/id_to_uuid_converter.h"
#include "core/type_converters/program_command_storage_type_converter.h"
#include "core/type_converters/string_list_type_converter.h"

using namespace vantrel;

namespace {
// Matches the lowercase text form of a version 4 UUID: 4 as the first digit of the third group, 8,
// 9, a or b as the first of the fourth, anchored so nothing may surround it.
const QRegularExpression kConvertedUuidV4(
    QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
}

TEST(IdToUuidConverter, replacesOnlyAnEmptyIdWithAFreshVersion4Uuid) {
    const QString first = IdToUuidConverter::toSql(QString());
    const QString second = IdToUuidConverter::toSql(QStringLiteral(""));
    EXPECT_TRUE(kConvertedUuidV4.match(first).hasMatch()) << first.toStdString();
    EXPECT_EQ(first.size(), 36);
    // Two empty ids get different values, so each call makes a fresh UUID.
    EXPECT_NE(first, second);
    EXPECT_EQ(IdToUuidConverter::toSql(QStringLiteral("kept-id")), QStringLiteral("kept-id"));
    // fromSql hands back what it is given, so a generated id reads back as itself.
    EXPECT_EQ(IdToUuidConverter::fromSql(first), first);
}

TEST(StringListTypeConverter, writesCompactJsonThatReadsBackUnchanged) {
    struct Case {
        QStringList list;
        QString json;
    };
    // Each case pins the exact compact text written (no spaces, escaped quotes, backslashes and
    // line feeds, non-ASCII kept as it is) as well as the round trip.
    const QList<Case> cases{
        {{}, QStringLiteral("[]")},
        {{QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("[\"a\",\"b\"]")},
        {{QStringLiteral("C:\\Program Files\\app"), QStringLiteral("say \"hi\""), QString(),
          QStringLiteral("a b, c")},
         QStringLiteral("[\"C:\\\\Program Files\\\\app\",\"say \\\"hi\\\"\",\"\",\"a b, c\"]")},
        {{QStringLiteral("ünïcødé"), QStringLiteral("line\nbreak")},
         QStringLiteral("[\"ünïcødé\",\"line\\nbreak\"]")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringListTypeConverter::toSql(c.list), c.json);
        EXPECT_EQ(StringListTypeConverter::fromSql(c.json), c.list);
    }
}

TEST(StringListTypeConverter, refusesAnythingButAnArrayOfTexts) {
    // Each text fails differently: empty, not JSON, an object, a bare string, a number element, a
    // null element, an unclosed array and a nested array; every one must throw.
    for (const char* stored :
         {"", "not json", "{\"a\":\"b\"}", "\"a\"", "[1]", "[\"a\",null]", "[\"a\"", "[[\"a\"]]"}) {
        SCOPED_TRACE(stored);
        EXPECT_THROW((void)StringListTypeConverter::fromSql(QString::fromUtf8(stored)),
                     InvalidDataError);
    }
}

TEST(ProgramCommandStorageTypeConverter, storesTheOrdinal) {
    EXPECT_EQ(ProgramCommandStorageTypeConverter::toSql(ProgramCommandStorageType::script), 0);
    EXPECT_EQ(ProgramCommandStorageTypeConverter::toSql(ProgramCommandStorageType::persistent), 1);
    EXPECT_EQ(ProgramCommandStorageTypeConverter::fromSql(0), ProgramCommandStorageType::script);
    EXPECT_EQ(ProgramCommandStorageTypeConverter::fromSql(1),
              ProgramCommandStorageType::persistent);
    // Only 0 and 1 name an ordinal; any other integer, such as 2 or -1, is refused.
    EXPECT_THROW((void)ProgramCommandStorageTypeConverter::fromSql(2), InvalidDataError);
    EXPECT_THROW((void)ProgramCommandStorageTypeConverter::fromSql(-1), InvalidDataError);
}

TEST(FileSystemEntityConverter, decidesTheKindFromWhatExistsRelativeToTheCurrentDirectory) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("outer/inner")));
    // Saved so it can be restored, since the same relative path names different things from
    // different places.
    const QString previous = QDir::currentPath();

    ASSERT_TRUE(QDir::setCurrent(folder.filePath(QStringLiteral("outer"))));
    // From outer, "inner" is the directory made above.
    const FileSystemEntity fromOuter = FileSystemEntityConverter::fromSql(QStringLiteral("inner"));
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // From the root nothing called "inner" exists, and a path that is not an existing directory is
    // read as a file.
    const FileSystemEntity fromRoot = FileSystemEntityConverter::fromSql(QStringLiteral("inner"));
    const FileSystemEntity nested =
        FileSystemEntityConverter::fromSql(QStringLiteral("outer/inner"));
    // An empty path is read as a file as well.
    const FileSystemEntity empty = FileSystemEntityConverter::fromSql(QString());
    QDir::setCurrent(previous);

    EXPECT_EQ(fromOuter, FileSystemEntity::directory(QStringLiteral("inner")));
    EXPECT_EQ(fromRoot, FileSystemEntity::file(QStringLiteral("inner")));
    EXPECT_EQ(nested, FileSystemEntity::directory(QStringLiteral("outer/inner")));
    EXPECT_EQ(empty, FileSystemEntity::file(QString()));
    // toSql writes the path as given, backslashes unchanged.
    EXPECT_EQ(FileSystemEntityConverter::toSql(FileSystemEntity::directory(QStringLiteral("x\\y"))),
              QStringLiteral("x\\y"));
}
