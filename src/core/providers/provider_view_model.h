#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/providers/provider_container.h"
#include "core/providers/provider_scope.h"

namespace vantrel {

/// Base of the QML-facing view models: it reaches the container of the open ProviderScope
/// and owns its subscriptions. While it lives, the auto-disposed providers it follows live.
class ProviderViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit ProviderViewModel(QObject* parent = nullptr)
        : QObject(parent), m_container(ProviderScope::container()) {}

protected:
    [[nodiscard]] ProviderContainer& container() const { return m_container; }

    /// Calls callback with p's current value now and with every new value after it, for as
    /// long as this object lives.
    template <typename V, typename F>
    requires std::is_invocable_v<F&, const V&>
    void follow(const ValueProvider<V>& p, F callback) {
        m_subscriptions.push_back(m_container.listen<V>(
            p, [cb = std::move(callback)](const V& value) mutable { cb(value); }, true));
    }

    /// The same, with onError called instead when p's factory failed.
    template <typename V, typename F, typename E>
    requires std::is_invocable_v<F&, const V&> && std::is_invocable_v<E&, const std::exception_ptr&>
    void follow(const ValueProvider<V>& p, F onData, E onError) {
        m_subscriptions.push_back(m_container.listen<V>(
            p, [cb = std::move(onData)](const V& value) mutable { cb(value); }, true,
            [cb = std::move(onError)](const std::exception_ptr& e) mutable { cb(e); }));
    }

    /// Ends every subscription this object holds (for example before it follows a new set).
    void unfollowAll() { m_subscriptions.clear(); }

private:
    ProviderContainer& m_container;
    std::vector<Subscription> m_subscriptions;
};

}  // namespace vantrel
