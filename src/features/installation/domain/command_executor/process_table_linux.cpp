#include "features/installation/domain/command_executor/process_table_linux.h"

#ifdef Q_OS_LINUX

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vantrel::process_table {

namespace {

/// Reads the whole (small) file at path into buffer; the number of bytes read, or -1.
ssize_t readProcFile(const char* path, char* buffer, size_t size) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    size_t total = 0;
    while (total < size) {
        const ssize_t got = ::read(fd, buffer + total, size - total);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += static_cast<size_t>(got);
    }
    ::close(fd);
    return static_cast<ssize_t>(total);
}

std::optional<ProcessEntry> readStat(const char* pidText) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/stat", pidText);
    char text[1024];
    const ssize_t length = readProcFile(path, text, sizeof text - 1);
    if (length <= 0) return std::nullopt;
    text[length] = '\0';
    // "pid (name) state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime
    // stime cutime cstime priority nice threads itrealvalue starttime ...": the name may hold
    // anything, so read after its end.
    const char* close = std::strrchr(text, ')');
    if (!close) return std::nullopt;
    // After the name, fields are separated by single spaces: state is the first of them, the
    // parent the second, the group the third, the session the fourth, the start time the
    // twentieth.
    const char* fields[20] = {};
    int count = 0;
    for (const char* at = close + 1; *at && count < 20; ++at) {
        if (*at == ' ') fields[count++] = at + 1;
    }
    if (count < 20) return std::nullopt;
    ProcessEntry entry;
    entry.state = *fields[0];
    const long parent = std::strtol(fields[1], nullptr, 10);
    const long group = std::strtol(fields[2], nullptr, 10);
    entry.session = static_cast<pid_t>(std::strtol(fields[3], nullptr, 10));
    entry.startTime = std::strtoull(fields[19], nullptr, 10);
    entry.pid = static_cast<pid_t>(std::atol(pidText));
    entry.parent = static_cast<pid_t>(parent);
    entry.group = static_cast<pid_t>(group);
    return entry;
}

}  // namespace

std::optional<ProcessEntry> read(pid_t pid) {
    char pidText[24];
    std::snprintf(pidText, sizeof pidText, "%d", static_cast<int>(pid));
    return readStat(pidText);
}

std::vector<ProcessEntry> all() {
    std::vector<ProcessEntry> entries;
    DIR* proc = ::opendir("/proc");
    if (!proc) return entries;
    while (const dirent* item = ::readdir(proc)) {
        if (item->d_name[0] < '1' || item->d_name[0] > '9') continue;
        if (std::optional<ProcessEntry> entry = readStat(item->d_name)) entries.push_back(*entry);
    }
    ::closedir(proc);
    return entries;
}

std::optional<std::vector<pid_t>> childrenOf(pid_t pid) {
    char tasksPath[48];
    std::snprintf(tasksPath, sizeof tasksPath, "/proc/%d/task", static_cast<int>(pid));
    DIR* tasks = ::opendir(tasksPath);
    if (!tasks) return std::nullopt;
    std::vector<pid_t> children;
    bool told = true;
    while (const dirent* task = ::readdir(tasks)) {
        if (task->d_name[0] < '1' || task->d_name[0] > '9') continue;
        char path[96];
        std::snprintf(path, sizeof path, "%s/%s/children", tasksPath, task->d_name);
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            told = false;  // a thread that ended meanwhile, or a system without the file
            continue;
        }
        QByteArray text;
        char buffer[1024];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            text.append(buffer, got);
        }
        ::close(fd);
        for (const QByteArray& number : text.split(' ')) {
            if (const int child = number.trimmed().toInt(); child > 0) {
                children.push_back(static_cast<pid_t>(child));
            }
        }
    }
    ::closedir(tasks);
    if (!told) return std::nullopt;
    return children;
}

bool environmentHolds(pid_t pid, const QByteArray& entry) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/environ", static_cast<int>(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Entries end with a NUL; one may straddle two reads, so the unfinished one is carried on.
    QByteArray pending;
    bool found = false;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        pending.append(buffer, got);
        qsizetype start = 0;
        for (qsizetype end = pending.indexOf('\0'); end >= 0; end = pending.indexOf('\0', start)) {
            if (end - start == entry.size() &&
                std::memcmp(pending.constData() + start, entry.constData(), entry.size()) == 0) {
                found = true;
                break;
            }
            start = end + 1;
        }
        if (found) break;
        pending.remove(0, start);
    }
    ::close(fd);
    return found;
}

}  // namespace vantrel::process_table

#endif
