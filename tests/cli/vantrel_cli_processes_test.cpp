// The processes that vantrel-cli's commands start: ended with the command at its time limit and
// at the second interrupt, also those that left its process group; started with the default
// signal dispositions, while vantrel-cli itself ignores SIGXFSZ.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <array>

#include "cli/cli_catalogue.h"
#include "cli/cli_result.h"
#include "cli/running_cli.h"
#include "support/process_probe.h"

namespace vantrel::test {
namespace {

#ifdef Q_OS_LINUX

using std::chrono::seconds;

/// A program that hangs after starting two processes that leave its process group, one with
/// `setsid -f`, one by a double fork; each writes its pid, as the program does.
const QByteArray kHangWithEscapes =
    "echo $$ > parent.pid\n"
    "setsid -f sh -c 'echo $$ > setsid.pid; exec sleep 777'\n"
    "sh -c '(sleep 777 & echo $! > double.pid) &'\n"
    "exec sleep 1000\n";

CommandMaker execLimited(const QString& path, std::optional<seconds> limit) {
    return [=](const QString& programId, int index) -> BaseCommand {
        return CommandExecute(QString(), programId, index, FileSystemEntity::file(path),
                              std::nullopt, {}, limit);
    };
}

class VantrelCliProcessesTest : public ::testing::Test {
protected:
    [[nodiscard]] QString path(const QString& relative) const { return dir.filePath(relative); }
    /// A POSIX shell script the exec executor can start; returns its relative path.
    QString script(const QString& name, const QByteArray& body) const {
        const QString file = name + QStringLiteral(".sh");
        QFile out(path(file));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("#!/bin/sh\n" + body);
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner);
        return file;
    }
    /// Waits until the program and both escaped processes have written their pids.
    bool waitForPids() {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            pids = {testing::pidIn(path("parent.pid")), testing::pidIn(path("setsid.pid")),
                    testing::pidIn(path("double.pid"))};
            if (pids[0] != 0 && pids[1] != 0 && pids[2] != 0) break;
            if (timer.elapsed() > 20000) return false;
            QThread::msleep(10);
        }
        for (const pid_t pid : pids) leftovers.add(pid);
        return true;
    }
    /// The reasons of the failed commands of a --json run.
    static QList<QJsonObject> reasons(const Finished& f) {
        QList<QJsonObject> result;
        for (const QJsonObject& event : f.objects()) {
            if (event["node"] == "command" && event["state"] == "failed") {
                result << event["reason"].toObject();
            }
        }
        return result;
    }

    QTemporaryDir dir;
    std::array<pid_t, 3> pids{};
    testing::LeftoverKiller leftovers;
};

TEST_F(VantrelCliProcessesTest, aTimeLimitEndsWhatLeftTheProcessGroupToo) {
    const QString hang = script("hang", kHangWithEscapes);
    CatalogueWriter(dir.path())
        .category("c1", "Tools")
        .program("p1", "c1", "Slow", {execLimited(hang, seconds(1))})
        .program("p2", "c1", "Next", {makeDir("next")});

    RunningCli cli(dir.path(), {"install", "--all", "--json"});
    ASSERT_TRUE(waitForPids());
    const Finished f = cli.finish();

    EXPECT_EQ(f.exitCode, 1) << show(f);
    EXPECT_EQ(reasons(f), (QList<QJsonObject>{{{"failure", "timedOut"}, {"limitSeconds", 1}}}))
        << show(f);
    for (const pid_t pid : pids) EXPECT_TRUE(testing::processEnded(pid)) << "pid " << pid;
    EXPECT_TRUE(QFileInfo(path("next")).isDir()) << "the run goes on";
}

TEST_F(VantrelCliProcessesTest, aSecondInterruptEndsWhatLeftTheProcessGroupToo) {
    const QString hang = script("hang", kHangWithEscapes);
    CatalogueWriter(dir.path())
        .category("c1", "Tools")
        .program("p1", "c1", "Hung", {exec(hang)})
        .program("p2", "c1", "Next", {makeDir("next")});

    // As Ctrl+C twice in a terminal: SIGINT to the whole foreground job, which the command's
    // processes are not part of.
    RunningCli cli(dir.path(), {"install", "--all", "--json"}, true);
    ASSERT_TRUE(waitForPids());
    cli.sendToGroup(SIGINT);
    ASSERT_TRUE(cli.waitForError("interrupted: aborting"));
    for (const pid_t pid : pids) EXPECT_FALSE(testing::processEnded(pid)) << "pid " << pid;
    cli.sendToGroup(SIGINT);
    ASSERT_TRUE(cli.waitForError("interrupted again"));
    const Finished f = cli.finish();

    EXPECT_EQ(f.exitCode, 2) << show(f);
    EXPECT_EQ(reasons(f), (QList<QJsonObject>{{{"failure", "stopped"}}})) << show(f);
    for (const pid_t pid : pids) EXPECT_TRUE(testing::processEnded(pid)) << "pid " << pid;
    EXPECT_FALSE(QFileInfo::exists(path("next")));
}

TEST_F(VantrelCliProcessesTest, aProgramStartsWithDefaultSignalsWhileVantrelIgnoresFileSize) {
    const QString probe = script("probe",
                                 "grep -E '^Sig(Ign|Blk)' /proc/self/status > own.txt\n"
                                 "grep '^SigIgn' /proc/$PPID/status > vantrel.txt\n");
    CatalogueWriter(dir.path()).category("c1", "Tools").program("p1", "c1", "Probe", {exec(probe)});

    RunningCli cli(dir.path(), {"install", "--all"});
    const Finished f = cli.finish();

    EXPECT_EQ(f.exitCode, 0) << show(f);
    QFile own(path("own.txt"));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly)) << show(f);
    EXPECT_EQ(own.readAll().toStdString(),
              "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
    QFile vantrel(path("vantrel.txt"));
    ASSERT_TRUE(vantrel.open(QIODevice::ReadOnly)) << show(f);
    bool ok = false;
    const qulonglong ignored = vantrel.readAll().mid(7).trimmed().toULongLong(&ok, 16);
    ASSERT_TRUE(ok);
    EXPECT_NE(ignored & (1ULL << (SIGXFSZ - 1)), 0u) << "vantrel-cli ignores SIGXFSZ";
}

#endif

}  // namespace
}  // namespace vantrel::test
