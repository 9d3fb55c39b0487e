#include "features/installation/domain/command_executor/output_tail.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

TEST(OutputTailTest, keepsExactlyTheLastBytesWhateverTheSizesOfTheWrites) {
    struct Case {
        const char* name;
        std::vector<QByteArray> writes;
        QByteArray kept;
    };
    const Case cases[] = {
        {"nothing written", {}, ""},
        {"less than the capacity", {"ab", "cd"}, "abcd"},
        {"exactly the capacity", {"abcdefgh"}, "abcdefgh"},
        {"one write larger than the capacity", {"0123456789"}, "23456789"},
        {"small writes that wrap round", {"abc", "def", "ghi", "jk"}, "defghijk"},
        {"a large write after a small one", {"xy", "0123456789ab"}, "456789ab"},
        {"a write that ends exactly at the ring's end", {"abcde", "fgh", "ij"}, "cdefghij"},
        {"empty writes change nothing", {"abc", "", "d"}, "abcd"},
    };
    for (const Case& c : cases) {
        OutputTail tail(8);
        qint64 total = 0;
        for (const QByteArray& write : c.writes) {
            tail.append(write);
            total += write.size();
        }
        EXPECT_EQ(tail.bytes(), c.kept) << c.name;
        EXPECT_EQ(tail.totalBytes(), total) << c.name;
    }
}

TEST(OutputTailTest, aCutInsideACharacterDropsOnlyThatCharacter) {
    // "é" is two bytes in UTF-8 and "€" three: a ring of 5 bytes after "aé€b" (7 bytes) keeps
    // the last byte of "é", then "€b".
    OutputTail tail(5);
    tail.append(QString::fromUtf8("aé€b").toUtf8());
    EXPECT_EQ(tail.bytes().size(), 5);
    EXPECT_EQ(tail.text(), QString::fromUtf8("€b"));

    // Nothing cut: a character that begins the output is kept, invalid bytes show as such.
    OutputTail whole(16);
    whole.append(QString::fromUtf8("é ok").toUtf8());
    EXPECT_EQ(whole.text(), QString::fromUtf8("é ok"));
    EXPECT_EQ(OutputTail::decode(QByteArray("\x80x", 2), false),
              QString::fromUtf8("\xEF\xBF\xBDx"));
    EXPECT_EQ(OutputTail::decode(QByteArray("\x80x", 2), true), QStringLiteral("x"));
}

}  // namespace
