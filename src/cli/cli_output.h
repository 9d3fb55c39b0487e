#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace vantrel::cli {

/// Writes bytes and flushes at once, so that a reader of a pipe sees every line as it happens.
inline void write(FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

/// One line on standard output.
inline void line(const QByteArray& text) {
    write(stdout, text + '\n');
}

/// "vantrel-cli: message" on standard error.
inline void error(const QString& message) {
    write(stderr, QByteArrayLiteral("vantrel-cli: ") + message.toUtf8() + '\n');
}

}  // namespace vantrel::cli
