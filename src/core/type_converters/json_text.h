#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstring>

namespace vantrel {

/// Appends count bytes to out. Documents of many megabytes are written a few bytes at a time,
/// and QByteArray::append goes through its general insert for each call. The bytes must not
/// lie inside out: growing it may move them.
inline void appendBytes(QByteArray& out, const char* bytes, qsizetype count) {
    const qsizetype at = out.size();
    out.resize(at + count);
    std::memcpy(out.data() + at, bytes, std::size_t(count));
}
inline void appendBytes(QByteArray& out, const QByteArray& bytes) {
    appendBytes(out, bytes.constData(), bytes.size());
}
/// Appends a string literal, without its terminating zero.
template <std::size_t N>
void appendLiteral(QByteArray& out, const char (&text)[N]) {
    appendBytes(out, text, qsizetype(N - 1));
}

/// Appends text to out as one JSON string (UTF-8, quoted, with every character JSON requires
/// escaped).
void appendJsonString(QByteArray& out, QStringView text);

/// Appends text to out as UTF-8 with the five characters HTML gives a meaning to (& < > " ')
/// written as entities, so it is safe in element content and in quoted attributes.
void appendHtmlEscaped(QByteArray& out, QStringView text);

}  // namespace vantrel
