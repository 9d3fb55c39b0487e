#pragma once

#include <QList>
#include <QString>

namespace vantrel {

/// One page of the application, addressed by its path.
struct Route {
    QString path;
    /// The route's name; empty for the home page.
    QString name;
    /// The QML type of the page (a file "<page>.qml" of the Vantrel module).
    QString page;
    /// Translation key of the page's title, shown while the page is a placeholder.
    QString titleKey;
};

/// "/": the home page with the programs feed and, in edit mode, the entry editor.
extern const Route addNewProgramEntryRoute;
/// "/program_actions_editor": the commands pane on its own.
extern const Route programActionsEditorRoute;
/// "/installation": the installation run.
extern const Route installationRoute;
/// "/settings": the settings page.
extern const Route settingsRoute;

/// The routes in registration order; the first is the start location.
[[nodiscard]] const QList<Route>& appRoutes();
/// The route of path, or nothing.
[[nodiscard]] const Route* findRoute(const QString& path);

}  // namespace vantrel
