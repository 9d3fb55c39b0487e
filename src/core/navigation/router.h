#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/navigation/route_paths.h"
#include "core/providers/provider_container.h"

namespace vantrel {

/// The navigation of the window: the stack of page paths shown in the shell, starting at the
/// first known path. Pages are pushed on top and popped back; the shell's page stack follows
/// the signals. A page that must decide itself whether the back action may leave it (a run
/// under way) registers a back guard for its path.
class Router : public QObject {
    Q_OBJECT
public:
    /// Decides, when the back action is used on a page, whether the page may be left now. It
    /// returns false when it keeps the page (and, say, asks the user first).
    using BackGuard = std::function<bool()>;

    explicit Router(QStringList paths = route_paths::all());

    /// The path of the page on top.
    [[nodiscard]] QString location() const { return m_stack.last(); }
    /// The paths of the stacked pages, bottom first.
    [[nodiscard]] const QStringList& stack() const { return m_stack; }
    [[nodiscard]] bool canPop() const { return m_stack.size() > 1; }
    /// The paths of the pages there are, the start page first.
    [[nodiscard]] const QStringList& paths() const { return m_paths; }

    /// Opens the page of path on top of the current one. An unknown path changes nothing and
    /// gives false.
    bool push(const QString& path);
    /// Closes the top page. With a single page there is nothing to pop: false.
    bool pop();
    /// The back action: nothing on the start page; on a page with a back guard, pops only
    /// when the guard allows it; elsewhere pops.
    void back();
    /// Registers the back guard of the page at path, for as long as owner lives (a later
    /// guard for the same path replaces it).
    void setBackGuard(const QString& path, QObject* owner, BackGuard mayLeave);

Q_SIGNALS:
    void pushed(const QString& path);
    void popped(const QString& path);
    void locationChanged(const QString& location);

private:
    struct Guard {
        QPointer<QObject> owner;
        BackGuard mayLeave;
    };

    QStringList m_paths;
    QStringList m_stack;
    QHash<QString, Guard> m_guards;
};

/// The navigation of the application; created once, watches nothing.
extern const Provider<std::shared_ptr<Router>> routerProvider;

}  // namespace vantrel
