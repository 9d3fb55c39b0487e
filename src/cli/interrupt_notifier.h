#pragma once

#include <QObject>

class QSocketNotifier;

namespace vantrel {

/// Turns the user's interrupts into a signal on the event loop: SIGINT (Ctrl+C) and SIGTERM on
/// POSIX systems, Ctrl+C and Ctrl+Break on Windows. While it lives, an interrupt no longer ends
/// the process by itself. One instance at a time.
class InterruptNotifier : public QObject {
    Q_OBJECT

public:
    explicit InterruptNotifier(QObject* parent = nullptr);
    ~InterruptNotifier() override;
    InterruptNotifier(const InterruptNotifier&) = delete;
    InterruptNotifier& operator=(const InterruptNotifier&) = delete;

Q_SIGNALS:
    /// Once per interrupt, delivered from the event loop.
    void interrupted();

private:
#ifndef _WIN32
    void drain();

    int m_readFd = -1;
    int m_writeFd = -1;
    QSocketNotifier* m_notifier = nullptr;
#endif
};

}  // namespace vantrel
