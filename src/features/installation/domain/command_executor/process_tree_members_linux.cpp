#include "features/installation/domain/command_executor/process_tree_members_linux.h"

#ifdef Q_OS_LINUX

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace vantrel {

namespace {

/// How many looks freeze() takes at most, and how long it waits between two looks for a
/// stop to take effect.
constexpr int kFreezeLooks = 40;
constexpr std::chrono::microseconds kFreezeSettle{500};
/// How often adopted processes are looked at until they end.
constexpr std::chrono::milliseconds kCollectInterval{1000};

std::atomic<unsigned> g_nextTreeNumber{1};

/// Collects the child `pid` if it has ended; true once it is gone (collected, or not a child).
bool collectChild(pid_t pid) {
    int status = 0;
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    return got == pid || (got < 0 && errno == ECHILD);
}

}  // namespace

ProcessTreeMembers::ProcessTreeMembers() : m_self(::getpid()) {
    m_mark = QByteArrayLiteral("VANTREL_COMMAND_TREE=") + QByteArray::number(qint64(m_self)) + '.' +
             QByteArray::number(g_nextTreeNumber.fetch_add(1));
    AdoptedProcesses::instance().treeOpened();
}

ProcessTreeMembers::~ProcessTreeMembers() {
    AdoptedProcesses::instance().treeClosed();
}

bool ProcessTreeMembers::adoptedFromTheTree(const process_table::ProcessEntry& child) {
    const auto seen = m_seen.find(child.pid);
    if (seen != m_seen.end() && seen->second == child.startTime) return true;
    // Still in the command's process group (a double fork without setsid): the group is the
    // command's, also once the process has ended.
    if (m_program > 0 && child.group == m_program && child.pid != m_program) return true;
    const auto stranger = m_strangers.find(child.pid);
    if (stranger != m_strangers.end() && stranger->second == child.startTime) return false;
    // A zombie's environment can no longer be read: only what was seen running counts.
    if (child.running() && process_table::environmentHolds(child.pid, m_mark)) {
        // Read again: the process may have ended and its id gone to another meanwhile.
        const auto again = process_table::read(child.pid);
        if (again && again->startTime == child.startTime) return true;
    }
    if (child.running()) m_strangers[child.pid] = child.startTime;
    return false;
}

ProcessTreeMembers::Members ProcessTreeMembers::membersIn(const Members& table) {
    std::unordered_multimap<pid_t, const process_table::ProcessEntry*> children;
    std::vector<const process_table::ProcessEntry*> pending;
    std::vector<const process_table::ProcessEntry*> others;  // Vantrel's other children
    for (const process_table::ProcessEntry& entry : table) {
        children.emplace(entry.parent, &entry);
        if (isProgram(entry)) {
            pending.push_back(&entry);
        } else if (entry.parent == m_self) {
            (adoptedFromTheTree(entry) ? pending : others).push_back(&entry);
        }
    }
    Members members;
    std::unordered_set<pid_t> leaders;  // the groups and sessions of the members
    while (!pending.empty()) {
        while (!pending.empty()) {
            const process_table::ProcessEntry* entry = pending.back();
            pending.pop_back();
            if (entry->pid == m_self) continue;
            members.push_back(*entry);
            m_seen[entry->pid] = entry->startTime;
            leaders.insert(entry->group);
            leaders.insert(entry->session);
            const auto [first, last] = children.equal_range(entry->pid);
            for (auto it = first; it != last; ++it) pending.push_back(it->second);
        }
        // A child of Vantrel that made the group or session of a member is the tree's too: a
        // daemon's first fork, which made the session and ended at once, before it was seen
        // running. (An id in use as a group or session is never given to another process.)
        for (auto it = others.begin(); it != others.end();) {
            if (leaders.count((*it)->pid) != 0) {
                pending.push_back(*it);
                it = others.erase(it);
            } else {
                ++it;
            }
        }
    }
    return members;
}

void ProcessTreeMembers::setProgram(pid_t program) {
    m_childrenBefore = process_table::childrenOf(m_self);
    // Read at once: QProcess collects the program only from the event loop, so it is there.
    if (const auto entry = process_table::read(program)) {
        m_program = program;
        m_programStart = entry->startTime;
    }
}

bool ProcessTreeMembers::isProgram(const process_table::ProcessEntry& entry) const {
    return m_program > 0 && entry.pid == m_program && entry.startTime == m_programStart;
}

void ProcessTreeMembers::collectEnded(const Members& members) const {
    for (const process_table::ProcessEntry& member : members) {
        // The program itself is QProcess's to collect.
        if (member.parent == m_self && !isProgram(member) && !member.running()) {
            collectChild(member.pid);
        }
    }
}

void ProcessTreeMembers::observe() {
    const Members members = membersIn(process_table::all());
    collectEnded(members);
}

void ProcessTreeMembers::freeze() {
    struct Stop {
        unsigned long long startTime;
        bool sent;  // false: not Vantrel's to signal (another user's)
    };
    std::map<pid_t, Stop> stops;
    Members found;
    for (int look = 0; look < kFreezeLooks; ++look) {
        found = membersIn(process_table::all());
        bool stoppedMore = false;
        bool settling = false;
        for (const process_table::ProcessEntry& member : found) {
            if (!member.running()) continue;
            const auto it = stops.find(member.pid);
            if (it == stops.end() || it->second.startTime != member.startTime) {
                stops[member.pid] = {member.startTime, ::kill(member.pid, SIGSTOP) == 0};
                stoppedMore = true;
            } else if (it->second.sent && !member.stopped()) {
                settling = true;  // the stop has not taken effect yet
            }
        }
        if (!stoppedMore && !settling) break;
        if (!stoppedMore) std::this_thread::sleep_for(kFreezeSettle);
    }
    m_frozen = std::move(found);
}

void ProcessTreeMembers::signal(int number) const {
    for (const process_table::ProcessEntry& member : m_frozen) {
        if (member.running()) ::kill(member.pid, number);
    }
}

bool ProcessTreeMembers::anyRunning(pid_t group) {
    const Members table = process_table::all();
    const Members members = membersIn(table);
    collectEnded(members);
    for (const process_table::ProcessEntry& member : members) {
        if (member.running()) return true;
    }
    for (const process_table::ProcessEntry& entry : table) {
        if (entry.group == group && entry.running()) return true;
    }
    return false;
}

void ProcessTreeMembers::handOver() {
    // Only a child Vantrel did not have when the program started can be one it adopted from
    // the tree. Without one (the usual case) the whole process table need not be read.
    if (m_childrenBefore) {
        if (const auto now = process_table::childrenOf(m_self)) {
            const auto known = [this](pid_t child) {
                return child == m_program ||
                       std::find(m_childrenBefore->begin(), m_childrenBefore->end(), child) !=
                           m_childrenBefore->end();
            };
            if (std::all_of(now->begin(), now->end(), known)) return;
        }
    }
    Members adopted;
    for (const process_table::ProcessEntry& member : membersIn(process_table::all())) {
        if (member.parent == m_self && !isProgram(member)) adopted.push_back(member);
    }
    AdoptedProcesses::instance().keep(adopted);
}

AdoptedProcesses& AdoptedProcesses::instance() {
    static AdoptedProcesses adopted;
    return adopted;
}

void AdoptedProcesses::treeOpened() {
    if (m_openTrees++ == 0) ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

void AdoptedProcesses::treeClosed() {
    if (--m_openTrees == 0) ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

void AdoptedProcesses::keep(const std::vector<process_table::ProcessEntry>& adopted) {
    for (const process_table::ProcessEntry& entry : adopted) m_kept[entry.pid] = entry.startTime;
    collect();
}

void AdoptedProcesses::collect() {
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        it = collectChild(it->first) ? m_kept.erase(it) : std::next(it);
    }
    scheduleCollect();
}

void AdoptedProcesses::scheduleCollect() {
    if (m_kept.empty() || m_collectScheduled || !QCoreApplication::instance()) return;
    m_collectScheduled = true;
    QTimer::singleShot(kCollectInterval, QCoreApplication::instance(), [this] {
        m_collectScheduled = false;
        collect();
    });
}

}  // namespace vantrel

#endif
