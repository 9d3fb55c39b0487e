#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <memory>

#include "core/navigation/router.h"
#include "core/providers/provider_view_model.h"
#include "routes.h"

namespace vantrel {

/// The main navigation view's access to the router: the location, the back button's and the
/// settings action's state, and the pages to stack.
class NavigationBridge : public vantrel::ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    Q_PROPERTY(bool backEnabled READ backEnabled NOTIFY locationChanged)
    Q_PROPERTY(bool settingsActionVisible READ settingsActionVisible NOTIFY locationChanged)
public:
    explicit NavigationBridge(QObject* parent = nullptr);

    [[nodiscard]] QString location() const { return m_router ? m_router->location() : QString(); }
    /// Disabled on the home page only.
    [[nodiscard]] bool backEnabled() const;
    /// Absent on the settings page.
    [[nodiscard]] bool settingsActionVisible() const;

    /// The paths of the stacked pages, bottom first.
    Q_INVOKABLE [[nodiscard]] QStringList stack() const {
        return m_router ? m_router->stack() : QStringList();
    }
    /// The page to show for path: its screen when the module has it, else a placeholder.
    Q_INVOKABLE [[nodiscard]] QUrl pageUrl(const QString& path) const;
    /// The QML file of route's page in the module, or the placeholder page when the module has
    /// no such file (or there is no route).
    [[nodiscard]] static QUrl pageUrlFor(const Route* route);
    /// The initial properties of that page (the placeholder's title).
    Q_INVOKABLE [[nodiscard]] QVariantMap pageProperties(const QString& path) const;

    /// The back button.
    Q_INVOKABLE void goBack();
    /// The settings action: the language in use becomes the settings' language state, then
    /// the settings page opens.
    Q_INVOKABLE void openSettings();

Q_SIGNALS:
    void locationChanged();
    void pushed(const QString& path);
    void popped();

protected:
    void start() override;

private:
    void useRouter(const std::shared_ptr<Router>& router);

    std::shared_ptr<Router> m_router;
};

}  // namespace vantrel
