#include <gtest/gtest.h>

#include "features/management/domain/command_parser/vantrel_parser.h"

namespace vantrel {
namespace {

TEST(GetStringTokens, splitsByTheSixRules) {
    const struct {
        const char* line;
        QStringList tokens;
    } cases[] = {
        {"", {}},
        {"makedir --path install\\Editor\\bin", {"makedir", "--path", "install\\Editor\\bin"}},
        // A quote keeps what came before it in the token; spaces inside quotes are kept.
        {"ab\"c d\"", {"abc d"}},
        {"x\"y\"z", {"xy", "z"}},
        // A closing quote ends the token, so the space after it gives an empty token.
        {"copy -s \"a b\" -d c", {"copy", "-s", "a b", "", "-d", "c"}},
        {"\"a\" b", {"a", "", "b"}},
        {"\"\"", {""}},
        {"a \"\"", {"a", ""}},
        // Every unquoted space ends a token, but the end of the line emits only a non-empty one.
        {"a  b", {"a", "", "b"}},
        {" a", {"", "a"}},
        {" ", {""}},
        {"a ", {"a"}},
        {"a  ", {"a", ""}},
        // Tabs and backslashes are ordinary; there is no escape.
        {"exec\t-p x", {"exec\t-p", "x"}},
        {"a\\\"b c\"", {"a\\b c"}},
        // A quote left open runs to the end of the line.
        {"a \"b c", {"a", "b c"}},
        {"\"", {}},
        {"\u00e4 \u20ac\U0001F600", {"\u00e4", "\u20ac\U0001F600"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(VantrelParser::getStringTokens(QString::fromUtf8(c.line)), c.tokens);
    }
}

}  // namespace
}  // namespace vantrel
