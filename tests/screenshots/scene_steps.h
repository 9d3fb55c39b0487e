#pragma once

// Steps the screenshot scenes take in a real window: find, click, save a picture.
#include <QDir>
#include <QQuickItem>
#include <QTest>
#include <cstdio>

#include "screenshots/scene_registry.h"
#include "support/main_window_harness.h"

namespace vantrel::screenshots {

/// The visible item of that name (below the visible item `inside`, when given); says on
/// standard error which one is missing.
inline QQuickItem* findVisible(testing::MainWindowHarness& harness, const QString& name,
                               const QString& inside = {}) {
    QQuickItem* item = inside.isEmpty() ? harness.visibleItem(name)
                                        : testing::findItemBelow(harness.visibleItem(inside), name);
    if (!item) {
        std::fprintf(stderr, "no visible item %s %s\n", qPrintable(name), qPrintable(inside));
    }
    return item;
}

/// Clicks the visible item and gives the window time to answer; false when it is missing.
inline bool clickVisible(testing::MainWindowHarness& harness, const QString& name,
                         const QString& inside = {}) {
    QQuickItem* item = findVisible(harness, name, inside);
    if (!item) return false;
    harness.click(*item);
    QTest::qWait(100);
    return true;
}

/// Saves the window, once what is pending has been drawn, as <prefix>_<state><suffix>.png.
inline bool saveState(testing::MainWindowHarness& harness, const QDir& out, const QString& prefix,
                      const QString& state, const QString& suffix) {
    QTest::qWait(150);
    return saveScreenshot(harness.grab(), out,
                          QStringLiteral("%1_%2%3.png").arg(prefix, state, suffix));
}

}  // namespace vantrel::screenshots
