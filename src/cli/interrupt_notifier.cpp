/*
 * Turns interrupts into callbacks run on the Qt event loop. On Windows, a console control handler
 * runs on a system thread and queues a call to the live instance, which it finds through an atomic
 * global. Elsewhere, the SIGINT and SIGTERM handler writes one byte into a non-blocking pipe. A
 * socket notifier on the pipe's read end then drains it and runs the callback once for each byte.
 * The globals hold a single instance, so only one can be live.
 */
#include "cli/interrupt_notifier.h"

#include <QCoreApplication>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#else
#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#endif

namespace vantrel {

#ifdef _WIN32

namespace {

std::atomic<InterruptNotifier*> g_instance{nullptr};

// Runs on a thread of its own that the system starts for each console event.
BOOL WINAPI onConsoleControl(DWORD type) {
    // Returning FALSE hands other events, such as closing the console, and interrupts with no live
    // instance to the next handler, so they keep their default effect.
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
    if (!g_instance.load()) return FALSE;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            // The instance is loaded again on the event loop's thread because it may have been
            // destroyed between queuing and running.
            if (InterruptNotifier* notifier = g_instance.load()) notifier->notify();
        },
        Qt::QueuedConnection);
    return TRUE;
}

}  // namespace

InterruptNotifier::InterruptNotifier(std::function<void()> onInterrupt)
    : m_onInterrupt(std::move(onInterrupt)) {
    g_instance.store(this);
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

InterruptNotifier::~InterruptNotifier() {
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
    g_instance.store(nullptr);
}

#else

namespace {

volatile sig_atomic_t g_writeFd = -1;

// Only async-signal-safe calls here: one byte into the pipe wakes the event loop.
void onSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    if (g_writeFd >= 0) {
        const ssize_t written = ::write(g_writeFd, &byte, 1);
        static_cast<void>(written);
    }
    errno = savedErrno;
}

void setFlags(int fd) {
    ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void handle(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

InterruptNotifier::InterruptNotifier(std::function<void()> onInterrupt)
    : m_onInterrupt(std::move(onInterrupt)) {
    int fds[2];
    // When the pipe cannot be made, no handler is installed and interrupts keep their default
    // effect; the destructor's m_readFd check covers this case.
    if (::pipe(fds) != 0) return;
    m_readFd = fds[0];
    m_writeFd = fds[1];
    setFlags(m_readFd);
    setFlags(m_writeFd);
    g_writeFd = m_writeFd;
    m_notifier = std::make_unique<QSocketNotifier>(m_readFd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { drain(); });
    handle(SIGINT, onSignal);
    handle(SIGTERM, onSignal);
}

InterruptNotifier::~InterruptNotifier() {
    if (m_readFd < 0) return;
    handle(SIGINT, SIG_DFL);
    handle(SIGTERM, SIG_DFL);
    g_writeFd = -1;
    m_notifier.reset();
    ::close(m_readFd);
    ::close(m_writeFd);
}

void InterruptNotifier::drain() {
    char bytes[16];
    ssize_t count = 0;
    // Reads until the non-blocking pipe is empty, because several interrupts may arrive before one
    // activation.
    while ((count = ::read(m_readFd, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) m_onInterrupt();
    }
}

#endif

}  // namespace vantrel
