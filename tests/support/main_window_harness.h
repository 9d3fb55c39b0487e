#pragma once

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "core/localization/locale.h"
#include "core/providers/provider_container.h"
#include "support/isolated_preferences.h"

namespace vantrel::testing {

/// The first item named name in the tree under root, root included. With visibleOnly, a hidden
/// item and everything under it are skipped.
[[nodiscard]] QQuickItem* findItemBelow(QQuickItem* root, const QString& name,
                                        bool visibleOnly = true);

/// The application's main window, built from Main.qml over a fresh provider container, with
/// a temporary working directory and an isolated preferences store (holding savedLocale, if
/// given), so nothing touches the user's files. Shown offscreen at a fixed size.
class MainWindowHarness {
public:
    explicit MainWindowHarness(QSize size = QSize(1100, 720),
                               const std::optional<Locale>& savedLocale = std::nullopt);
    ~MainWindowHarness();
    MainWindowHarness(const MainWindowHarness&) = delete;
    MainWindowHarness& operator=(const MainWindowHarness&) = delete;

    [[nodiscard]] ProviderContainer& container() { return *m_container; }
    [[nodiscard]] QQuickWindow& window() { return *m_window; }
    [[nodiscard]] QString workingDirectory() const { return m_workingDirectory.path(); }

    /// The first item below the window's content whose objectName is name, or null.
    [[nodiscard]] QQuickItem* item(const QString& name) const;
    /// The first visible such item, or null.
    [[nodiscard]] QQuickItem* visibleItem(const QString& name) const;
    /// Lets bindings, transitions and rendering settle; false if the page stack stayed busy.
    bool settle();
    /// Clicks the centre of item with the left button.
    void click(QQuickItem& item);
    /// A picture of the window as it is drawn now.
    [[nodiscard]] QImage grab();

private:
    QString m_previousDirectory;
    QTemporaryDir m_workingDirectory;
    IsolatedPreferences m_preferences;
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

}  // namespace vantrel::testing
