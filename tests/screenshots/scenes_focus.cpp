// The keyboard focus ring where it matters most, at the smallest window size in both
// languages: a program row, the install button and a settings button, each reached with Tab.
#include <QDir>
#include <QQuickItem>
#include <QTest>

#include "core/async/blocking_wait.h"
#include "core/providers/data_source_providers.h"
#include "screenshots/scene_steps.h"
#include "support/keyboard_walk.h"
#include "support/main_window_harness.h"

namespace {

using vantrel::Category;
using vantrel::Locale;
using vantrel::Program;
using vantrel::ProgramCommandStorageType;
using vantrel::testing::MainWindowHarness;
using vantrel::testing::press;
using vantrel::testing::tabTo;

// Seeds two categories and three persistent programs, then waits for the last one, "chess", to be
// listed. The wait's result is ignored, so this scene does not fail when the catalogue is slow.
void fillCatalogue(MainWindowHarness& harness) {
    auto& c = harness.container();
    auto categories = c.read(vantrel::categoryDataSourceProvider);
    vantrel::blockingWait(categories->createCategory(Category("tools", "Tools")));
    vantrel::blockingWait(categories->createCategory(Category("games", "Games")));
    auto programs = c.read(vantrel::programDataSourceProvider);
    const auto persistent = ProgramCommandStorageType::persistent;
    vantrel::blockingWait(programs->insert(
        Program("editor", "tools", "Editor", QString("Writes text"), false, false, persistent)));
    vantrel::blockingWait(programs->insert(
        Program("player", "tools", "Player", std::nullopt, false, false, persistent)));
    vantrel::blockingWait(programs->insert(
        Program("chess", "games", "Chess", std::nullopt, false, false, persistent)));
    QTest::qWaitFor([&] { return harness.visibleItem("programRow_chess") != nullptr; });
    harness.settle();
}

// Works only with the keyboard on a 500x600 window. The window must be active before key presses
// reach it, hence the wait for activation. ok keeps the "step && ok" form, so every step still
// runs after a failure. All three pictures come from one harness, so each focus move starts from
// where the last one ended.
bool renderFocus(const QDir& out, const Locale& locale, const QString& suffix) {
    MainWindowHarness harness(QSize(500, 600), locale);
    fillCatalogue(harness);
    QQuickWindow& window = harness.window();
    QTest::qWaitForWindowActive(&window);
    auto save = [&](const QString& state) {
        return vantrel::screenshots::saveState(harness, out, QStringLiteral("focus"), state,
                                               suffix);
    };
    bool ok = tabTo(window, "programRow_player");
    ok = save(QStringLiteral("program_row")) && ok;
    // Space is pressed on the focused player row before focus moves on to the install button.
    press(window, Qt::Key_Space);
    ok = tabTo(window, "installButton") && ok;
    ok = save(QStringLiteral("install_button")) && ok;

    ok = tabTo(window, "settingsAction") && ok;
    // Return on the settings action changes the page. settle() runs before tabbing so that the
    // settings items exist when tabTo looks for them.
    press(window, Qt::Key_Return);
    harness.settle();
    ok = tabTo(window, "backgroundSwitch") && ok;
    // The background switch is toggled with Space before focus moves on to the button that chooses
    // the picture.
    press(window, Qt::Key_Space);
    ok = tabTo(window, "chooseBackgroundButton") && ok;
    ok = save(QStringLiteral("settings_button")) && ok;
    return ok;
}

// Runs the focus sequence in English with no suffix and in Spanish with "_es". Both runs happen
// even if the first one fails.
bool renderFocusScenes(const QDir& out) {
    bool ok = renderFocus(out, Locale("en", "US"), QString());
    ok = renderFocus(out, Locale("es"), QStringLiteral("_es")) && ok;
    return ok;
}

}  // namespace

VANTREL_SCREENSHOT_SCENE(focus, renderFocusScenes);
