// The filled buttons of the dialogs and forms, as the window draws them: white text on the
// accent blue, never the page's dark text.

#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QTest>

#include "core/async/blocking_wait.h"
#include "core/providers/data_source_providers.h"
#include "support/keyboard_walk.h"
#include "support/main_window_harness.h"

namespace vantrel {
namespace {

using testing::MainWindowHarness;

/// The button drawn in picture is a blue field with light text on it: most of it accent blue,
/// some of it near white, and nothing dark (dark text, even antialiased, has dark pixels).
::testing::AssertionResult drawnWhiteOnBlue(const QImage& picture, QQuickItem* button) {
    if (!button) return ::testing::AssertionFailure() << "the button is not shown";
    const QString name = button->objectName();
    if (!button->isEnabled())
        return ::testing::AssertionFailure() << name.toStdString() << " is disabled";
    const qreal ratio = picture.devicePixelRatio();
    const QRectF scene = button->mapRectToScene(button->boundingRect());
    // Inside the rounded corners and any border.
    const QRect area = QRectF(scene.topLeft() * ratio, scene.size() * ratio)
                           .toAlignedRect()
                           .adjusted(4, 4, -4, -4)
                           .intersected(picture.rect());
    int blue = 0;
    int light = 0;
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.blue() > 140 && c.red() < 60 && c.green() < 130) ++blue;
            if (std::min({c.red(), c.green(), c.blue()}) > 215) ++light;
            if (std::max({c.red(), c.green(), c.blue()}) < 70) ++dark;
        }
    }
    const int all = area.width() * area.height();
    if (all > 0 && blue * 2 > all && light > 10 && dark == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << name.toStdString() << " \"" << button->property("text").toString().toStdString()
           << "\": " << blue << " blue, " << light << " light, " << dark << " dark of " << all
           << " pixels";
}

class FilledButtons : public ::testing::Test {
protected:
    QQuickItem* shown(const char* name) { return m_harness.visibleItem(QString::fromUtf8(name)); }
    void clickShown(const char* name) {
        QQuickItem* found = shown(name);
        ASSERT_NE(found, nullptr) << name;
        m_harness.click(*found);
    }
    /// Waits for the button and checks how it is drawn.
    ::testing::AssertionResult filledButtonDrawn(const char* name) {
        if (!QTest::qWaitFor([&] { return shown(name) != nullptr; }))
            return ::testing::AssertionFailure() << name << " never showed";
        m_harness.settle();
        // Away from every button, so that none is drawn hovered or pressed.
        QTest::mouseMove(&m_harness.window(), QPoint(1, 1));
        QTest::qWait(50);
        return drawnWhiteOnBlue(m_harness.grab(), shown(name));
    }

    MainWindowHarness m_harness{QSize(1100, 720), Locale("en", "US")};
};

TEST_F(FilledButtons, theSettingsDialogsDrawWhiteTextOnBlue) {
    // One program, so that there is something to export.
    auto& c = m_harness.container();
    blockingWait(c.read(categoryDataSourceProvider)->createCategory(Category("tools", "Tools")));
    blockingWait(c.read(programDataSourceProvider)
                     ->insert(Program("editor", "tools", "Editor", std::nullopt, false, false,
                                      ProgramCommandStorageType::persistent)));
    clickShown("settingsAction");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("settingsScreen") != nullptr; }));

    clickShown("exportCatalogueButton");
    EXPECT_TRUE(filledButtonDrawn("bundleExportButton"));
    clickShown("bundleExportCloseButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleExportButton") == nullptr; }));

    clickShown("importCatalogueButton");
    EXPECT_TRUE(filledButtonDrawn("bundleImportChooseButton"));
    clickShown("bundleImportCloseButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("bundleImportChooseButton") == nullptr; }));

    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_harness.window()));
    QQuickItem* combo = shown("languageComboBox");
    ASSERT_NE(combo, nullptr);
    combo->forceActiveFocus(Qt::TabFocusReason);
    testing::press(m_harness.window(),
                   combo->property("currentIndex").toInt() == 0 ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_TRUE(filledButtonDrawn("restartConfirmButton"));
    clickShown("restartCancelButton");
}

TEST_F(FilledButtons, theEditorsFormsAndDialogsDrawWhiteTextOnBlue) {
    auto& c = m_harness.container();
    blockingWait(c.read(categoryDataSourceProvider)->createCategory(Category("tools", "Tools")));
    for (const auto& [id, name] : {std::pair{"alpha", "Alpha"}, std::pair{"beta", "Beta"}}) {
        blockingWait(c.read(programDataSourceProvider)
                         ->insert(Program(id, "tools", name, std::nullopt, false, false,
                                          ProgramCommandStorageType::persistent)));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("programRow_beta") != nullptr; }));
    clickShown("editSwitch");
    EXPECT_TRUE(filledButtonDrawn("saveProgramButton"));

    clickShown("programRow_alpha");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return shown("programNameField") &&
               shown("programNameField")->property("text").toString() == "Alpha";
    }));
    EXPECT_TRUE(filledButtonDrawn("addCommandButton"));

    clickShown("createCategoryButton");
    EXPECT_TRUE(filledButtonDrawn("categoryConfirmButton"));
    clickShown("categoryCancelButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("categoryConfirmButton") == nullptr; }));

    // A changed name, then another program: the question about the unsaved change.
    m_harness.click(*shown("programNameField"));
    QTest::keyClick(&m_harness.window(), Qt::Key_X);
    clickShown("programRow_beta");
    EXPECT_TRUE(filledButtonDrawn("unsavedSaveButton"));
}

}  // namespace
}  // namespace vantrel
