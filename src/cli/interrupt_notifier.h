#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace vantrel {

/// Turns the user's interrupts into calls from the event loop: SIGINT (Ctrl+C) and SIGTERM on
/// POSIX systems, Ctrl+C and Ctrl+Break on Windows. While it lives, an interrupt no longer ends
/// the process by itself. One instance at a time.
class InterruptNotifier {
public:
    /// onInterrupt runs once per interrupt, on the event loop's thread.
    explicit InterruptNotifier(std::function<void()> onInterrupt);
    ~InterruptNotifier();
    InterruptNotifier(const InterruptNotifier&) = delete;
    InterruptNotifier& operator=(const InterruptNotifier&) = delete;

    /// Runs the callback (as an interrupt does).
    void notify() const { m_onInterrupt(); }

private:
    std::function<void()> m_onInterrupt;
#ifndef _WIN32
    void drain();

    int m_readFd = -1;
    int m_writeFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
#endif
};

}  // namespace vantrel
