// The settings page from the keyboard: opened and left with Enter and Escape, its controls in
// reading order, the restart dialog answered without a mouse.

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include "core/navigation/router.h"
#include "support/keyboard_walk.h"
#include "support/main_window_harness.h"

namespace vantrel {
namespace {

using testing::focusName;
using testing::focusRingShown;
using testing::MainWindowHarness;
using testing::press;
using testing::tabTo;
using testing::tabWalk;

// Runs once per language code, "en" or "es". SetUp reaches the settings page as a keyboard user
// would, so every test begins with focus moving to the language combo box.
class SettingsKeyboard : public ::testing::TestWithParam<const char*> {
protected:
    // The window must be active before keys are sent. Then the test tabs to the settings action,
    // presses Enter, waits for the router to report /settings, and lets the harness settle so the
    // page has finished building before focus is checked.
    void SetUp() override {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        ASSERT_TRUE(tabTo(window(), "settingsAction"));
        press(window(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return location() == "/settings"; }));
        m_harness.settle();
    }
    QQuickWindow& window() { return m_harness.window(); }
    // Reads the router through the harness's own container, so it reflects the live navigation
    // state.
    QString location() { return m_harness.container().read(routerProvider)->location(); }
    QQuickItem* shown(const char* name) { return m_harness.visibleItem(QString::fromUtf8(name)); }
    bool spanish() const { return QString::fromUtf8(GetParam()) == "es"; }

    // GetParam is usable in a member initializer of a TestWithParam fixture. Here "es" builds the
    // window in Spanish, and any other value builds it in US English.
    MainWindowHarness m_harness{QSize(1100, 720), QString::fromUtf8(GetParam()) == "es"
                                                      ? Locale("es")
                                                      : Locale("en", "US")};
};

TEST_P(SettingsKeyboard, controlsInReadingOrderWithActionLabelsAndEscapeGoesBack) {
    const QString language = spanish() ? "Idioma" : "Language";
    const QString background = spanish() ? "Imagen de fondo" : "Background picture";
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // focusName yields the object name, a colon and the accessible label, as the expected
        // strings show. Waiting on the prefix alone keeps the check independent of language.
        return focusName(window()).startsWith("languageComboBox:");
    })) << focusName(window()).toStdString();
    EXPECT_TRUE(focusRingShown(window())) << "the page was opened from the keyboard";
    EXPECT_EQ(focusName(window()), "languageComboBox:" + language);

    // tabWalk presses Tab three times and collects each focus name. The accessible labels are full
    // sentences even though the visible button texts below are short.
    EXPECT_EQ(
        tabWalk(window(), 3),
        (QStringList{"backgroundSwitch:" + background,
                     "exportCatalogueButton:" +
                         QString(spanish() ? "Exportar el catálogo a un archivo de paquete"
                                           : "Export the catalogue to a bundle file"),
                     "importCatalogueButton:" +
                         QString(spanish() ? "Importar un catálogo desde un archivo de paquete"
                                           : "Import a catalogue from a bundle file")}));
    // The card's buttons say what they do, not what their rows are called.
    EXPECT_EQ(shown("exportCatalogueButton")->property("text").toString(),
              spanish() ? "Exportar…" : "Export…");
    EXPECT_EQ(shown("importCatalogueButton")->property("text").toString(),
              spanish() ? "Importar…" : "Import…");
    // Space turns the switch on, which reveals the choose button. A single Tab then lands on that
    // button because it comes right after the switch.
    ASSERT_TRUE(tabTo(window(), "backgroundSwitch"));
    press(window(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("chooseBackgroundButton") != nullptr; }));
    QTest::keyClick(&window(), Qt::Key_Tab);
    // The button says what it does; its row's label names the setting, and the screen reader
    // hears that.
    EXPECT_EQ(focusName(window()), spanish() ? "chooseBackgroundButton:Elegir una imagen"
                                             : "chooseBackgroundButton:Choose a picture");
    EXPECT_EQ(shown("chooseBackgroundButton")->property("text").toString(),
              spanish() ? "Elegir…" : "Choose…");

    // The first Escape leaves settings and returns focus, with its ring, to the action that opened
    // them. The second Escape, on the home page, must change nothing.
    press(window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == "/"; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusName(window()).startsWith("settingsAction"); }))
        << "back where settings were opened from: " << focusName(window()).toStdString();
    EXPECT_TRUE(focusRingShown(window()));
    press(window(), Qt::Key_Escape);
    EXPECT_EQ(location(), "/") << "Escape on the home page goes nowhere";
}

TEST_P(SettingsKeyboard, theRestartDialogCancelledWithEscapeReturnsTheFocusAndTheLanguage) {
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return focusName(window()).startsWith("languageComboBox:"); }));
    QQuickItem* combo = shown("languageComboBox");
    const int before = combo->property("currentIndex").toInt();
    // Down picks the next language, Up the one before: one of the two is another language.
    press(window(), before == 0 ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("restartDialogMessage") != nullptr; }));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return focusName(window()).startsWith("restartConfirmButton:");
    })) << focusName(window()).toStdString();
    // Cancelling with Escape must close the dialog, put focus back on the combo and restore the
    // index read before the key press.
    press(window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("restartDialogMessage") == nullptr; }));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return focusName(window()).startsWith("languageComboBox:");
    })) << focusName(window()).toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return shown("languageComboBox")->property("currentIndex").toInt() == before; }));
    EXPECT_EQ(location(), "/settings") << "Escape closed the dialog only";
}

TEST_P(SettingsKeyboard, theBundleDialogsOpenWithEnterTakeTheFocusAndCloseWithEscape) {
    // The same checks run for both bundle buttons; SCOPED_TRACE names the failing one.
    for (const char* opener : {"exportCatalogueButton", "importCatalogueButton"}) {
        SCOPED_TRACE(opener);
        ASSERT_TRUE(tabTo(window(), opener));
        const QString before = focusName(window());
        press(window(), Qt::Key_Return);
        const bool exporting = QString::fromUtf8(opener).startsWith("export");
        // The first control that takes focus differs: the export dialog focuses its export button,
        // the import dialog its choose button.
        const QString first = exporting ? "bundleExportButton:" : "bundleImportChooseButton:";
        ASSERT_TRUE(QTest::qWaitFor([&] { return focusName(window()).startsWith(first); }))
            << focusName(window()).toStdString();
        EXPECT_TRUE(focusRingShown(window())) << "opened from the keyboard";
        // Tab stays inside the dialog.
        for (const QString& stop : tabWalk(window(), 4)) {
            EXPECT_TRUE(stop.startsWith("bundle")) << stop.toStdString();
        }
        press(window(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return shown(exporting ? "bundleExportButton" : "bundleImportChooseButton") == nullptr;
        }));
        // Focus must return to exactly the button that opened the dialog, compared by its full
        // name and label.
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusName(window()) == before; }))
            << focusName(window()).toStdString();
        EXPECT_EQ(location(), "/settings") << "Escape closed the dialog only";
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SettingsKeyboard, ::testing::Values("en", "es"));

}  // namespace
}  // namespace vantrel
