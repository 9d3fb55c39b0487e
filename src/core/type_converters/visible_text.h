#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vantrel {

/// Text that comes from outside (a program's output, names, paths, arguments, the system's
/// reasons) as it may be shown on a terminal or in a page, with no control character left
/// raw: every C0 control character, DEL and every C1 control character (U+0080 to U+009F) is
/// written "\xHH", two lowercase hexadecimal digits ("\x1b" for ESC, "\x0d" for CR, "\x0a"
/// for LF). A backslash is itself except where "x" and two hexadecimal digits follow it: there
/// it is written "\x5c", so that "\xHH" always stands for one character and the shown text
/// reads back unambiguously ("C:\Program Files" stays as it is).
enum class VisibleLayout {
    oneLine,  ///< every control character is escaped, line feeds and tabs too
    lines,    ///< line feeds and tabs are kept; a CR before a line feed is dropped
};

/// Whether visibleText would return text unchanged.
[[nodiscard]] bool isVisibleText(QStringView text, VisibleLayout layout = VisibleLayout::oneLine);

/// text with its control characters written as visible escapes.
[[nodiscard]] QString visibleText(QStringView text, VisibleLayout layout = VisibleLayout::oneLine);

/// Appends visibleText(text, layout) to out as UTF-8 with the characters HTML gives a meaning
/// to written as entities (see appendHtmlEscaped).
void appendVisibleHtml(QByteArray& out, QStringView text, VisibleLayout layout);

}  // namespace vantrel
