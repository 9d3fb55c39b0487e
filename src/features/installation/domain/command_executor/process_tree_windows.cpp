#include "features/installation/domain/command_executor/process_tree.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// The process tree on Windows: a job object holds the program and what it starts.

namespace vantrel {

ProcessTree::~ProcessTree() {
    if (!m_job) return;
    if (m_inJob && !m_ending && m_programEnded) {
        // The command is over: what its program left running in the background is its own,
        // so closing the job must not kill it.
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = 0;
        SetInformationJobObject(static_cast<HANDLE>(m_job), JobObjectExtendedLimitInformation,
                                &limits, sizeof limits);
    }
    // Otherwise (ended, or the command was abandoned) closing the last handle kills the rest.
    CloseHandle(static_cast<HANDLE>(m_job));
}

void ProcessTree::prepare(QProcess& process) {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                                    sizeof limits)) {
            m_job = job;
        } else {
            CloseHandle(job);
        }
    }
    const bool suspended = m_job != nullptr;
    process.setCreateProcessArgumentsModifier(
        [this, suspended](QProcess::CreateProcessArguments* arguments) {
            // A console group of its own: Ctrl+C in vantrel-cli's console reaches only
            // vantrel-cli, and a Ctrl+Break can be sent to this program's group alone.
            arguments->flags |= CREATE_NEW_PROCESS_GROUP;
            // Suspended until it is in the job, so that nothing it starts escapes the job.
            if (suspended) arguments->flags |= CREATE_SUSPENDED;
            m_startInfo = arguments->processInformation;
        });
}

void ProcessTree::started(QProcess& process) {
    // On failure QProcess has already released the process information.
    if (process.state() == QProcess::NotRunning || !m_startInfo) return;
    const auto* info = static_cast<const PROCESS_INFORMATION*>(m_startInfo);
    m_processId = info->dwProcessId;
    if (!m_job) return;
    m_inJob = AssignProcessToJobObject(static_cast<HANDLE>(m_job), info->hProcess) != FALSE;
    // Resumed in any case: a program outside the job still runs, only less guarded.
    ResumeThread(info->hThread);
}

void ProcessTree::end() {
    if (m_ending || m_processId == 0) return;
    m_ending = true;
    m_sinceEnd.start();
    // Console programs sharing vantrel-cli's console may end cleanly on Ctrl+Break; without a
    // shared console this does nothing.
    GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, m_processId);
    m_killTimer.start(m_grace);
}

void ProcessTree::killNow() {
    if (m_killed) return;
    m_killed = true;
    m_sinceEnd.restart();
    if (m_inJob) {
        TerminateJobObject(static_cast<HANDLE>(m_job), 1);
        return;
    }
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, m_processId)) {
        TerminateProcess(process, 1);
        CloseHandle(process);
    }
}

bool ProcessTree::alive() const {
    if (!m_inJob) return false;  // the program alone, which QProcess watches
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
    if (!QueryInformationJobObject(static_cast<HANDLE>(m_job), JobObjectBasicAccountingInformation,
                                   &accounting, sizeof accounting, nullptr)) {
        return false;
    }
    return accounting.ActiveProcesses > 0;
}
}  // namespace vantrel

#endif
