#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX

#include <sys/types.h>

#include <QByteArray>
#include <map>
#include <vector>

#include "features/installation/domain/command_executor/process_table_linux.h"

namespace vantrel {

/// The processes of one command's tree as /proc shows them, beyond its process group: the
/// descendants of its program, and the processes that left the tree (a double fork, `setsid
/// -f`) and that Vantrel, a child subreaper while commands run, adopted. An adopted process is
/// taken as the command's when it is in the command's process group, started with the
/// command's mark in its environment, or was seen earlier as a descendant of the program; no
/// other child of Vantrel (a browser opened for a report, a process Qt started) is ever
/// touched, and none is collected but those.
class ProcessTreeMembers {
public:
    ProcessTreeMembers();
    ~ProcessTreeMembers();
    ProcessTreeMembers(const ProcessTreeMembers&) = delete;
    ProcessTreeMembers& operator=(const ProcessTreeMembers&) = delete;

    /// The environment entry ("NAME=value") that marks the command's processes.
    [[nodiscard]] const QByteArray& mark() const { return m_mark; }
    /// Tells the program's pid, right after its start.
    void setProgram(pid_t program);

    /// Looks at the tree now: remembers its members while they run, so that they can still be
    /// told apart once adopted, and collects the adopted ones that have ended.
    void observe();
    /// Stops (SIGSTOP) every member, again and again until a look finds no new one, so that
    /// none can start another process meanwhile. The members found are those signal() reaches.
    void freeze();
    /// Sends `number` to the members the last freeze() found.
    void signal(int number) const;
    /// Whether a member, or a process of the process group `group`, still runs. Collects the
    /// adopted members that have ended.
    [[nodiscard]] bool anyRunning(pid_t group);
    /// Hands the adopted members over to the collector of adopted processes, which collects
    /// each once it ends. Called when the command is over.
    void handOver();

private:
    using Members = std::vector<process_table::ProcessEntry>;
    /// The members among `table`, remembering them.
    Members membersIn(const Members& table);
    [[nodiscard]] bool isProgram(const process_table::ProcessEntry& entry) const;
    [[nodiscard]] bool adoptedFromTheTree(const process_table::ProcessEntry& child);
    void collectEnded(const Members& members) const;

    pid_t m_self;
    pid_t m_program = 0;
    unsigned long long m_programStart = 0;
    QByteArray m_mark;
    std::map<pid_t, unsigned long long> m_seen;       // every member seen, with its start time
    std::map<pid_t, unsigned long long> m_strangers;  // Vantrel's children that are not members
    /// Vantrel's children when the program started; nothing when the system did not tell.
    std::optional<std::vector<pid_t>> m_childrenBefore;
    Members m_frozen;
};

/// Collects (waitpid by pid, never waitpid(-1)) the processes Vantrel adopted from command
/// trees, once they end, so that no zombie is left; and makes Vantrel a child subreaper while a
/// command tree is under way.
class AdoptedProcesses {
public:
    static AdoptedProcesses& instance();

    /// A command tree opens and closes: Vantrel adopts the orphans of its processes while one is
    /// open (only then, so that a browser opened for a report later is not adopted).
    void treeOpened();
    void treeClosed();
    /// Keeps `adopted` (Vantrel's children) until each ends and is collected.
    void keep(const std::vector<process_table::ProcessEntry>& adopted);
    /// Collects those that have ended.
    void collect();

private:
    AdoptedProcesses() = default;
    void scheduleCollect();

    int m_openTrees = 0;
    std::map<pid_t, unsigned long long> m_kept;
    bool m_collectScheduled = false;
};

}  // namespace vantrel

#endif
