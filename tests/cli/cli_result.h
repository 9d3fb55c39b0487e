#pragma once

// What a finished vantrel-cli process left: its exit status and what it wrote.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <string>

namespace vantrel::test {

struct Finished {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    /// Standard output, one entry a line.
    [[nodiscard]] QList<QByteArray> lines() const {
        QList<QByteArray> result = out.split('\n');
        if (!result.isEmpty() && result.last().isEmpty()) result.removeLast();
        return result;
    }
    /// Every line of standard output read as a JSON object.
    [[nodiscard]] QList<QJsonObject> objects() const {
        QList<QJsonObject> result;
        for (const QByteArray& line : lines()) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
            result.append(doc.object());
        }
        return result;
    }
};

/// The whole of a finished process, for a failed expectation's message.
inline std::string show(const Finished& f) {
    return "exit " + std::to_string(f.exitCode) + "\n--- stdout\n" + f.out.toStdString() +
           "--- stderr\n" + f.err.toStdString();
}

}  // namespace vantrel::test
