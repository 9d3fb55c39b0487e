/*
 * Keeps the navigation stack of route paths. The constructor seeds it with the first route, push()
 * and pop() change it and announce each change, and back() chooses by location between doing
 * nothing, asking to cancel the installation, and popping.
 */
#include "app/router.h"

#include <QtDebug>

namespace vantrel {

Router::Router(QList<Route> routes) : m_routes(std::move(routes)) {
    // The stack is never empty: it starts with the first route and pop() keeps at least one entry,
    // so location() can always read last().
    Q_ASSERT(!m_routes.isEmpty());
    m_stack << m_routes.first().path;
}

const Route* Router::route(const QString& path) const {
    for (const Route& r : m_routes) {
        if (r.path == path) return &r;
    }
    return nullptr;
}

bool Router::push(const QString& path) {
    if (!route(path)) {
        qWarning().noquote() << "No page is registered for" << path;
        return false;
    }
    m_stack << path;
    Q_EMIT pushed(path);
    Q_EMIT locationChanged(path);
    return true;
}

bool Router::pop() {
    if (!canPop()) return false;
    const QString removed = m_stack.takeLast();
    Q_EMIT popped(removed);
    Q_EMIT locationChanged(location());
    return true;
}

void Router::back() {
    if (location() == addNewProgramEntryRoute.path) return;
    if (location() == installationRoute.path) {
        Q_EMIT cancelInstallationRequested();
        return;
    }
    pop();
}

const Provider<std::shared_ptr<Router>> routerProvider{
    QStringLiteral("routerProvider"), Lifetime::kept,
    [](Ref&) { return std::make_shared<Router>(); }};

}  // namespace vantrel
