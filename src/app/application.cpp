#include "app/application.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QQmlEngine>

#include "app/main_window.h"
#include "core/localization/localization_service.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_scope.h"

Q_IMPORT_QML_PLUGIN(VantrelPlugin)

namespace vantrel {

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    applyApplicationStyle();

    // Declared before the engine so that every QML object (and its subscriptions) goes first.
    ProviderContainer container;
    ProviderScope scope(container);
    // The localisation service reads the saved and the system locale before the window exists.
    (void)container.read(localizationServiceProvider);

    QQmlEngine engine;
    QObject::connect(&engine, &QQmlEngine::quit, &app, &QCoreApplication::quit);
    auto window = loadMainWindow(engine);
    if (!window) return 1;
    showMainWindow(*window);
    return QApplication::exec();
}

}  // namespace vantrel
