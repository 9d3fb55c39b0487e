/*
 * Defines the four page routes and looks them up by path. appRoutes builds its list once, in the
 * order home, commands editor, installation, settings, and findRoute scans that list from the
 * start.
 */
#include "routes.h"

#include "core/navigation/route_paths.h"

namespace vantrel {

const Route addNewProgramEntryRoute{route_paths::home, QString(),
                                    QStringLiteral("EditProgramListScreen"),
                                    QStringLiteral("selectProgramsToInstall")};
const Route programActionsEditorRoute{
    route_paths::programActionsEditor, QStringLiteral("program_actions_editor"),
    QStringLiteral("CommandsScreen"), QStringLiteral("programActionsEditor")};
const Route installationRoute{route_paths::installation, QStringLiteral("installation"),
                              QStringLiteral("InstallationScreen"),
                              QStringLiteral("installingPrograms")};
const Route settingsRoute{route_paths::settings, QStringLiteral("settings"),
                          QStringLiteral("SettingsScreen"), QStringLiteral("settings")};

const QList<Route>& appRoutes() {
    // A function-local static, so the list is built on the first call, and the pointers findRoute
    // returns into it stay valid for the rest of the process.
    static const QList<Route> routes{addNewProgramEntryRoute, programActionsEditorRoute,
                                     installationRoute, settingsRoute};
    return routes;
}

// Matching is exact string equality against each route's path; the first equal path wins, and an
// unknown path gives nullptr.
const Route* findRoute(const QString& path) {
    for (const Route& route : appRoutes()) {
        if (route.path == path) return &route;
    }
    return nullptr;
}

}  // namespace vantrel
