#pragma once

#include <QString>
#include <QStringList>

namespace vantrel::route_paths {

/// The home page with the programs feed and, in edit mode, the entry editor.
inline const QString home = QStringLiteral("/");
/// The commands pane on its own.
inline const QString programActionsEditor = QStringLiteral("/program_actions_editor");
/// The installation run.
inline const QString installation = QStringLiteral("/installation");
/// The settings page.
inline const QString settings = QStringLiteral("/settings");

/// Every page's path, the start page first.
[[nodiscard]] inline QStringList all() {
    return {home, programActionsEditor, installation, settings};
}

}  // namespace vantrel::route_paths
