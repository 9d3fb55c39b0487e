// Text from outside shown with its control characters as visible escapes, and read back
// unambiguously.

#include "core/type_converters/visible_text.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cctype>

#include "core/type_converters/json_text.h"

using namespace vantrel;

namespace {

// Only ASCII hex digits count; the check below 0x80 keeps std::isxdigit from being given a value
// outside the unsigned char range.
bool isHex(QChar c) {
    return c.unicode() < 0x80 && std::isxdigit(c.unicode());
}

/// Reads a shown text back: "\xHH" is one character, every other backslash is itself.
QString readBack(const QString& shown) {
    QString text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // An escape needs a backslash, a lowercase x and two hex digits; i + 3 < size makes sure
        // both digits lie inside the text, so a short "\x1" at the end is copied as it is.
        if (shown.mid(i, 2) == QLatin1String("\\x") && i + 3 < shown.size() &&
            isHex(shown[i + 2]) && isHex(shown[i + 3])) {
            // The two digits give one character from 0x00 to 0xff; i += 3 plus the loop's ++i
            // steps over all four characters.
            text += QChar(shown.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
            continue;
        }
        text += shown[i];
    }
    return text;
}

// One input with its expected form on one line and in the lines layout, which keeps tabs and line
// feeds and turns each CR LF into a single line feed.
struct VisibleCase {
    const char* name;
    QString text;
    QString oneLine;
    QString lines;
};

TEST(VisibleTextTest, controlCharactersAreShownAsEscapesAndTheRestAsItIs) {
    // A backslash stays itself unless what follows would read back as an escape, as in C:\x1b,
    // where it becomes \x5c; a lone CR, or the first of CR CR LF, is always escaped, and U+A0,
    // just past the C1 range, is kept.
    const VisibleCase cases[] = {
        {"plain", "Firefox 128 – Äpfel 日本 🙂", "Firefox 128 – Äpfel 日本 🙂",
         "Firefox 128 – Äpfel 日本 🙂"},
        {"empty", "", "", ""},
        {"escape sequences", "\x1b[1A\x1b[2Kexecuted", "\\x1b[1A\\x1b[2Kexecuted",
         "\\x1b[1A\\x1b[2Kexecuted"},
        {"NUL and BEL", QString::fromLatin1("a\0b\x07", 4), "a\\x00b\\x07", "a\\x00b\\x07"},
        {"line feed and tab", "one\ttwo\nthree", "one\\x09two\\x0athree", "one\ttwo\nthree"},
        {"CR LF ends a line", "one\r\ntwo\r\n", "one\\x0d\\x0atwo\\x0d\\x0a", "one\ntwo\n"},
        {"a lone CR", "50%\r60%\r", "50%\\x0d60%\\x0d", "50%\\x0d60%\\x0d"},
        {"CR CR LF", "a\r\r\n", "a\\x0d\\x0d\\x0a", "a\\x0d\n"},
        {"DEL", "rm\x7f", "rm\\x7f", "rm\\x7f"},
        {"C1 controls", QString(QChar(0x9B)) + "31m" + QChar(0x85) + QChar(0x80),
         "\\x9b31m\\x85\\x80", "\\x9b31m\\x85\\x80"},
        {"just past C1", QString(QChar(0xA0)) + QChar(0x7E), QString(QChar(0xA0)) + "~",
         QString(QChar(0xA0)) + "~"},
        {"windows paths", "C:\\Program Files\\app\\x.exe \\\\server\\share",
         "C:\\Program Files\\app\\x.exe \\\\server\\share",
         "C:\\Program Files\\app\\x.exe \\\\server\\share"},
        {"text that looks like an escape", "C:\\x1b \\xFF", "C:\\x5cx1b \\x5cxFF",
         "C:\\x5cx1b \\x5cxFF"},
        {"a backslash before an escape", "\\\x1b", "\\\\x1b", "\\\\x1b"},
        {"not quite an escape", "\\x1 \\xg1 \\X1b \\x", "\\x1 \\xg1 \\X1b \\x",
         "\\x1 \\xg1 \\X1b \\x"},
    };
    for (const VisibleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(visibleText(c.text), c.oneLine);
        EXPECT_EQ(visibleText(c.text, VisibleLayout::lines), c.lines);
        // A text counts as visible exactly when the one-line form leaves it unchanged.
        EXPECT_EQ(isVisibleText(c.text), c.text == c.oneLine);
        // Reading the one-line form back must give the original, which is what makes the escaping
        // unambiguous.
        EXPECT_EQ(readBack(visibleText(c.text)), c.text);
        // Nothing a terminal acts on is left.
        EXPECT_FALSE(visibleText(c.text).contains(
            QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f-\\x9f]"))));
        // The lines layout may keep tab (0x09) and line feed (0x0a), so the class leaves out just
        // those two, while CR stays forbidden.
        EXPECT_FALSE(visibleText(c.text, VisibleLayout::lines)
                         .contains(QRegularExpression(
                             QStringLiteral("[\\x00-\\x08\\x0b-\\x1f\\x7f-\\x9f]"))));
    }
}

TEST(VisibleTextTest, everyControlCharacterReadsBackAndAHtmlPageHoldsNoneRaw) {
    QString all;
    // Every code from 0x00 to 0xff, then a literal \x41, a CR LF and the five HTML-special
    // characters.
    for (char16_t u = 0; u < 0x100; ++u) all += QChar(u);
    all += QStringLiteral("\\x41\r\n&<>\"'");
    EXPECT_EQ(readBack(visibleText(all)), all);

    QByteArray page;
    appendVisibleHtml(page, all, VisibleLayout::lines);
    for (const char byte : page) {
        const auto b = static_cast<unsigned char>(byte);
        // In the lines layout the HTML bytes may hold printable bytes, line feed and tab only,
        // with no other C0 byte and no DEL.
        EXPECT_TRUE(b >= 0x20 || b == '\n' || b == '\t') << int(b);
        EXPECT_NE(b, 0x7F);
    }
    const QString shown = QString::fromUtf8(page);
    // C1 controls become two-byte UTF-8 sequences whose bytes are all at or above 0x80, so they
    // are looked for in the decoded text rather than in the bytes.
    EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[\\x80-\\x9f]"))));
    // The tail shows both steps together: the literal \x41 shown as \x5cx41, CR LF kept as one
    // line feed, and the five special characters as entities.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\\x5cx41\n&amp;&lt;&gt;&quot;&#39;")))
        << shown.right(40).toStdString();

    QByteArray plain;
    // With nothing to escape, the HTML form is only the entity escaping.
    appendVisibleHtml(plain, QStringLiteral("Tools & <Co>"), VisibleLayout::oneLine);
    EXPECT_EQ(plain, "Tools &amp; &lt;Co&gt;");
}

}  // namespace
