#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/async/async_value.h"
#include "core/async/stream.h"
#include "core/providers/change_notifier.h"

#include "core/providers/provider_base.h"

namespace vantrel {

/// Handed to factories: the way a provider reaches other providers.
class Ref {
public:
    /// Reads p and subscribes: when p changes, this provider is disposed and rebuilt.
    template <typename V>
    V watch(const ValueProvider<V>& p);
    /// Reads p once, without subscribing.
    template <typename V>
    V read(const ValueProvider<V>& p);
    /// Runs callback on every change of p, for as long as this provider's value lives.
    template <typename V>
    void listen(const ValueProvider<V>& p, std::function<void(const V&)> callback);
    /// Runs f when this provider's value is disposed.
    void onDispose(std::function<void()> f);
    /// Drops p's cached value.
    void invalidate(const ProviderBase& p);

    [[nodiscard]] ProviderContainer& container() { return m_container; }
    /// False once the value this Ref built has been disposed (for work that finishes later).
    [[nodiscard]] std::shared_ptr<bool> aliveToken() const { return m_element.alive; }

private:
    friend class ProviderContainer;
    Ref(ProviderContainer& container, detail::Element& element)
        : m_container(container), m_element(element) {}

    ProviderContainer& m_container;
    detail::Element& m_element;
};

/// Holds the values of all providers of the process and the dependencies between them.
class ProviderContainer {
public:
    ProviderContainer();
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    /// Takes p's value once (building it if needed); throws the provider's error if its
    /// factory failed. An auto-disposed provider that nothing watches or listens to is dropped
    /// once control is back in the event loop, so a read followed by a listen sees one value.
    template <typename V>
    V read(const ValueProvider<V>& p) {
        Batch batch(*this);
        auto& e = ensureBuilt(p);
        if (e.error) std::rethrow_exception(e.error);
        return std::any_cast<V>(e.value);
    }

    /// Calls onData with p's value on every change (onError when its factory failed), until
    /// the returned subscription ends. While it lives, p (if auto-disposed) is kept.
    template <typename V>
    Subscription listen(const ValueProvider<V>& p, std::function<void(const V&)> onData,
                        bool fireImmediately = false,
                        const std::function<void(const std::exception_ptr&)>& onError = {}) {
        Batch batch(*this);
        auto& e = ensureBuilt(p);
        auto id = addListener(
            e, [onData](const std::any& v) { onData(std::any_cast<const V&>(v)); }, onError);
        if (fireImmediately) deliverTo(e, id);
        return Subscription(makeUnlistener(p, id));
    }

    /// Drops p's cached value; its dependants are disposed, listeners get the rebuilt value.
    void invalidate(const ProviderBase& p);

    /// Whether p currently holds a value in this container (for tests and diagnostics).
    [[nodiscard]] bool exists(const ProviderBase& p) const;

    /// Replaces a state provider's value and notifies its watchers and listeners. A value
    /// equal to the current one changes nothing.
    template <typename T, typename U>
    void set(const StateProvider<T>& p, U&& value) {
        Batch batch(*this);
        auto& e = ensureBuilt(p);
        assign<T>(e, T(std::forward<U>(value)));
    }

    /// Sets a state provider to f(current value).
    template <typename T, typename F>
    void update(const StateProvider<T>& p, F f) {
        Batch batch(*this);
        auto& e = ensureBuilt(p);
        if (e.error) std::rethrow_exception(e.error);
        assign<T>(e, T(f(std::any_cast<const T&>(e.value))));
    }

    /// Makes p yield value instead of running its factory, from now on; dependants are
    /// rebuilt. For tests, which stand in for what a provider would compute.
    template <typename V>
    void overrideWithValue(const ValueProvider<V>& p, V value) {
        Batch batch(*this);
        m_overrides[&p] = std::any(std::move(value));
        auto it = m_elements.find(&p);
        if (it != m_elements.end() && it->second->built) invalidate(p);
    }

private:
    friend class Ref;
    template <typename T>
    friend class StreamProvider;
    template <typename T>
    friend class FutureProvider;
    template <typename T>
    friend class ChangeNotifierProvider;

    /// Defers auto-disposal until the outermost operation has finished.
    class Batch {
    public:
        explicit Batch(ProviderContainer& c) : m_c(c) { ++m_c.m_depth; }
        ~Batch();

    private:
        ProviderContainer& m_c;
    };

    detail::Element& element(const ProviderBase& p);
    detail::Element& ensureBuilt(const ProviderBase& p);
    void build(detail::Element& e);
    void disposeValue(detail::Element& e);
    /// Called when e's value changed in place: dependants are disposed and rebuilt where
    /// something listens, and every listener is told the current value once.
    void changed(detail::Element& e);
    /// Sets a new value from outside a build (stream event, finished future).
    void setValue(detail::Element& e, std::any value);
    template <typename T>
    void assign(detail::Element& e, T value) {
        if constexpr (std::equality_comparable<T>) {
            if (!e.error && e.value.has_value() && std::any_cast<const T&>(e.value) == value)
                return;
        }
        e.error = nullptr;
        e.value = std::move(value);
        changed(e);
    }
    std::uint64_t addListener(detail::Element& e, std::function<void(const std::any&)> onData,
                              std::function<void(const std::exception_ptr&)> onError);
    std::function<void()> makeUnlistener(const ProviderBase& p, std::uint64_t id);
    void scheduleDisposeCheck(detail::Element& e);
    void scheduleFlush();
    void flushDisposals();
    /// Tells every listener of e its current value, unless they were told of it already.
    void notifyListeners(detail::Element& e);
    /// Tells one listener of e its current value.
    void deliverTo(detail::Element& e, std::uint64_t listenerId);
    [[nodiscard]] bool holds(const detail::Element* e) const;

    std::unordered_map<const ProviderBase*, std::unique_ptr<detail::Element>> m_elements;
    std::unordered_map<const ProviderBase*, std::any> m_overrides;
    std::vector<const ProviderBase*> m_pendingDisposal;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<QObject> m_timerContext;
    bool m_flushScheduled = false;
    std::uint64_t m_nextListenerId = 1;
    int m_depth = 0;
};

// ---- Ref ---------------------------------------------------------------------------------

template <typename V>
V Ref::watch(const ValueProvider<V>& p) {
    auto& dep = m_container.ensureBuilt(p);
    if (&dep == &m_element) throw std::logic_error("a provider cannot watch itself");
    m_element.dependencies.insert(&dep);
    dep.dependents.insert(&m_element);
    if (dep.error) std::rethrow_exception(dep.error);
    return std::any_cast<V>(dep.value);
}

template <typename V>
V Ref::read(const ValueProvider<V>& p) {
    auto& dep = m_container.ensureBuilt(p);
    if (dep.error) std::rethrow_exception(dep.error);
    return std::any_cast<V>(dep.value);
}

template <typename V>
void Ref::listen(const ValueProvider<V>& p, std::function<void(const V&)> callback) {
    auto sub = std::make_shared<Subscription>(m_container.listen(p, std::move(callback)));
    onDispose([sub] { sub->cancel(); });
}

}  // namespace vantrel
