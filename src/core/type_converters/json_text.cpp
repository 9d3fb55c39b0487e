#include "core/type_converters/json_text.h"

namespace vantrel {

namespace {

/// The most bytes one UTF-16 unit can become: an escape such as "\u001f" or "&quot;".
constexpr qsizetype kMostBytesPerUnit = 6;

/// Writes the code point at text[i] as UTF-8 at out and returns the index of the next one. A
/// lone surrogate becomes U+FFFD, as QString::toUtf8 writes it.
qsizetype writeCodePoint(char*& out, QStringView text, qsizetype i) {
    char32_t u = text[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        u = QChar::surrogateToUcs4(char16_t(u), text[i + 1].unicode());
        ++i;
    } else if (QChar::isSurrogate(u)) {
        u = 0xFFFD;
    }
    if (u < 0x800) {
        *out++ = char(0xC0 | (u >> 6));
        *out++ = char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        *out++ = char(0xE0 | (u >> 12));
        *out++ = char(0x80 | ((u >> 6) & 0x3F));
        *out++ = char(0x80 | (u & 0x3F));
    } else {
        *out++ = char(0xF0 | (u >> 18));
        *out++ = char(0x80 | ((u >> 12) & 0x3F));
        *out++ = char(0x80 | ((u >> 6) & 0x3F));
        *out++ = char(0x80 | (u & 0x3F));
    }
    return i + 1;
}

/// Appends text as UTF-8, each ASCII character for which escape(out, c) writes a replacement
/// written as that replacement. One pass straight into out's memory, no copy of the text:
/// reports write hundreds of thousands of short texts.
template <typename Escape>
void appendEscaped(QByteArray& out, QStringView text, Escape escape) {
    const qsizetype start = out.size();
    out.resize(start + text.size() * kMostBytesPerUnit);
    char* const begin = out.data();
    char* p = begin + start;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            if (!escape(p, char(u))) *p++ = char(u);
            ++i;
        } else {
            i = writeCodePoint(p, text, i);
        }
    }
    out.resize(p - begin);
}

/// Writes the literal text at out.
template <qsizetype N>
bool put(char*& out, const char (&text)[N]) {
    for (qsizetype k = 0; k + 1 < N; ++k) *out++ = text[k];
    return true;
}

}  // namespace

void appendJsonString(QByteArray& out, QStringView text) {
    static const char hex[] = "0123456789abcdef";
    appendLiteral(out, "\"");
    appendEscaped(out, text, [](char*& o, char c) {
        switch (c) {
            case '"':
                return put(o, "\\\"");
            case '\\':
                return put(o, "\\\\");
            case '\b':
                return put(o, "\\b");
            case '\f':
                return put(o, "\\f");
            case '\n':
                return put(o, "\\n");
            case '\r':
                return put(o, "\\r");
            case '\t':
                return put(o, "\\t");
            default:
                if (static_cast<unsigned char>(c) >= 0x20) return false;
                put(o, "\\u00");
                *o++ = hex[static_cast<unsigned char>(c) >> 4];
                *o++ = hex[static_cast<unsigned char>(c) & 0xF];
                return true;
        }
    });
    appendLiteral(out, "\"");
}

void appendHtmlEscaped(QByteArray& out, QStringView text) {
    appendEscaped(out, text, [](char*& o, char c) {
        switch (c) {
            case '&':
                return put(o, "&amp;");
            case '<':
                return put(o, "&lt;");
            case '>':
                return put(o, "&gt;");
            case '"':
                return put(o, "&quot;");
            case '\'':
                return put(o, "&#39;");
            default:
                return false;
        }
    });
}

}  // namespace vantrel
