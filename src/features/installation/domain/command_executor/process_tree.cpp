#include "features/installation/domain/command_executor/process_tree.h"

#include <QCoroTimer>

#ifdef Q_OS_LINUX
#include "features/installation/domain/command_executor/process_tree_members_linux.h"
#endif

// What every system shares; the tree itself is in process_tree_posix.cpp (process groups and
// the tree guard) and process_tree_windows.cpp (a job object).

namespace vantrel {

namespace {

/// How often the end of a tree is looked for, and how long a killed tree may take to vanish
/// (processes no one reaps stay as zombies; they no longer run).
constexpr std::chrono::milliseconds kPollInterval{20};
constexpr std::chrono::milliseconds kVanishAfterKill{1000};

}  // namespace

ProcessTree::ProcessTree(std::chrono::milliseconds grace) : m_grace(grace) {
    m_killTimer.setSingleShot(true);
    m_killTimer.callOnTimeout([this] { killNow(); });
}

void ProcessTree::programEnded() {
    m_programEnded = true;
}

QCoro::Task<> ProcessTree::waitUntilGone() {
    if (!m_ending) co_return;
    while (alive()) {
        if (m_killed && m_sinceEnd.elapsed() > kVanishAfterKill.count()) break;
        co_await QCoro::sleepFor(kPollInterval);
    }
    m_killTimer.stop();
}

}  // namespace vantrel
