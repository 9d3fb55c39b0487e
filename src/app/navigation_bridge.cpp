/*
 * Connects the QML navigation view to the router the container provides. start() follows the
 * router provider, useRouter() forwards the router's signals through this object's own, and the
 * properties read the router's location. Page lookups map a path to a QML file in the Vantrel
 * module, and fall back to the placeholder page when the route is unknown or its file is absent.
 * Only the placeholder page gets initial properties.
 */
#include "app/navigation_bridge.h"

#include <QFile>

#include "core/localization/localization_service.h"
#include "features/settings/presentation/controllers/settings_controller.h"

namespace vantrel {

namespace {
const QString moduleFolder = QStringLiteral(":/qt/qml/Vantrel/");

QString placeholderPage() {
    return QStringLiteral("PlaceholderPage");
}
}  // namespace

NavigationBridge::NavigationBridge(QObject* parent) : ProviderViewModel(parent) {}

void NavigationBridge::start() {
    follow(routerProvider, [this](const std::shared_ptr<Router>& router) { useRouter(router); });
}

void NavigationBridge::useRouter(const std::shared_ptr<Router>& router) {
    // The same router again changes nothing; a new one first cuts every connection from the old
    // router to this object, so the old router's signals no longer reach QML.
    if (router == m_router) return;
    if (m_router) m_router->disconnect(this);
    m_router = router;
    connect(m_router.get(), &Router::locationChanged, this, &NavigationBridge::locationChanged);
    connect(m_router.get(), &Router::pushed, this, &NavigationBridge::pushed);
    connect(m_router.get(), &Router::popped, this, &NavigationBridge::popped);
}

bool NavigationBridge::backEnabled() const {
    return m_router && m_router->location() != addNewProgramEntryRoute.path;
}

bool NavigationBridge::settingsActionVisible() const {
    return m_router && m_router->location() != settingsRoute.path;
}

QUrl NavigationBridge::pageUrl(const QString& path) const {
    return pageUrlFor(findRoute(path));
}

QUrl NavigationBridge::pageUrlFor(const Route* route) {
    QString page = route ? route->page : placeholderPage();
    // For a page P, QFile checks ":/qt/qml/Vantrel/P.qml", and the returned URL puts "qrc" in
    // front, giving "qrc:/qt/qml/Vantrel/P.qml".
    if (!QFile::exists(moduleFolder + page + QStringLiteral(".qml"))) page = placeholderPage();
    return QUrl(QStringLiteral("qrc") + moduleFolder + page + QStringLiteral(".qml"));
}

QVariantMap NavigationBridge::pageProperties(const QString& path) const {
    // A page with a real screen gets an empty map; only the placeholder needs a title.
    if (pageUrl(path).fileName() != placeholderPage() + QStringLiteral(".qml")) return {};
    const Route* route = findRoute(path);
    // The title is the route's translated title key; with no route or no attached container, the
    // path itself stands as the title.
    const QString title =
        route && isAttached() ? container().read(translatorProvider)->tr(route->titleKey) : path;
    return {{QStringLiteral("title"), title}};
}

void NavigationBridge::goBack() {
    if (!m_router) return;
    m_router->back();
}

void NavigationBridge::openSettings() {
    if (!isAttached()) return;
    // The locale in use is copied into the settings' locale state before the push, so the settings
    // page opens on the current language.
    const Locale inUse = container().read(localizationServiceProvider)->locale();
    container().set(localeStateProvider, std::optional<Locale>(inUse));
    m_router->push(settingsRoute.path);
}

}  // namespace vantrel
