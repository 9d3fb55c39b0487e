#pragma once

#include <QString>

/// Pieces of text the run's lines and its plan share.
namespace vantrel::run_text {

/// What stands between a category, a program and a command in a line.
[[nodiscard]] inline QString separator() {
    return QStringLiteral(" / ");
}

/// "1 program", "2 programs".
[[nodiscard]] inline QString counted(qsizetype count, const char* one, const char* many) {
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(count == 1 ? one : many);
}

}  // namespace vantrel::run_text
