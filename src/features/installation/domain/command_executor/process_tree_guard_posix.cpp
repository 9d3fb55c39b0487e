#include "features/installation/domain/command_executor/process_tree_guard_posix.h"

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <new>

namespace vantrel::tree_guard {

namespace {

/// The tree guard: a process forked once, on the first use, that outlives nothing. The process
/// groups under way are kept in a small table of memory shared with it (a slot holds a group
/// or 0), so that telling it costs no system call and wakes nothing. When Vantrel ends,
/// however it ends, the system closes Vantrel's end of a socket; the guard then kills the
/// groups still in the table and exits.
class TreeGuard {
public:
    static TreeGuard& instance() {
        static TreeGuard guard;
        return guard;
    }

    // Both the program (before it runs) and Vantrel (after the start) register a group, so it
    // may be there twice; forget() clears every slot that holds it.
    void watch(pid_t group) {
        if (!m_groups) return;
        for (int i = 0; i < kSlots; ++i) {
            if (m_groups[i].load() == static_cast<std::int32_t>(group)) return;
        }
        for (int i = 0; i < kSlots; ++i) {
            std::int32_t empty = 0;
            if (m_groups[i].compare_exchange_strong(empty, static_cast<std::int32_t>(group))) {
                return;
            }
        }
        // A full table only weakens the guard for this group.
    }
    void forget(pid_t group) {
        if (!m_groups) return;
        for (int i = 0; i < kSlots; ++i) {
            std::int32_t held = static_cast<std::int32_t>(group);
            m_groups[i].compare_exchange_strong(held, 0);
        }
    }

private:
    static constexpr int kSlots = 64;
    using Slot = std::atomic<std::int32_t>;
    static_assert(Slot::is_always_lock_free, "the table is shared between processes");

    TreeGuard() {
        void* shared = ::mmap(nullptr, sizeof(Slot) * kSlots, PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED) {
            qWarning(
                "Cannot start the process tree guard: programs started by a command may "
                "outlive a killed Vantrel");
            return;
        }
        auto* groups = static_cast<Slot*>(shared);
        for (int i = 0; i < kSlots; ++i) new (&groups[i]) Slot(0);
        int fds[2];
#ifdef SOCK_CLOEXEC
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
#else
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
#endif
        // Signals wait until the guard has set its own dispositions: a handler of Vantrel's
        // must never run in the guard.
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &previous);
        const pid_t pid = ::fork();
        if (pid == 0) guardMain(fds[0], groups);
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        ::close(fds[0]);
        if (pid < 0) {
            ::close(fds[1]);
            qWarning(
                "Cannot start the process tree guard: programs started by a command may "
                "outlive a killed Vantrel");
            return;
        }
        // Held open for the life of the process: its closing is what the guard waits for.
        m_fd = fds[1];
        m_groups = groups;
    }

    /// The guard's whole life. Runs in the child of a fork() of a process with threads, so it
    /// makes async-signal-safe calls only, and allocates nothing.
    [[noreturn]] static void guardMain(int fd, Slot* groups) {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        // Only Vantrel's end ends the guard: not the terminal's Ctrl+C, hang-up or stop keys,
        // nor a signal meant for Vantrel's process group.
        for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN,
                                 SIGTTOU, SIGUSR1, SIGUSR2}) {
            ::sigaction(number, &ignore, nullptr);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::setsid();
        [[maybe_unused]] const int changed = ::chdir("/");
        closeAllBut(fd);

        char byte = 0;
        for (;;) {
            const ssize_t got = ::read(fd, &byte, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;  // Vantrel has ended
        }
        for (int i = 0; i < kSlots; ++i) {
            const std::int32_t group = groups[i].load();
            if (group > 0) ::kill(-group, SIGKILL);
        }
        ::_exit(0);
    }

    /// Closes every descriptor the fork copied (Vantrel's pipes, sockets, the terminal), so
    /// that the guard keeps nothing of Vantrel's open.
    static void closeAllBut(int keep) {
#ifdef SYS_close_range
        if (::syscall(SYS_close_range, 0U, static_cast<unsigned>(keep) - 1U, 0U) == 0 &&
            ::syscall(SYS_close_range, static_cast<unsigned>(keep) + 1U, ~0U, 0U) == 0) {
            return;
        }
#endif
        struct rlimit limit = {};
        long highest = 1024;
        if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            highest = static_cast<long>(limit.rlim_cur);
        }
        if (highest > 65536) highest = 65536;
        for (long fd = 0; fd < highest; ++fd) {
            if (fd != keep) ::close(static_cast<int>(fd));
        }
    }

    int m_fd = -1;
    Slot* m_groups = nullptr;
};

}  // namespace

void start() {
    static_cast<void>(TreeGuard::instance());
}

void watch(pid_t group) {
    TreeGuard::instance().watch(group);
}

void forget(pid_t group) {
    TreeGuard::instance().forget(group);
}

}  // namespace vantrel::tree_guard

#endif
