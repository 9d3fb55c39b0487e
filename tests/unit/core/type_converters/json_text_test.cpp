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
}

}  // namespace
}  // namespace vantrel
