#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <chrono>
#include <memory>

namespace vantrel {

#ifdef Q_OS_LINUX
class ProcessTreeMembers;
#endif

/// The process tree of one executed command: the program and every process it starts. Set up
/// around the QProcess that runs the program, it lets the whole tree be ended at once, and
/// makes the tree end with Vantrel, also when Vantrel itself is killed (on POSIX systems,
/// except what had left the program's process group by then).
///
/// POSIX: the program leads a process group of its own and asks to be killed when Vantrel
/// dies (parent-death signal). Since that signal reaches the program only, the group is also
/// registered with the tree guard, a small process forked once per Vantrel process that kills
/// the registered groups when Vantrel ends and so closes the guard's pipe. Ending the tree
/// sends SIGTERM to the group, then SIGKILL to what is left after the grace. On Linux the tree
/// also holds what left the group (`setsid`, a double fork): Vantrel is a child subreaper while
/// a command runs, so such processes become its children, and the tree finds them, with the
/// program's descendants, through /proc (ProcessTreeMembers); they are stopped before they are
/// asked to end, so that none escapes by starting another. The program starts with every
/// signal's default action and none blocked, whatever Vantrel does with them.
///
/// Windows: the program is started suspended, put into a job object that kills every process
/// in it when its last handle closes (at the latest when Vantrel ends), and then resumed, so
/// that whatever it starts joins the job. Ending the tree asks the program's console group to
/// break off, then terminates the job after the grace.
///
/// Only the command under way is guarded: once the command is over (its program has ended,
/// and, after an end, the rest of its tree too), what the program deliberately left running
/// in the background (a service, the installed program launched at the end) is its own; on
/// Linux Vantrel only collects it once it ends, so that no zombie is left.
class ProcessTree {
public:
    /// How long the tree's processes get to end by themselves before they are killed.
    static constexpr std::chrono::milliseconds kDefaultGrace{2500};

    explicit ProcessTree(std::chrono::milliseconds grace = kDefaultGrace);
    ~ProcessTree();
    ProcessTree(const ProcessTree&) = delete;
    ProcessTree& operator=(const ProcessTree&) = delete;

    /// Sets up `process` before it starts. Call once, then start it.
    void prepare(QProcess& process);
    /// Call right after QProcess::start(), whether it started or not.
    void started(QProcess& process);

    /// Ends the tree: asks its processes to end, and kills those left after the grace. Does
    /// nothing before the program has started, or a second time.
    void end();
    /// Tells that the program has ended (by itself or by end()). A tree dropped before that
    /// belongs to an abandoned command and is killed.
    void programEnded();
    /// Whether end() was called on a started tree.
    [[nodiscard]] bool ending() const { return m_ending; }
    /// After end(), once the program itself has ended: waits until no process of the tree is
    /// left, or, at the latest, a moment after the kill.
    QCoro::Task<> waitUntilGone();

    /// Whether a process of the tree is still there.
    [[nodiscard]] bool alive() const;

private:
    void killNow();

    std::chrono::milliseconds m_grace;
    QTimer m_killTimer;
    QElapsedTimer m_sinceEnd;
    bool m_ending = false;
    bool m_killed = false;
    bool m_programEnded = false;
#ifdef Q_OS_WIN
    void* m_job = nullptr;          // HANDLE of the job object
    void* m_startInfo = nullptr;    // LPPROCESS_INFORMATION filled by CreateProcess
    unsigned long m_processId = 0;  // the program's id, also its console group's
    bool m_inJob = false;
#else
    long long m_group = 0;  // the program's process group (its pid), 0 before the start
#endif
#ifdef Q_OS_LINUX
    std::unique_ptr<ProcessTreeMembers> m_members;  // from prepare() on
    QTimer m_observeTimer;
#endif
};

}  // namespace vantrel
