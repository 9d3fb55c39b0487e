#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <memory>

#include "core/providers/provider_container.h"
#include "routes.h"

namespace vantrel {

/// The navigation state: the stack of route paths shown in the shell, starting at "/".
/// Pages are pushed on top and popped back; the shell's page stack follows the signals.
class Router : public QObject {
    Q_OBJECT
public:
    explicit Router(QList<Route> routes = appRoutes());

    /// The path of the page on top.
    [[nodiscard]] QString location() const { return m_stack.last(); }
    /// The paths of the stacked pages, bottom first.
    [[nodiscard]] const QStringList& stack() const { return m_stack; }
    [[nodiscard]] bool canPop() const { return m_stack.size() > 1; }
    [[nodiscard]] const QList<Route>& routes() const { return m_routes; }
    /// The route registered for path, or nothing.
    [[nodiscard]] const Route* route(const QString& path) const;

    /// Opens the page of path on top of the current one. An unknown path changes nothing and
    /// gives false.
    bool push(const QString& path);
    /// Closes the top page. With a single page there is nothing to pop: false.
    bool pop();
    /// The back action: nothing on "/"; on "/installation" asks the installation page to
    /// confirm cancelling (cancelInstallationRequested); elsewhere pops.
    void back();

Q_SIGNALS:
    void pushed(const QString& path);
    void popped(const QString& path);
    void locationChanged(const QString& location);
    /// The back action was used on the installation page, which must ask before leaving.
    void cancelInstallationRequested();

private:
    QList<Route> m_routes;
    QStringList m_stack;
};

/// The router of the application; created once, watches nothing.
extern const Provider<std::shared_ptr<Router>> routerProvider;

}  // namespace vantrel
