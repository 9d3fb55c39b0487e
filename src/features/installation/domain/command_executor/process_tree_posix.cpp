#include "features/installation/domain/command_executor/process_tree.h"

#include <QtGlobal>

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
#ifdef Q_OS_LINUX
#include <dirent.h>
#include <sys/prctl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

// The process tree on Linux and other POSIX systems: a process group, and a guard process
// that ends the groups still under way when Vantrel dies.

namespace vantrel {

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

    void watch(pid_t group) {
        if (!m_groups) return;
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
            if (m_groups[i].compare_exchange_strong(held, 0)) return;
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

#ifdef Q_OS_LINUX

/// Whether a process of the group still runs. Zombies count as ended: where no one collects
/// the orphans (a container whose first process does not), they would stay forever.
bool groupHasRunningMember(pid_t group) {
    DIR* proc = ::opendir("/proc");
    if (!proc) return true;
    bool running = false;
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        char path[300];  // "/proc/" + a name of up to 255 bytes + "/stat"
        std::snprintf(path, sizeof path, "/proc/%s/stat", entry->d_name);
        FILE* file = std::fopen(path, "re");
        if (!file) continue;
        char text[512];
        const size_t length = std::fread(text, 1, sizeof text - 1, file);
        std::fclose(file);
        text[length] = '\0';
        // "pid (name) state ppid pgrp ...": the name may hold anything, so read after its end.
        const char* close = std::strrchr(text, ')');
        if (!close) continue;
        char state = 0;
        long parent = 0;
        long processGroup = 0;
        if (std::sscanf(close + 1, " %c %ld %ld", &state, &parent, &processGroup) != 3) continue;
        if (processGroup == group && state != 'Z' && state != 'X') {
            running = true;
            break;
        }
    }
    ::closedir(proc);
    return running;
}

#endif

}  // namespace

ProcessTree::~ProcessTree() {
    if (m_group == 0) return;
    // A command abandoned half-way (QProcess has killed its program), or a tree that did not
    // vanish after its end, leaves nothing behind either.
    if ((!m_programEnded || m_ending) && alive()) ::kill(-static_cast<pid_t>(m_group), SIGKILL);
    TreeGuard::instance().forget(static_cast<pid_t>(m_group));
}

void ProcessTree::prepare(QProcess& process) {
    // Started before the program, so that no fork of the guard copies the program's state.
    static_cast<void>(TreeGuard::instance());
    const pid_t vantrel = ::getpid();
    // Runs in the child between fork and exec: async-signal-safe calls only.
    process.setChildProcessModifier([vantrel] {
        // A group of its own: the tree can be signalled as a whole, and Ctrl+C in the terminal
        // where vantrel-cli runs reaches only vantrel-cli, whose abort lets the command finish.
        ::setpgid(0, 0);
#ifdef Q_OS_LINUX
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Vantrel may have died before the request: then no signal will ever come.
        if (::getppid() != vantrel) ::_exit(127);
#else
        static_cast<void>(vantrel);
#endif
    });
}

void ProcessTree::started(QProcess& process) {
    const auto pid = static_cast<pid_t>(process.processId());
    if (pid <= 0) return;
    // The child makes its group itself; doing it here too closes the window before it has.
    // (EACCES once the child has run its program: it did it then.)
    ::setpgid(pid, pid);
    m_group = pid;
    TreeGuard::instance().watch(pid);
}

void ProcessTree::end() {
    if (m_ending || m_group == 0) return;
    m_ending = true;
    m_sinceEnd.start();
    const auto group = static_cast<pid_t>(m_group);
    ::kill(-group, SIGTERM);
    // A stopped process takes the request in only once it runs again.
    ::kill(-group, SIGCONT);
    m_killTimer.start(m_grace);
}

void ProcessTree::killNow() {
    if (m_killed || m_group == 0) return;
    m_killed = true;
    m_sinceEnd.restart();
    ::kill(-static_cast<pid_t>(m_group), SIGKILL);
}

bool ProcessTree::alive() const {
    if (m_group == 0) return false;
    // A group exists while one process (a zombie included) belongs to it; its id is not
    // given to another group meanwhile.
    const auto group = static_cast<pid_t>(m_group);
    if (::kill(-group, 0) != 0 && errno != EPERM) return false;
#ifdef Q_OS_LINUX
    return groupHasRunningMember(group);
#else
    return true;
#endif
}
}  // namespace vantrel

#endif
