#pragma once

#include <memory>
#include <optional>

#include "core/async/stream.h"

namespace vantrel {

/// A hot stream source that remembers its latest value: a new listener first receives that
/// value (if any), then everything added after it subscribed; once closed, a new listener
/// receives the latest value and the end. Errors go only to the listeners present.
template <typename T>
class LatestValueBroadcast {
public:
    LatestValueBroadcast() : m_state(std::make_shared<State>()) {}

    void add(const T& value) {
        m_state->latest = value;
        m_state->controller.add(value);
    }
    void addError(const std::exception_ptr& error) { m_state->controller.addError(error); }
    void close() { m_state->controller.close(); }

    [[nodiscard]] const std::optional<T>& latest() const { return m_state->latest; }
    [[nodiscard]] bool isClosed() const { return m_state->controller.isClosed(); }

    [[nodiscard]] Stream<T> stream() const {
        return Stream<T>([state = m_state](typename Stream<T>::Sink sink) -> std::function<void()> {
            if (state->latest) sink->add(*state->latest);
            if (!sink->isOpen()) return {};
            auto subscription =
                std::make_shared<Subscription>(state->controller.stream().listen(StreamObserver<T>{
                    [sink](const T& value) { sink->add(value); },
                    [sink](const std::exception_ptr& error) { sink->addError(error); },
                    [sink] { sink->close(); }}));
            return [subscription] { subscription->cancel(); };
        });
    }

private:
    struct State {
        StreamController<T> controller;
        std::optional<T> latest;
    };
    std::shared_ptr<State> m_state;
};

}  // namespace vantrel
