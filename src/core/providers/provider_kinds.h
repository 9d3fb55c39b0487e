#pragma once

#include "core/providers/provider_graph.h"

namespace vantrel {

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

}  // namespace vantrel
