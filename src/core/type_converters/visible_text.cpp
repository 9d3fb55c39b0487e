/*
 * Makes outside text printable by writing each control character as \xHH, and by escaping a
 * backslash that would otherwise read as such an escape. isVisibleText checks whether anything
 * needs changing, so visibleText and appendVisibleHtml can skip building a copy. isEscapedControl
 * and startsEscape are shared by both passes, so the check and the rewrite always agree.
 */
#include "core/type_converters/visible_text.h"

#include "core/type_converters/json_text.h"

namespace vantrel {

namespace {

// In lines layout LF and tab pass, but every other unit below 0x20, CR included, is escaped; above
// that, only DEL and 0x80 to 0x9F are.
bool isEscapedControl(char16_t unit, VisibleLayout layout) {
    if (unit < 0x20) {
        return layout == VisibleLayout::oneLine || (unit != u'\n' && unit != u'\t');
    }
    return unit == 0x7F || (unit >= 0x80 && unit <= 0x9F);
}

bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

/// Whether text[i] is a backslash that would read as the start of an escape.
bool startsEscape(QStringView text, qsizetype i) {
    // Example: in "a\x41" the backslash becomes "\x5c", giving "a\x5cx41"; in "C:\Program" nothing
    // follows that looks like an escape, so the backslash stays.
    return text[i] == QLatin1Char('\\') && i + 3 < text.size() && text[i + 1] == QLatin1Char('x') &&
           isHexDigit(text[i + 2]) && isHexDigit(text[i + 3]);
}

/// Whether text[i] is a CR that ends a line together with the line feed after it.
bool endsLineWithLf(QStringView text, qsizetype i) {
    return text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n');
}

void appendEscape(QString& out, char16_t unit) {
    static const char hex[] = "0123456789abcdef";
    out += QLatin1String("\\x");
    // Only units up to 0x9F reach here, so two hex digits hold the whole value.
    out += QLatin1Char(hex[(unit >> 4) & 0xF]);
    out += QLatin1Char(hex[unit & 0xF]);
}

}  // namespace

bool isVisibleText(QStringView text, VisibleLayout layout) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // Units above 0x9F never need escaping; this skips most letters and every surrogate.
        if (unit > 0x9F) continue;
        if (isEscapedControl(unit, layout) || (unit == u'\\' && startsEscape(text, i))) {
            return false;
        }
    }
    return true;
}

QString visibleText(QStringView text, VisibleLayout layout) {
    // The fast path returns an unchanged copy without walking the text a second time.
    if (isVisibleText(text, layout)) return text.toString();
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit > 0x9F) {
            out += text[i];
        } else if (layout == VisibleLayout::lines && endsLineWithLf(text, i)) {
            continue;
        } else if (isEscapedControl(unit, layout)) {
            appendEscape(out, unit);
        } else if (unit == u'\\' && startsEscape(text, i)) {
            appendEscape(out, unit);
        } else {
            out += text[i];
        }
    }
    return out;
}

void appendVisibleHtml(QByteArray& out, QStringView text, VisibleLayout layout) {
    // Most texts hold nothing to escape: they are written straight, with no copy made.
    if (isVisibleText(text, layout)) {
        appendHtmlEscaped(out, text);
    } else {
        appendHtmlEscaped(out, visibleText(text, layout));
    }
}

}  // namespace vantrel
