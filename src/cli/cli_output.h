#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace vantrel::cli {

/// Writes bytes and flushes at once (standard output written before them first), so that a
/// reader of a pipe sees them as they happen.
void write(FILE* stream, const QByteArray& bytes);

/// One line on standard output. Lines are written in blocks, not one system call each: what
/// is pending is flushed whenever the process waits for anything (a program under way, a
/// pause, an interrupt), at least every 50 ms while lines keep coming, before anything on
/// standard error, and when the process ends. A reader of a pipe therefore sees every line
/// by the time the state it tells of lasts long enough to notice.
void line(const QByteArray& text);

/// Flushes the pending lines of standard output.
void flushLines();

/// "vantrel-cli: message" on standard error, one line: its control characters are shown as
/// visible escapes (see visibleText).
void error(const QString& message);

}  // namespace vantrel::cli
