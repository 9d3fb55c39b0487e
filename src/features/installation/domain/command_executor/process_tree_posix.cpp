#include "features/installation/domain/command_executor/process_tree.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "features/installation/domain/command_executor/process_signals.h"
#include "features/installation/domain/command_executor/process_tree_guard_posix.h"
#ifdef Q_OS_LINUX
#include <sys/prctl.h>

#include <QProcessEnvironment>

#include "features/installation/domain/command_executor/process_tree_members_linux.h"
#endif

// The process tree on Linux and other POSIX systems: a process group, and a guard process
// that ends the groups still under way when Vantrel dies. On Linux also the processes that
// left the group, found through /proc (see ProcessTreeMembers).

namespace vantrel {

namespace {

#ifdef Q_OS_LINUX

/// How often a running command's tree is looked at, to know its processes before they leave it.
constexpr std::chrono::milliseconds kObserveInterval{250};

/// The program's environment: Vantrel's, plus the mark of the command's tree.
void markEnvironment(QProcess& process, const QByteArray& mark) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const qsizetype equals = mark.indexOf('=');
    environment.insert(QString::fromLatin1(mark.left(equals)),
                       QString::fromLatin1(mark.mid(equals + 1)));
    process.setProcessEnvironment(environment);
}

#endif

}  // namespace

ProcessTree::~ProcessTree() {
    if (m_group != 0) {
        // A command abandoned half-way (QProcess has killed its program), or a tree that did
        // not vanish after its end, leaves nothing behind either.
        if ((!m_programEnded || m_ending) && alive()) {
#ifdef Q_OS_LINUX
            m_members->freeze();
            m_members->signal(SIGKILL);
#endif
            ::kill(-static_cast<pid_t>(m_group), SIGKILL);
        }
        tree_guard::forget(static_cast<pid_t>(m_group));
    }
#ifdef Q_OS_LINUX
    // What the program left running in the background is its own; Vantrel only collects it
    // once it ends.
    if (m_members && m_group != 0) m_members->handOver();
#endif
}

void ProcessTree::prepare(QProcess& process) {
    tree_guard::start();
    process_signals::prepareForChildren();
    const pid_t vantrel = ::getpid();
#ifdef Q_OS_LINUX
    m_members = std::make_unique<ProcessTreeMembers>();
    markEnvironment(process, m_members->mark());
    m_observeTimer.setInterval(kObserveInterval);
    m_observeTimer.callOnTimeout([this] { m_members->observe(); });
#endif
    // Runs in the child between fork and exec: async-signal-safe calls only.
    process.setChildProcessModifier([vantrel] {
        // A group of its own: the tree can be signalled as a whole, and Ctrl+C in the terminal
        // where vantrel-cli runs reaches only vantrel-cli, whose abort lets the command finish.
        ::setpgid(0, 0);
        tree_guard::watch(::getpid());
#ifdef Q_OS_LINUX
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Vantrel may have died before the request: then no signal will ever come.
        if (::getppid() != vantrel) ::_exit(127);
#else
        static_cast<void>(vantrel);
#endif
        // What Vantrel ignores or blocks for itself is not the program's business.
        process_signals::restoreDefaultsInChild();
    });
}

void ProcessTree::started(QProcess& process) {
    const auto pid = static_cast<pid_t>(process.processId());
    if (pid <= 0) return;
    // The child makes its group itself; doing it here too closes the window before it has.
    // (EACCES once the child has run its program: it did it then.)
    ::setpgid(pid, pid);
    m_group = pid;
    tree_guard::watch(pid);  // also when the program could not register it
#ifdef Q_OS_LINUX
    m_members->setProgram(pid);
    m_observeTimer.start();
#endif
}

void ProcessTree::end() {
    if (m_ending || m_group == 0) return;
    m_ending = true;
    m_sinceEnd.start();
    const auto group = static_cast<pid_t>(m_group);
#ifdef Q_OS_LINUX
    // Stopped first, so that none of them starts another process while they are asked.
    m_members->freeze();
    m_members->signal(SIGTERM);
#endif
    ::kill(-group, SIGTERM);
    // A stopped process takes the request in only once it runs again.
#ifdef Q_OS_LINUX
    m_members->signal(SIGCONT);
#endif
    ::kill(-group, SIGCONT);
    m_killTimer.start(m_grace);
}

void ProcessTree::killNow() {
    if (m_killed || m_group == 0) return;
    m_killed = true;
    m_sinceEnd.restart();
#ifdef Q_OS_LINUX
    m_members->freeze();
    m_members->signal(SIGKILL);
#endif
    ::kill(-static_cast<pid_t>(m_group), SIGKILL);
}

bool ProcessTree::alive() const {
    if (m_group == 0) return false;
    const auto group = static_cast<pid_t>(m_group);
#ifdef Q_OS_LINUX
    // Zombies count as ended: where no one collects the orphans (a container whose first
    // process does not), they would stay forever.
    return m_members->anyRunning(group);
#else
    // A group exists while one process (a zombie included) belongs to it; its id is not
    // given to another group meanwhile.
    return ::kill(-group, 0) == 0 || errno == EPERM;
#endif
}
}  // namespace vantrel

#endif
