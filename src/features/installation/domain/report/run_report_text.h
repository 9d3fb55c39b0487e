#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "core/data/entities/commands/base_command.h"
#include "features/installation/domain/report/run_report.h"

namespace vantrel {

/// What the JSON and the HTML forms of a report both write.
namespace report_text {

/// An instant as ISO 8601 in UTC, with milliseconds.
[[nodiscard]] QString timeText(const QDateTime& time);
/// The time a command took as shown, in milliseconds, or -1 when it did not run. A command
/// ended by its time limit is shown as having taken at least that limit: the measured time can
/// come out a few milliseconds short of it.
[[nodiscard]] qint64 commandDuration(const InteractableCommand& command);
/// The time a program's commands took, and a category's programs.
[[nodiscard]] qint64 programDuration(const InteractableProgram& program);
[[nodiscard]] qint64 categoryDuration(const InteractableCategory& category);
/// The command in one line, into `line` (its old content goes): its kind and what it works
/// on, paths as stored, quoted where they hold a space or a quote. `line` is the caller's, so
/// that thousands of commands reuse one buffer.
void commandLine(const BaseCommand& command, QString& line);
/// The failure of a failed command in the report's language, and why a command that was not
/// run after an earlier failure of its program was not; empty for any other.
[[nodiscard]] QString failureOf(const InteractableCommand& command, const RunReportTexts& texts);
/// Appends value in decimal, with no text made on the way.
void appendNumber(QByteArray& out, qint64 value);
/// Appends a duration in milliseconds as a person reads it ("840 ms", "2.5 s", "–").
void appendDuration(QByteArray& out, qint64 ms);

}  // namespace report_text

}  // namespace vantrel
