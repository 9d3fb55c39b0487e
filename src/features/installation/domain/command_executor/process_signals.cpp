#include "features/installation/domain/command_executor/process_signals.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <csignal>
#endif

namespace vantrel::process_signals {

#ifndef Q_OS_WIN
namespace {

/// The signals a started program must get back at their default action: those Vantrel ignores
/// (an ignored signal stays ignored across exec, while a handled one is reset by exec itself).
struct IgnoredSignals {
    int numbers[NSIG] = {};
    int count = 0;
};

/// Looked up once, in Vantrel, when the first program starts: Vantrel ignores nothing more
/// later. SIGXFSZ and SIGPIPE are reset whatever the look-up found.
const IgnoredSignals& ignoredSignals() {
    static const IgnoredSignals found = [] {
        IgnoredSignals result;
        for (int number = 1; number < NSIG; ++number) {
            if (number == SIGKILL || number == SIGSTOP) continue;
            struct sigaction current = {};
            if (::sigaction(number, nullptr, &current) != 0) continue;  // not a signal here
            const bool ignored =
                (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
            if (ignored || number == SIGXFSZ || number == SIGPIPE) {
                result.numbers[result.count++] = number;
            }
        }
        return result;
    }();
    return found;
}

}  // namespace
#endif

void setUpVantrel() {
#ifndef Q_OS_WIN
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
#endif
}

void prepareForChildren() {
#ifndef Q_OS_WIN
    static_cast<void>(ignoredSignals());
#endif
}

void restoreDefaultsInChild() {
#ifndef Q_OS_WIN
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    const IgnoredSignals& ignored = ignoredSignals();
    for (int i = 0; i < ignored.count; ++i) ::sigaction(ignored.numbers[i], &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
#endif
}

}  // namespace vantrel::process_signals
