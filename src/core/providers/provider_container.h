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

namespace vantrel {

class ProviderContainer;
class Ref;
template <typename T>
class StateProvider;

/// Whether a provider's value lives until the container ends, or only while it is watched
/// or listened to.
enum class Lifetime { kept, autoDispose };

namespace detail {
struct Element;
}

/// A named provider: a name, a lifetime and a factory. Declared once, as a global constant;
/// the values live in a ProviderContainer.
class ProviderBase {
public:
    ProviderBase(QString name, Lifetime lifetime) : m_name(std::move(name)), m_lifetime(lifetime) {}
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase&) = delete;
    ProviderBase& operator=(const ProviderBase&) = delete;

    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] Lifetime lifetime() const { return m_lifetime; }

protected:
    friend class ProviderContainer;
    /// Builds the element's value; may call ref.watch/read/listen/onDispose. An exception
    /// becomes the provider's error state.
    virtual void build(detail::Element& element, Ref& ref) const = 0;
    /// Whether a value that is disposed for a rebuild is handed to the next build (async
    /// providers show their previous data while they reload).
    [[nodiscard]] virtual bool keepsPreviousValue() const { return false; }

private:
    QString m_name;
    Lifetime m_lifetime;
};

/// A provider whose value, as seen by watch/read/listen, has type V.
template <typename V>
class ValueProvider : public ProviderBase {
public:
    using ValueType = V;
    using ProviderBase::ProviderBase;
};

namespace detail {

struct Listener {
    std::uint64_t id;
    std::function<void(const std::any&)> onData;
    std::function<void(const std::exception_ptr&)> onError;
};

/// The live state of one provider inside a container.
struct Element {
    const ProviderBase* provider = nullptr;
    std::any value;
    std::exception_ptr error;                   ///< set instead of value when the factory failed
    std::any previous;                          ///< the disposed value, for providers that keep it
    std::uint64_t version = 0;                  ///< grows with every new value or error
    std::uint64_t deliveredVersion = 0;         ///< the version the listeners were last told of
    bool built = false;                         ///< value is current
    bool building = false;                      ///< factory is running
    std::unordered_set<Element*> dependencies;  ///< what this element watches
    std::unordered_set<Element*> dependents;    ///< who watches this element
    std::vector<Listener> listeners;
    std::vector<std::function<void()>> disposers;
    std::shared_ptr<bool> alive;  ///< false once the current value is disposed
};

}  // namespace detail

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
                        std::function<void(const std::exception_ptr&)> onError = {}) {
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

// ---- provider kinds ------------------------------------------------------------------

namespace detail {
/// Loading, with the data of a disposed AsyncValue<T> (if any) kept.
template <typename T>
AsyncValue<T> reloadingFrom(const std::any& previous) {
    if (const auto* old = std::any_cast<AsyncValue<T>>(&previous)) {
        return AsyncValue<T>::reloading(old->valueOrNull());
    }
    return AsyncValue<T>::loading();
}
}  // namespace detail
using detail::reloadingFrom;

/// A plain provider: the value the factory returns.
template <typename T>
class Provider : public ValueProvider<T> {
public:
    using Factory = std::function<T(Ref&)>;
    Provider(QString name, Lifetime lifetime, Factory factory)
        : ValueProvider<T>(std::move(name), lifetime), m_factory(std::move(factory)) {}

protected:
    void build(detail::Element& e, Ref& ref) const override { e.value = m_factory(ref); }

private:
    Factory m_factory;
};

/// A state provider: a settable value whose initial value comes from the factory.
/// Change it with ProviderContainer::set / update.
template <typename T>
class StateProvider : public ValueProvider<T> {
public:
    using Factory = std::function<T(Ref&)>;
    StateProvider(QString name, Lifetime lifetime, Factory initial)
        : ValueProvider<T>(std::move(name), lifetime), m_initial(std::move(initial)) {}

protected:
    void build(detail::Element& e, Ref& ref) const override { e.value = m_initial(ref); }

private:
    Factory m_initial;
};

/// A stream provider: the latest event of the factory's stream, as an AsyncValue.
template <typename T>
class StreamProvider : public ValueProvider<AsyncValue<T>> {
public:
    using Factory = std::function<Stream<T>(Ref&)>;
    StreamProvider(QString name, Lifetime lifetime, Factory factory)
        : ValueProvider<AsyncValue<T>>(std::move(name), lifetime), m_factory(std::move(factory)) {}

protected:
    [[nodiscard]] bool keepsPreviousValue() const override { return true; }
    void build(detail::Element& e, Ref& ref) const override {
        e.value = reloadingFrom<T>(e.previous);
        std::optional<Stream<T>> made;
        try {
            made.emplace(m_factory(ref));
        } catch (...) {
            e.value = AsyncValue<T>::error(std::current_exception());
            return;
        }
        auto stream = std::move(*made);
        ProviderContainer* c = &ref.container();
        detail::Element* el = &e;
        auto alive = e.alive;
        auto sub = std::make_shared<Subscription>(stream.listen(
            [c, el, alive](const T& v) {
                if (*alive) c->setValue(*el, AsyncValue<T>::data(v));
            },
            [c, el, alive](const std::exception_ptr& err) {
                if (*alive) c->setValue(*el, AsyncValue<T>::error(err));
            }));
        ref.onDispose([sub] { sub->cancel(); });
    }

private:
    Factory m_factory;
};

/// A future provider: the result of one asynchronous computation, as an AsyncValue.
template <typename T>
class FutureProvider : public ValueProvider<AsyncValue<T>> {
public:
    using Factory = std::function<QCoro::Task<T>(Ref&)>;
    FutureProvider(QString name, Lifetime lifetime, Factory factory)
        : ValueProvider<AsyncValue<T>>(std::move(name), lifetime), m_factory(std::move(factory)) {}

protected:
    [[nodiscard]] bool keepsPreviousValue() const override { return true; }
    void build(detail::Element& e, Ref& ref) const override {
        e.value = reloadingFrom<T>(e.previous);
        ProviderContainer* c = &ref.container();
        std::function<void(AsyncValue<T>)> done = [c, el = &e, alive = e.alive](AsyncValue<T> v) {
            if (*alive) c->setValue(*el, std::move(v));
        };
        std::optional<QCoro::Task<T>> task;
        try {
            task.emplace(m_factory(ref));
        } catch (...) {
            e.value = AsyncValue<T>::error(std::current_exception());
            return;
        }
        awaitInto(std::move(*task), std::move(done));
    }

private:
    static QCoro::Task<> awaitInto(QCoro::Task<T> task, std::function<void(AsyncValue<T>)> done) {
        std::optional<AsyncValue<T>> result;
        try {
            result.emplace(AsyncValue<T>::data(co_await std::move(task)));
        } catch (...) {
            result.emplace(AsyncValue<T>::error(std::current_exception()));
        }
        done(std::move(*result));
    }

    Factory m_factory;
};

/// A change-notifier provider: a controller object that signals its own changes.
/// Watchers see the same object and are rebuilt each time it notifies.
template <typename T>
class ChangeNotifierProvider : public ValueProvider<std::shared_ptr<T>> {
    static_assert(std::is_base_of_v<ChangeNotifier, T>, "T must derive from ChangeNotifier");

public:
    using Factory = std::function<std::shared_ptr<T>(Ref&)>;
    ChangeNotifierProvider(QString name, Lifetime lifetime, Factory factory)
        : ValueProvider<std::shared_ptr<T>>(std::move(name), lifetime),
          m_factory(std::move(factory)) {}

protected:
    void build(detail::Element& e, Ref& ref) const override {
        std::shared_ptr<T> object = m_factory(ref);
        e.value = object;
        ProviderContainer* c = &ref.container();
        auto connection =
            QObject::connect(object.get(), &ChangeNotifier::changed, [c, el = &e, alive = e.alive] {
                if (*alive) c->changed(*el);
            });
        ref.onDispose([connection, object]() mutable {
            QObject::disconnect(connection);
            // The object may be emitting right now; release it once control is back in the
            // event loop.
            ChangeNotifier::releaseLater(std::move(object));
        });
    }

private:
    Factory m_factory;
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
