#pragma once

#include <QQmlEngine>
#include <QQuickWindow>
#include <memory>

namespace vantrel {

/// The smallest size of the main window, in logical pixels.
inline constexpr QSize mainWindowMinimumSize{500, 600};

/// Chooses the Qt Quick Controls style (Universal); call before the first QML engine loads.
void applyApplicationStyle();

/// Loads the main window from the Vantrel module into engine, hidden; the caller owns it and
/// must release it before the engine. Nothing (and a warning) on failure.
[[nodiscard]] std::unique_ptr<QQuickWindow> loadMainWindow(QQmlEngine& engine);

/// Prepares and shows the main window: normal state (not full-screen, maximised or minimised),
/// no system title bar or buttons, the minimum size, kept in the task bar; then shows and
/// activates it.
void showMainWindow(QQuickWindow& window);

}  // namespace vantrel
