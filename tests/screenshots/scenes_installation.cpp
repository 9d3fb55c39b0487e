// The installation page in both languages and at the smallest window size: mid-run (running,
// done, failed with its reason), paused (the held command with its program and category),
// after an abort, stopped by an error, when it could not start, at the countdown after a
// normal end, a failed command's output unfolded with the report that run wrote, the outcomes
// of a run with a failed program and an allowed failure, and a finished run that needs a
// restart.
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QTest>
#include <QTextBrowser>
#include <cstdio>
#include <functional>

#include "core/async/blocking_wait.h"
#include "core/data/data_sources/script_file_data_source.h"
#include "core/data/entities/script_file.h"
#include "core/navigation/router.h"
#include "core/providers/data_source_providers.h"
#include "features/installation/domain/command_executor/executors/command_executor_execute.h"
#include "features/installation/presentation/providers/command_executor_providers.h"
#include "features/installation/presentation/providers/installation_timings.h"
#include "features/management/presentation/viewmodels/feed_controller.h"
#include "screenshots/scene_registry.h"
#include "support/feed_ticks.h"
#include "support/main_window_harness.h"

namespace {

using namespace std::chrono_literals;
using vantrel::BaseCommand;
using vantrel::FileSystemEntity;
using vantrel::Locale;
using vantrel::testing::MainWindowHarness;

// Creates the parent folders, then writes the content. An executable file gets a "#!/bin/sh" line
// first; for example, "exit 3\n" becomes "#!/bin/sh\nexit 3\n". It returns false if the file
// cannot be opened or fewer bytes are written than asked. The permission change afterwards is not
// checked.
bool writeFile(const QString& path, const QByteArray& content, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    const QByteArray bytes = executable ? "#!/bin/sh\n" + content : content;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    file.close();
    if (executable) {
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }
    return true;
}

/// Makes folders, except "explode", where it fails as a fault of Vantrel itself would.
class ExplodingMakeDir : public vantrel::CommandExecutorMakeDir {
public:
    // Throws only when the target path equals "explode" exactly; a path such as "programs/x" goes
    // through normally. Every other command is handed to the base class's call, and its task is
    // awaited and passed on unchanged.
    QCoro::Task<vantrel::InstallResult<vantrel::CommandMakeDir>> call(
        vantrel::CommandMakeDir command) override {
        if (command.targetDirectory().path() == QStringLiteral("explode")) {
            throw std::runtime_error("the folder table is corrupt");
        }
        auto made = CommandExecutorMakeDir::call(command);
        co_return co_await made;
    }
};

/// Reports every exec command as a success that asked for a restart.
class RestartingExecute : public vantrel::CommandExecutorExecute {
public:
    // Runs nothing and ignores the stop token. It fills the run details with fixed output and a
    // restart flag, then reports success for the command it was given.
    QCoro::Task<vantrel::InstallResult<vantrel::CommandExecute>> callReporting(
        vantrel::CommandExecute command, std::stop_token,
        vantrel::CommandRunDetails& details) override {
        details.output = QStringLiteral("Installation complete. Restart required (3010).\n");
        details.restartNeeded = true;
        co_return vantrel::InstallResult<vantrel::CommandExecute>::success(std::move(command));
    }
};

// Wraps one harness for one scene: the output folder, file suffix and window size used by its
// pictures, and helpers that seed data, press items, wait and save. Everything goes through the
// harness's container, so each Scene starts from its own fresh state.
class Scene {
public:
    Scene(const QDir& out, const Locale& locale, QString suffix, QSize size)
        : m_out(out), m_suffix(std::move(suffix)), m_size(size), m_harness(size, locale) {
        // The timings are set right after the harness is built, before any page starts a run that
        // could read them.
        m_harness.container().set(vantrel::installationTimingsProvider,
                                  vantrel::InstallationTimings{20ms, 1000ms});
    }

    /// Make-directory commands to "explode" end the run with an error.
    void explodeOnMakeDir() {
        // Overrides the make-directory executor with ExplodingMakeDir. It has to be called before
        // the run starts; renderStopped calls it first.
        m_harness.container().overrideWithValue(
            vantrel::commandExecutorMakeDirProvider,
            std::shared_ptr<vantrel::CommandExecutorMakeDir>(std::make_shared<ExplodingMakeDir>()));
    }
    /// Exec commands succeed at once, as an installer that returns 3010 ("restart needed").
    void restartOnExec() {
        // Swaps the exec executor for RestartingExecute. renderRestartNeeded calls it before any
        // data is seeded or the page is opened.
        m_harness.container().overrideWithValue(vantrel::commandExecutorExecuteProvider,
                                                std::shared_ptr<vantrel::CommandExecutorExecute>(
                                                    std::make_shared<RestartingExecute>()));
    }
    void category(const QString& id, const QString& name) {
        vantrel::blockingWait(m_harness.container()
                                  .read(vantrel::categoryDataSourceProvider)
                                  ->createCategory(vantrel::Category(id, name)));
    }
    // Inserts a program with no description and both flags false. Commands are stored only when
    // the list is not empty, so a script-stored program passed {} gets no stored commands.
    void program(const QString& id, const QString& categoryId, const QString& name,
                 const QList<BaseCommand>& commands,
                 vantrel::ProgramCommandStorageType storage =
                     vantrel::ProgramCommandStorageType::persistent) {
        auto& c = m_harness.container();
        vantrel::blockingWait(c.read(vantrel::programDataSourceProvider)
                                  ->insert(vantrel::Program(id, categoryId, name, std::nullopt,
                                                            false, false, storage)));
        if (!commands.isEmpty()) {
            vantrel::blockingWait(
                c.read(vantrel::commandDataSourceProvider)->replaceCommandsOfProgram(id, commands));
        }
    }
    /// Replaces the stored commands of a program.
    void commands(const QString& programId, const QList<BaseCommand>& commands) {
        vantrel::blockingWait(m_harness.container()
                                  .read(vantrel::commandDataSourceProvider)
                                  ->replaceCommandsOfProgram(programId, commands));
    }
    // Links a script file with an empty first argument to the program. The file on disk can be
    // written before or after this call.
    void script(const QString& programId, const QString& path) {
        vantrel::blockingWait(
            m_harness.container()
                .read(vantrel::scriptFileDataSourceProvider)
                ->insert(vantrel::ScriptFile("", programId, FileSystemEntity::file(path))));
    }
    // Ticks the given programs in the feed, then pushes the installation route and waits for the
    // page to settle. If ticking fails, the problem is only logged; navigation still happens, and
    // a later waitFor reports the scene as failed.
    void open(const QStringList& ids) {
        if (!vantrel::testing::tickPrograms(m_harness.container(), ids)) {
            std::fprintf(stderr, "installation scene: the feed never listed the programs\n");
        }
        m_harness.container().read(vantrel::routerProvider)->push(QStringLiteral("/installation"));
        m_harness.settle();
    }
    // Polls for up to 20000 ms. On timeout it logs the description and returns false.
    bool waitFor(const std::function<bool()>& condition, const char* what) {
        if (QTest::qWaitFor(condition, 20000)) return true;
        std::fprintf(stderr, "installation scene: gave up waiting for %s\n", what);
        return false;
    }
    bool shown(const char* name) {
        return m_harness.visibleItem(QString::fromUtf8(name)) != nullptr;
    }
    /// Whether some row of the tree is in state.
    bool anyRow(const QString& state) {
        QQuickItem* page = m_harness.visibleItem(QStringLiteral("installationScreen"));
        if (!page) return false;
        auto* model =
            page->property("viewModel").value<QObject*>()->property("tree").value<QObject*>();
        auto* list = qobject_cast<QAbstractItemModel*>(model);
        if (!list) return false;
        const int role = list->roleNames().key("executionState");
        for (int row = 0; row < list->rowCount(); ++row) {
            if (list->index(row, 0).data(role).toString() == state) return true;
        }
        return false;
    }
    // Clicks through the harness only if the named item is visible; otherwise it logs and returns
    // false.
    bool press(const char* name) {
        QQuickItem* item = m_harness.visibleItem(QString::fromUtf8(name));
        if (!item) {
            std::fprintf(stderr, "installation scene: no visible item %s\n", name);
            return false;
        }
        m_harness.click(*item);
        return true;
    }
    // Waits 120 ms before grabbing, then names the file from the state and suffix. For example,
    // "paused" with "_es" becomes installation_paused_es.png.
    bool save(const QString& state) {
        QTest::qWait(120);
        return vantrel::screenshots::saveScreenshot(
            m_harness.grab(), m_out, QStringLiteral("installation_%1%2.png").arg(state, m_suffix));
    }

    /// The HTML report the run wrote, laid out by Qt's rich text engine at the window's size
    /// (no browser here), saved as report_<state><suffix>.png.
    bool saveReport(const QString& state) {
        QQuickItem* page = m_harness.visibleItem(QStringLiteral("installationScreen"));
        QObject* viewModel = page ? page->property("viewModel").value<QObject*>() : nullptr;
        QFile file(viewModel ? viewModel->property("reportPath").toString() : QString());
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "installation scene: no report to show (%s)\n",
                         qPrintable(file.fileName()));
            return false;
        }
        QTextBrowser browser;
        browser.setFrameShape(QFrame::NoFrame);
        browser.setHtml(QString::fromUtf8(file.readAll()));
        browser.resize(m_size);
        browser.show();
        if (!QTest::qWaitForWindowExposed(&browser)) {
            std::fprintf(stderr, "installation scene: the report was never shown\n");
            return false;
        }
        return vantrel::screenshots::saveScreenshot(
            browser.grab().toImage(), m_out,
            QStringLiteral("report_%1%2.png").arg(state, m_suffix));
    }

private:
    QDir m_out;
    QString m_suffix;
    QSize m_size;
    MainWindowHarness m_harness;
};

// Builds count exec commands for one program, numbered 0 to count-1, all running the same media
// installer. With count 3, that gives commands 0, 1 and 2.
QList<BaseCommand> slowRuns(const QString& programId, int count) {
    QList<BaseCommand> commands;
    for (int i = 0; i < count; ++i) {
        commands << vantrel::CommandExecute("", programId, i,
                                            FileSystemEntity::file(QDir::toNativeSeparators(
                                                QStringLiteral("installers/media/setup.sh"))),
                                            std::nullopt, {});
    }
    return commands;
}

/// A catalogue with long names and paths: an editor copied in, a driver whose installer fails,
/// a media player that takes its time.
void fillCatalogue(Scene& scene) {
    // All files are written relative to the current directory. The driver's installer exits with
    // 3, so it fails. The media installer sleeps 1.2 s, and each of the three player commands and
    // the single codecs and archiver commands runs it. Some scenes rewrite these files after this
    // call.
    const QString source = QDir::toNativeSeparators(
        QStringLiteral("installers/office/Text editor with a rather long folder name/editor.txt"));
    writeFile(source, "editor");
    QDir().mkpath(QStringLiteral("programs"));
    writeFile(QStringLiteral("installers/driver/install.sh"), "exit 3\n", true);
    writeFile(QStringLiteral("installers/media/setup.sh"), "sleep 1.2\n", true);
    scene.category(QStringLiteral("office"), QStringLiteral("Office and productivity tools"));
    scene.category(QStringLiteral("sound"), QStringLiteral("Sound and video"));
    scene.program(QStringLiteral("editor"), QStringLiteral("office"), QStringLiteral("Text editor"),
                  {vantrel::CommandCopy("", "editor", 0, FileSystemEntity::file(source),
                                        FileSystemEntity::directory(QStringLiteral("programs"))),
                   vantrel::CommandMakeDir(
                       "", "editor", 1,
                       FileSystemEntity::directory(QDir::toNativeSeparators(QStringLiteral(
                           "programs/Text editor/plugins/spelling dictionaries"))))});
    scene.program(QStringLiteral("driver"), QStringLiteral("office"),
                  QStringLiteral("Printer driver package for the office laser printer"),
                  {vantrel::CommandExecute("", "driver", 0,
                                           FileSystemEntity::file(QDir::toNativeSeparators(
                                               QStringLiteral("installers/driver/install.sh"))),
                                           std::nullopt, {})});
    scene.program(QStringLiteral("player"), QStringLiteral("sound"), QStringLiteral("Media player"),
                  slowRuns(QStringLiteral("player"), 3));
    scene.program(QStringLiteral("codecs"), QStringLiteral("sound"), QStringLiteral("Codec pack"),
                  slowRuns(QStringLiteral("codecs"), 1));
    scene.category(QStringLiteral("tools"), QStringLiteral("Utilities"));
    scene.program(QStringLiteral("archiver"), QStringLiteral("tools"), QStringLiteral("Archiver"),
                  slowRuns(QStringLiteral("archiver"), 1));
}

// Waits until one row has failed (the driver) while another is still running, then goes through
// pause, abort, the confirmation dialog and the end. Unlike the feed scenes, it uses "ok && step",
// so once a step fails the remaining steps are skipped.
bool renderRunAndAbort(const QDir& out, const Locale& locale, const QString& suffix, QSize size) {
    Scene scene(out, locale, suffix, size);
    fillCatalogue(scene);
    scene.open({QStringLiteral("editor"), QStringLiteral("driver"), QStringLiteral("player"),
                QStringLiteral("codecs"), QStringLiteral("archiver")});
    bool ok = scene.waitFor(
        [&] {
            return scene.anyRow(QStringLiteral("failed")) &&
                   scene.anyRow(QStringLiteral("executing"));
        },
        "a failed and a running command");
    ok = ok && scene.save(QStringLiteral("running"));
    ok = ok && scene.press("pauseResumeButton");
    ok = ok &&
         scene.waitFor([&] { return scene.anyRow(QStringLiteral("paused")); }, "a paused command");
    ok = ok && scene.save(QStringLiteral("paused"));
    ok = ok && scene.press("abortButton");
    ok = ok && scene.waitFor([&] { return scene.shown("cancelInstallationYes"); }, "the dialog");
    ok = ok && scene.save(QStringLiteral("cancel_dialog"));
    ok = ok && scene.press("cancelInstallationYes");
    ok = ok && scene.waitFor([&] { return scene.shown("endedWithTroubleBar"); }, "the end");
    QTest::qWait(1100);  // a countdown tick shows the categories' last states
    ok = ok && scene.save(QStringLiteral("aborted"));
    return ok;
}

// Both installers are rewritten to exit with 0 after the catalogue is seeded, and only the editor,
// driver and player are ticked. The run therefore ends without a failure and reaches the
// countdown.
bool renderEnd(const QDir& out, const Locale& locale, const QString& suffix, QSize size) {
    Scene scene(out, locale, suffix, size);
    fillCatalogue(scene);
    writeFile(QStringLiteral("installers/media/setup.sh"), "exit 0\n", true);
    writeFile(QStringLiteral("installers/driver/install.sh"), "exit 0\n", true);
    scene.open({QStringLiteral("editor"), QStringLiteral("driver"), QStringLiteral("player")});
    bool ok = scene.waitFor([&] { return scene.shown("countdownBar"); }, "the countdown");
    return ok && scene.save(QStringLiteral("countdown"));
}

/// A failed installer's last output unfolded under its reason; the page stays with its report.
bool renderFailedOutput(const QDir& out, const Locale& locale, const QString& suffix, QSize size) {
    // The driver's installer now prints lines to stdout and stderr before exiting with 3. After
    // the run ends, the scene unfolds that command's output and saves both the page and its
    // report.
    Scene scene(out, locale, suffix, size);
    fillCatalogue(scene);
    writeFile(QStringLiteral("installers/driver/install.sh"),
              "echo 'Extracting driver files to C:\\Drivers\\LaserJet...'\n"
              "echo 'Installing printer driver (model LJ-4200, version 7.1.0.3)'\n"
              "echo 'Registering print processor'\n"
              "echo 'error 0x80070005: access denied while writing the spooler settings' >&2\n"
              "echo 'Setup ended: 1 error, 0 warnings' >&2\n"
              "exit 3\n",
              true);
    scene.open({QStringLiteral("editor"), QStringLiteral("driver")});
    bool ok = scene.waitFor([&] { return scene.shown("endedWithTroubleBar"); }, "the end");
    ok = ok && scene.press("nodeOutputToggle");
    ok = ok && scene.waitFor([&] { return scene.shown("nodeOutput"); }, "the output");
    ok = ok && scene.save(QStringLiteral("failed_output"));
    return ok && scene.saveReport(QStringLiteral("failed"));
}

/// The end of a run in which a driver's installer failed (its next step not run), an old
/// version's removal failed where that is allowed, and the rest succeeded: the full bar in the
/// failure colour, the program states, and the report.
bool renderOutcomes(const QDir& out, const Locale& locale, const QString& suffix, QSize size) {
    // The driver gets a second command after its failing installer. The cleanup program first
    // deletes a path that nothing in this file creates, marked to continue on failure, and then
    // makes a folder.
    Scene scene(out, locale, suffix, size);
    fillCatalogue(scene);
    scene.commands(QStringLiteral("driver"),
                   {vantrel::CommandExecute("", "driver", 0,
                                            FileSystemEntity::file(QDir::toNativeSeparators(
                                                QStringLiteral("installers/driver/install.sh"))),
                                            std::nullopt, {}),
                    vantrel::CommandMakeDir("", "driver", 1,
                                            FileSystemEntity::directory(QStringLiteral("spool")))});
    vantrel::CommandDelete removeOld(
        "", "cleanup", 0,
        FileSystemEntity::file(QDir::toNativeSeparators(QStringLiteral("programs/old editor"))),
        false);
    removeOld.setContinuesOnFailure(true);
    scene.program(QStringLiteral("cleanup"), QStringLiteral("office"),
                  QStringLiteral("Remove the old editor"),
                  {removeOld, vantrel::CommandMakeDir(
                                  "", "cleanup", 1,
                                  FileSystemEntity::directory(QStringLiteral("programs/new")))});
    scene.open({QStringLiteral("editor"), QStringLiteral("driver"), QStringLiteral("cleanup")});
    bool ok = scene.waitFor([&] { return scene.shown("endedWithTroubleBar"); }, "the end");
    ok = ok && scene.save(QStringLiteral("outcomes"));
    return ok && scene.saveReport(QStringLiteral("outcomes"));
}

/// A clean run whose installer asked for a restart: the finished page with "Open report".
bool renderRestartNeeded(const QDir& out, const Locale& locale, const QString& suffix, QSize size) {
    // The exec override is set before the catalogue and the run, so the driver's command never
    // runs its script; it returns RestartingExecute's result instead.
    Scene scene(out, locale, suffix, size);
    scene.restartOnExec();
    fillCatalogue(scene);
    scene.open({QStringLiteral("editor"), QStringLiteral("driver")});
    bool ok = scene.waitFor([&] { return scene.shown("restartNeededBar"); }, "the restart bar");
    return ok && scene.save(QStringLiteral("restart_needed"));
}

bool renderStopped(const QDir& out, const Locale& locale, const QString& suffix, QSize size) {
    // The override is set first. The editor's second of three folders is "explode", so that
    // command throws. The spelling and player programs are also ticked, which puts commands after
    // the error in the run.
    Scene scene(out, locale, suffix, size);
    scene.explodeOnMakeDir();
    scene.category(QStringLiteral("office"), QStringLiteral("Office and productivity tools"));
    scene.program(
        QStringLiteral("editor"), QStringLiteral("office"), QStringLiteral("Text editor"),
        {vantrel::CommandMakeDir("", "editor", 0,
                                 FileSystemEntity::directory(QStringLiteral("programs"))),
         vantrel::CommandMakeDir("", "editor", 1,
                                 FileSystemEntity::directory(QStringLiteral("explode"))),
         vantrel::CommandMakeDir("", "editor", 2,
                                 FileSystemEntity::directory(QStringLiteral("programs/x")))});
    scene.program(QStringLiteral("spelling"), QStringLiteral("office"),
                  QStringLiteral("Spelling dictionaries"),
                  {vantrel::CommandMakeDir("", "spelling", 0,
                                           FileSystemEntity::directory(QStringLiteral("dicts")))});
    scene.category(QStringLiteral("sound"), QStringLiteral("Sound and video"));
    scene.program(QStringLiteral("player"), QStringLiteral("sound"), QStringLiteral("Media player"),
                  {vantrel::CommandMakeDir("", "player", 0,
                                           FileSystemEntity::directory(QStringLiteral("player")))});
    scene.open({QStringLiteral("editor"), QStringLiteral("spelling"), QStringLiteral("player")});
    bool ok = scene.waitFor([&] { return scene.shown("endedWithTroubleBar"); }, "the end");
    return ok && scene.save(QStringLiteral("stopped"));
}

bool renderNotStarted(const QDir& out, const Locale& locale, const QString& suffix, QSize size) {
    // Creates one script-stored program with no stored commands and links it to setup.vts. That
    // file, written after the link, holds a copy line with only a source. The scene waits for the
    // error bar instead of the end of a run.
    Scene broken(out, locale, suffix, size);
    broken.category(QStringLiteral("office"), QStringLiteral("Office"));
    broken.program(QStringLiteral("scripted"), QStringLiteral("office"), QStringLiteral("Scripted"),
                   {}, vantrel::ProgramCommandStorageType::script);
    broken.script(QStringLiteral("scripted"), QStringLiteral("setup.vts"));
    writeFile(QStringLiteral("setup.vts"), "makedir -p programs\ncopy -s only-a-source\n");
    broken.open({QStringLiteral("scripted")});
    const bool ok =
        broken.waitFor([&] { return broken.shown("installationErrorBar"); }, "the error");
    return ok && broken.save(QStringLiteral("not_started"));
}

// Runs all seven installation scenes for each of four variants: two locales, each at 1100x720 and
// 500x600. Each scene builds its own Scene and harness. Every scene runs even if an earlier one
// failed, and the result is false if any did.
bool renderInstallation(const QDir& out) {
    const Locale english(QStringLiteral("en"), QStringLiteral("US"));
    const Locale spanish(QStringLiteral("es"));
    // Variant holds its locale by reference, which is only valid while english and spanish exist;
    // the array lives entirely inside this function.
    struct Variant {
        const Locale& locale;
        QString suffix;
        QSize size;
    };
    const Variant variants[] = {{english, QString(), QSize(1100, 720)},
                                {spanish, QStringLiteral("_es"), QSize(1100, 720)},
                                {english, QStringLiteral("_min"), QSize(500, 600)},
                                {spanish, QStringLiteral("_es_min"), QSize(500, 600)}};
    bool ok = true;
    for (const Variant& v : variants) {
        ok = renderRunAndAbort(out, v.locale, v.suffix, v.size) && ok;
        ok = renderEnd(out, v.locale, v.suffix, v.size) && ok;
        ok = renderFailedOutput(out, v.locale, v.suffix, v.size) && ok;
        ok = renderOutcomes(out, v.locale, v.suffix, v.size) && ok;
        ok = renderRestartNeeded(out, v.locale, v.suffix, v.size) && ok;
        ok = renderStopped(out, v.locale, v.suffix, v.size) && ok;
        ok = renderNotStarted(out, v.locale, v.suffix, v.size) && ok;
    }
    return ok;
}

}  // namespace

VANTREL_SCREENSHOT_SCENE(installation, renderInstallation);
