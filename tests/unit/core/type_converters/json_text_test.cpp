#include "core/type_converters/json_text.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace vantrel {
namespace {

// Whatever a text holds, the JSON reader gives it back unchanged.
TEST(JsonText, everyTextReadsBackAsWritten) {
    const QString texts[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("quote \" and backslash \\"),
        QStringLiteral("C:\\Program Files\\Editor, Pro"),
        QStringLiteral("lines\nand\r\ntabs\t"),
        QString::fromUtf8("ñandú 字 \xF0\x9F\x98\x80"),
        QString(QChar(0x01)) + QChar(0x08) + QChar(0x0c) + QChar(0x1f) + QStringLiteral("end"),
    };
    for (const QString& text : texts) {
        QByteArray json = "[";
        appendJsonString(json, text);
        json += ']';
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
        EXPECT_EQ(document.array().at(0).toString(), text) << json.toStdString();
    }
    QByteArray controls;
    appendJsonString(controls, QString(QChar(0x08)) + QChar(0x01));
    EXPECT_EQ(controls, "\"\\b\\u0001\"");
    // A lone surrogate cannot be written as UTF-8: it becomes U+FFFD, as toUtf8 writes it.
    QByteArray lone;
    appendJsonString(lone, QString(QChar(0xD800)) + QStringLiteral("x"));
    EXPECT_EQ(lone, "\"\xEF\xBF\xBDx\"");
}

// HTML escaping: the five meaningful characters become entities and everything else is the
// text's own UTF-8, so a report shows names, paths and output exactly as they were.
TEST(HtmlText, escapesTheFiveCharactersAndKeepsEveryOtherCharacter) {
    const struct {
        QString text;
        QByteArray html;
    } cases[] = {
        {QString(), QByteArray()},
        {QStringLiteral("plain text"), "plain text"},
        {QStringLiteral("<script>alert('x') & \"y\"</script>"),
         "&lt;script&gt;alert(&#39;x&#39;) &amp; &quot;y&quot;&lt;/script&gt;"},
        {QString::fromUtf8("ñandú 字 \xF0\x9F\x98\x80"), "ñandú 字 \xF0\x9F\x98\x80"},
        {QStringLiteral("C:\\Program Files\\Editor, Pro\n"), "C:\\Program Files\\Editor, Pro\n"},
    };
    for (const auto& [text, html] : cases) {
        QByteArray out = "<";
        appendHtmlEscaped(out, text);
        EXPECT_EQ(out, "<" + html) << text.toStdString();
    }
}

}  // namespace
}  // namespace vantrel
