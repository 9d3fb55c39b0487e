#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace vantrel {

/// Handle of one listener on a stream. Cancelling (or destroying) it stops all further callbacks.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> onCancel) : m_onCancel(std::move(onCancel)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : m_onCancel(std::exchange(other.m_onCancel, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            m_onCancel = std::exchange(other.m_onCancel, {});
        }
        return *this;
    }
    ~Subscription() { cancel(); }

    void cancel() {
        if (auto f = std::exchange(m_onCancel, {})) f();
    }
    [[nodiscard]] bool active() const { return static_cast<bool>(m_onCancel); }

private:
    std::function<void()> m_onCancel;
};

/// The callbacks of one listener. Any of them may be empty.
template <typename T>
struct StreamObserver {
    std::function<void(const T&)> onData;
    std::function<void(const std::exception_ptr&)> onError;
    std::function<void()> onDone;
};

/// Delivers events to one observer until it is cancelled or the stream is done.
/// Sources hold a shared_ptr to it; events sent after cancellation are dropped.
template <typename T>
class StreamSink {
public:
    explicit StreamSink(StreamObserver<T> observer) : m_observer(std::move(observer)) {}

    void add(const T& value) {
        if (m_open && m_observer.onData) m_observer.onData(value);
    }
    void addError(const std::exception_ptr& error) {
        if (m_open && m_observer.onError) m_observer.onError(error);
    }
    // The callbacks are kept until the sink itself goes: close() or detach() may be called
    // from inside one of them, which must not be destroyed while it runs.
    void close() {
        if (!m_open) return;
        m_open = false;
        if (m_observer.onDone) m_observer.onDone();
    }
    void detach() { m_open = false; }
    [[nodiscard]] bool isOpen() const { return m_open; }

private:
    StreamObserver<T> m_observer;
    bool m_open = true;
};

/// A lazy (cold) stream of values of type T, errors, and an optional end, all on the
/// calling thread. Nothing happens until listen(); each listen() starts the source anew.
/// Errors do not end a stream; only close() of the source does.
template <typename T>
class Stream {
public:
    using Sink = std::shared_ptr<StreamSink<T>>;
    /// Starts producing into the sink; returns what stops it (may be empty).
    using Source = std::function<std::function<void()>(Sink)>;

    Stream() : Stream(empty()) {}
    explicit Stream(Source source) : m_source(std::move(source)) {}

    Subscription listen(StreamObserver<T> observer) const {
        auto sink = std::make_shared<StreamSink<T>>(std::move(observer));
        auto stop = m_source(sink);
        return Subscription([sink, stop = std::move(stop)]() mutable {
            sink->detach();
            if (stop) stop();
        });
    }
    Subscription listen(std::function<void(const T&)> onData,
                        std::function<void(const std::exception_ptr&)> onError = {},
                        std::function<void()> onDone = {}) const {
        return listen(StreamObserver<T>{std::move(onData), std::move(onError), std::move(onDone)});
    }

    /// A stream that ends at once without events.
    static Stream empty() {
        return Stream([](Sink sink) -> std::function<void()> {
            sink->close();
            return {};
        });
    }
    /// A stream that emits the given values, then ends.
    static Stream fromValues(std::vector<T> values) {
        return Stream([values = std::move(values)](Sink sink) -> std::function<void()> {
            for (const auto& v : values) {
                if (!sink->isOpen()) break;
                sink->add(v);
            }
            sink->close();
            return {};
        });
    }
    /// A stream that emits one error, then ends.
    static Stream error(std::exception_ptr e) {
        return Stream([e](Sink sink) -> std::function<void()> {
            sink->addError(e);
            sink->close();
            return {};
        });
    }

    /// Each value transformed by f. An exception thrown by f becomes an error event.
    template <typename F, typename U = std::decay_t<std::invoke_result_t<F, const T&>>>
    Stream<U> map(F f) const {
        auto self = *this;
        return Stream<U>(
            [self, f = std::move(f)](typename Stream<U>::Sink out) -> std::function<void()> {
                auto sub = std::make_shared<Subscription>(self.listen(
                    StreamObserver<T>{[out, f](const T& v) {
                                          std::optional<U> mapped;
                                          try {
                                              mapped.emplace(f(v));
                                          } catch (...) {
                                              out->addError(std::current_exception());
                                              return;
                                          }
                                          out->add(*mapped);
                                      },
                                      [out](const std::exception_ptr& e) { out->addError(e); },
                                      [out] { out->close(); }}));
                return [sub] { sub->cancel(); };
            });
    }

private:
    Source m_source;
};

/// Combines the latest values of two streams: from the moment both have emitted, every
/// emission of either gives combine(latestA, latestB). Ends when both have ended.
template <typename A, typename B, typename F,
          typename R = std::decay_t<std::invoke_result_t<F, const A&, const B&>>>
Stream<R> combineLatest(Stream<A> a, Stream<B> b, F combine) {
    return Stream<R>([a, b, combine](typename Stream<R>::Sink out) -> std::function<void()> {
        struct State {
            std::optional<A> lastA;
            std::optional<B> lastB;
            int done = 0;
        };
        auto state = std::make_shared<State>();
        auto emit = [out, state, combine] {
            if (!state->lastA || !state->lastB) return;
            std::optional<R> value;
            try {
                value.emplace(combine(*state->lastA, *state->lastB));
            } catch (...) {
                out->addError(std::current_exception());
                return;
            }
            out->add(*value);
        };
        auto onDone = [out, state] {
            if (++state->done == 2) out->close();
        };
        auto onError = [out](const std::exception_ptr& e) { out->addError(e); };
        auto subA =
            std::make_shared<Subscription>(a.listen(StreamObserver<A>{[state, emit](const A& v) {
                                                                          state->lastA = v;
                                                                          emit();
                                                                      },
                                                                      onError, onDone}));
        auto subB =
            std::make_shared<Subscription>(b.listen(StreamObserver<B>{[state, emit](const B& v) {
                                                                          state->lastB = v;
                                                                          emit();
                                                                      },
                                                                      onError, onDone}));
        return [subA, subB] {
            subA->cancel();
            subB->cancel();
        };
    });
}

/// A hot stream source: values added to it go to every current listener, in listen order.
/// Listeners receive only what is added after they subscribed.
template <typename T>
class StreamController {
public:
    StreamController() : m_state(std::make_shared<State>()) {}

    void add(const T& value) {
        for (const auto& sink : liveSinks()) sink->add(value);
    }
    void addError(const std::exception_ptr& error) {
        for (const auto& sink : liveSinks()) sink->addError(error);
    }
    void close() {
        m_state->closed = true;
        auto sinks = liveSinks();
        m_state->sinks.clear();
        for (const auto& sink : sinks) sink->close();
    }
    [[nodiscard]] bool isClosed() const { return m_state->closed; }
    [[nodiscard]] bool hasListener() const { return !liveSinks().empty(); }

    [[nodiscard]] Stream<T> stream() const {
        std::weak_ptr<State> weak = m_state;
        return Stream<T>([weak](typename Stream<T>::Sink sink) -> std::function<void()> {
            auto state = weak.lock();
            if (!state || state->closed) {
                sink->close();
                return {};
            }
            state->sinks.push_back(sink);
            return [weak, sink] {
                if (auto s = weak.lock()) std::erase(s->sinks, sink);
            };
        });
    }

private:
    struct State {
        std::vector<typename Stream<T>::Sink> sinks;
        bool closed = false;
    };
    std::vector<typename Stream<T>::Sink> liveSinks() const {
        std::vector<typename Stream<T>::Sink> out;
        for (const auto& s : m_state->sinks)
            if (s->isOpen()) out.push_back(s);
        return out;
    }
    std::shared_ptr<State> m_state;
};

}  // namespace vantrel
