#include "routes.h"

namespace vantrel {

const Route addNewProgramEntryRoute{QStringLiteral("/"), QString(),
                                    QStringLiteral("EditProgramListScreen"),
                                    QStringLiteral("selectProgramsToInstall")};
const Route programActionsEditorRoute{
    QStringLiteral("/program_actions_editor"), QStringLiteral("program_actions_editor"),
    QStringLiteral("CommandsScreen"), QStringLiteral("programActionsEditor")};
const Route installationRoute{QStringLiteral("/installation"), QStringLiteral("installation"),
                              QStringLiteral("InstallationScreen"),
                              QStringLiteral("installingPrograms")};
const Route settingsRoute{QStringLiteral("/settings"), QStringLiteral("settings"),
                          QStringLiteral("SettingsScreen"), QStringLiteral("settings")};

const QList<Route>& appRoutes() {
    static const QList<Route> routes{addNewProgramEntryRoute, programActionsEditorRoute,
                                     installationRoute, settingsRoute};
    return routes;
}

}  // namespace vantrel
