/*
 * Builds the real main window for UI tests and drives it. The constructor switches to a temporary
 * working directory, isolates preferences, and installs a fresh provider container on a new QML
 * engine. It then loads, sizes and shows the window and waits for it to settle. The destructor
 * tears these down in reverse and restores the previous directory. In between, item, visibleItem,
 * click and grab act on the live window.
 */
#include "support/main_window_harness.h"

#include <QTest>

#include "app/main_window.h"
#include "core/providers/engine_container.h"

namespace vantrel::testing {

namespace {

// Unlike findItemBelow, a hidden item's children are still searched, so visibleOnly filters only
// the match itself and a visible item under a hidden parent can be returned.
QQuickItem* findItem(QQuickItem* root, const QString& name, bool visibleOnly) {
    if (!root) return nullptr;
    if (root->objectName() == name && (!visibleOnly || root->isVisible())) return root;
    for (QQuickItem* child : root->childItems()) {
        if (auto* found = findItem(child, name, visibleOnly)) return found;
    }
    return nullptr;
}

}  // namespace

QQuickItem* findItemBelow(QQuickItem* root, const QString& name, bool visibleOnly) {
    if (!root || (visibleOnly && !root->isVisible())) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItemBelow(child, name, visibleOnly)) return found;
    }
    return nullptr;
}

MainWindowHarness::MainWindowHarness(QSize size, const std::optional<Locale>& savedLocale)
    : m_previousDirectory(QDir::currentPath()), m_preferences(savedLocale) {
    // Switched before anything loads, so relative paths used while the window is built resolve
    // inside the temporary folder.
    QDir::setCurrent(m_workingDirectory.path());
    applyApplicationStyle();
    m_container = std::make_unique<ProviderContainer>();
    m_engine = std::make_unique<QQmlEngine>();
    EngineContainer::install(*m_engine, *m_container);
    m_window = loadMainWindow(*m_engine);
    if (!m_window) qFatal("The main window did not load");
    m_window->resize(size);
    showMainWindow(*m_window);
    // A window that is never exposed only warns, so tests that need no drawing still run.
    if (!QTest::qWaitForWindowExposed(m_window.get())) qWarning("The main window was not exposed");
    settle();
}

MainWindowHarness::~MainWindowHarness() {
    // The window goes first, then the engine, then the container, so each is destroyed before what
    // it was built on.
    m_window.reset();
    m_engine.reset();
    m_container.reset();
    QDir::setCurrent(m_previousDirectory);
}

QQuickItem* MainWindowHarness::item(const QString& name) const {
    return findItem(m_window->contentItem(), name, false);
}

QQuickItem* MainWindowHarness::visibleItem(const QString& name) const {
    return findItem(m_window->contentItem(), name, true);
}

bool MainWindowHarness::settle() {
    QQuickItem* stack = item(QStringLiteral("pageStack"));
    const bool idle =
        QTest::qWaitFor([stack] { return !stack || !stack->property("busy").toBool(); }, 5000);
    // A further 50 ms lets bindings and rendering catch up even when the stack was never busy.
    QTest::qWait(50);
    return idle;
}

void MainWindowHarness::click(QQuickItem& item) {
    // The centre is mapped to scene coordinates because the mouse event is sent to the window, not
    // to the item.
    const QPointF centre = item.mapToScene(QPointF(item.width() / 2, item.height() / 2));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    settle();
}

QImage MainWindowHarness::grab() {
    return m_window->grabWindow();
}

}  // namespace vantrel::testing
