#include "cli/cli_output.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include "core/type_converters/visible_text.h"

namespace vantrel::cli {

namespace {

constexpr qint64 kLongestHoldMs = 50;

QElapsedTimer& sinceFlush() {
    static QElapsedTimer timer;
    return timer;
}

/// Makes the event loop of this thread flush the pending lines each time it is about to wait.
void flushBeforeEachWait() {
    static bool done = false;
    if (done) return;
    QAbstractEventDispatcher* dispatcher =
        QAbstractEventDispatcher::instance(QThread::currentThread());
    if (!dispatcher) return;
    done = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                     [] { flushLines(); });
}

}  // namespace

void flushLines() {
    std::fflush(stdout);
    sinceFlush().start();
}

void write(FILE* stream, const QByteArray& bytes) {
    if (stream != stdout) flushLines();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
    if (stream == stdout) sinceFlush().start();
}

void line(const QByteArray& text) {
    flushBeforeEachWait();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    std::fputc('\n', stdout);
    if (!sinceFlush().isValid() || sinceFlush().elapsed() >= kLongestHoldMs) flushLines();
}

void error(const QString& message) {
    // A message names paths, names and the system's reasons: none of it reaches the terminal
    // as a control character.
    write(stderr, QByteArrayLiteral("vantrel-cli: ") + visibleText(message).toUtf8() + '\n');
}

}  // namespace vantrel::cli
