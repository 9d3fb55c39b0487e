#pragma once

#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/providers/provider_container.h"

class QQmlEngine;

namespace vantrel {

/// Base of the QML-facing view models: it owns their subscriptions to one ProviderContainer.
/// While it lives, the auto-disposed providers it follows live.
///
/// Made by QML, it takes the container that its engine carries (EngineContainer) when the
/// engine begins it (classBegin), and only then starts. In an engine without a container it
/// warns, exposes the reason in containerError, and stays inert. Made from C++, it starts once
/// attach() hands it a container.
class ProviderViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    /// Empty while the view model works; otherwise why it cannot (no container to work with).
    Q_PROPERTY(QString containerError READ containerError NOTIFY containerErrorChanged)
public:
    explicit ProviderViewModel(QObject* parent = nullptr) : QObject(parent) {}

    /// Starts the view model over container. Done once; later calls are ignored.
    void attach(ProviderContainer& container);
    /// Starts the view model over the container that engine carries, or reports that it has
    /// none. What classBegin and QML singletons' create() use.
    void attachTo(QQmlEngine* engine);

    [[nodiscard]] bool isAttached() const { return m_container != nullptr; }
    [[nodiscard]] const QString& containerError() const { return m_containerError; }

    void classBegin() override;
    void componentComplete() override {}

Q_SIGNALS:
    void containerErrorChanged();

protected:
    /// Follows the providers the view model shows and reads what it needs at start. Called
    /// once, when a container is attached.
    virtual void start() {}

    /// The attached container. Only valid once isAttached(): operations that QML may call on
    /// an inert view model check that first.
    [[nodiscard]] ProviderContainer& container() const { return *m_container; }

    /// Calls callback with p's current value now and with every new value after it, for as
    /// long as this object lives.
    template <typename V, typename F>
    requires std::is_invocable_v<F&, const V&>
    void follow(const ValueProvider<V>& p, F callback) {
        m_subscriptions.push_back(m_container->listen<V>(
            p, [cb = std::move(callback)](const V& value) mutable { cb(value); }, true));
    }

    /// The same, with onError called instead when p's factory failed.
    template <typename V, typename F, typename E>
    requires std::is_invocable_v<F&, const V&> && std::is_invocable_v<E&, const std::exception_ptr&>
    void follow(const ValueProvider<V>& p, F onData, E onError) {
        m_subscriptions.push_back(m_container->listen<V>(
            p, [cb = std::move(onData)](const V& value) mutable { cb(value); }, true,
            [cb = std::move(onError)](const std::exception_ptr& e) mutable { cb(e); }));
    }

    /// Ends every subscription this object holds (for example before it follows a new set).
    void unfollowAll() { m_subscriptions.clear(); }

private:
    ProviderContainer* m_container = nullptr;
    QString m_containerError;
    std::vector<Subscription> m_subscriptions;
};

}  // namespace vantrel
