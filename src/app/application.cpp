#include "app/application.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

#include "app/main_window.h"
#include "core/data/database/main_database.h"
#include "core/localization/localization_service.h"
#include "core/providers/data_source_providers.h"
#include "core/providers/engine_container.h"
#include "core/providers/provider_container.h"

Q_IMPORT_QML_PLUGIN(VantrelPlugin)

namespace vantrel {

namespace {

QQuickItem* findVisibleItem(QQuickItem* root, const QString& name) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findVisibleItem(child, name)) return found;
    }
    return nullptr;
}

/// For the start-up benchmark only: ends the process after the first frame that shows the
/// programs feed.
void exitAfterFeedFrame(QQuickWindow& window) {
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&window] {
        QQuickItem* feed = findVisibleItem(window.contentItem(), QStringLiteral("feedList"));
        if (feed && feed->property("count").toInt() > 0) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    });
}

}  // namespace

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    applyApplicationStyle();

    // Declared before the engine so that every QML object (and its subscriptions) goes first.
    ProviderContainer container;
    // The first feed needs the number of stored commands of every program: a second core opens
    // the catalogue (with its check) and counts them while this one builds the window. A
    // catalogue that cannot be opened or read is reported by the feed as usual.
    // The window's statements run on this thread: a catalogue another program keeps busy
    // fails them soon, and the feed tries again every 2 s (the command line waits longer).
    container.read(nativeDatabaseProvider)->setBusyTimeout(NativeDatabase::kInterfaceBusyTimeoutMs);
    try {
        container.read(mainDatabaseProvider)->prefetchCommandCounts();
    } catch (const std::exception&) {
    }
    // The localisation service reads the saved and the system locale before the window exists.
    (void)container.read(localizationServiceProvider);

    QQmlEngine engine;
    EngineContainer::install(engine, container);
    QObject::connect(&engine, &QQmlEngine::quit, &app, &QCoreApplication::quit);
    auto window = loadMainWindow(engine);
    if (!window) return 1;
    if (qEnvironmentVariableIsSet("VANTREL_EXIT_AFTER_FEED_FRAME")) exitAfterFeedFrame(*window);
    showMainWindow(*window);
    return QApplication::exec();
}

}  // namespace vantrel
