/*
 * Keeps the page stack and the back guards. push and pop change the stack, then emit their own
 * signal and locationChanged; back asks the top page's guard before calling pop.
 */
#include "core/navigation/router.h"

#include <QtDebug>

namespace vantrel {

Router::Router(QStringList paths) : m_paths(std::move(paths)) {
    Q_ASSERT(!m_paths.isEmpty());
    // The stack never empties: it starts with the first path, and pop keeps the bottom one.
    m_stack << m_paths.first();
}

bool Router::push(const QString& path) {
    if (!m_paths.contains(path)) {
        qWarning().noquote() << "No page is registered for" << path;
        return false;
    }
    // The same path may be pushed again, and then stacks twice.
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
    if (!canPop()) return;
    const auto guard = m_guards.constFind(location());
    // A guard whose owner has been destroyed stays in the hash but is ignored, since the QPointer
    // reads null.
    if (guard != m_guards.cend() && guard->owner && guard->mayLeave) {
        // A copy: the guard may register another one, or its owner may go, while it runs.
        const BackGuard mayLeave = guard->mayLeave;
        if (!mayLeave()) return;
    }
    pop();
}

void Router::setBackGuard(const QString& path, QObject* owner, BackGuard mayLeave) {
    m_guards.insert(path, Guard{owner, std::move(mayLeave)});
}

VANTREL_PROVIDER(Provider<std::shared_ptr<Router>>, routerProvider, Lifetime::kept,
                 [](Ref&) { return std::make_shared<Router>(); });

}  // namespace vantrel
