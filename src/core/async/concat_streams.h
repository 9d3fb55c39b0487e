#pragma once

#include <deque>
#include <memory>

#include "core/async/stream.h"

namespace vantrel {

/// Flattens a stream of streams in order: the events of each inner stream are passed on
/// only after every earlier inner stream has ended, so results arrive in the order of the
/// outer stream's events however long each inner one takes. Errors pass through; the result
/// ends when the outer stream and every inner stream have ended.
template <typename T>
Stream<T> concatStreams(Stream<Stream<T>> outer) {
    return Stream<T>([outer](typename Stream<T>::Sink out) -> std::function<void()> {
        struct State {
            std::deque<Stream<T>> queue;
            Subscription current;
            bool running = false;
            bool outerDone = false;
            bool cancelled = false;
        };
        auto state = std::make_shared<State>();
        auto next = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> weakNext = next;
        *next = [state, out, weakNext] {
            while (!state->running && !state->cancelled) {
                if (state->queue.empty()) {
                    if (state->outerDone) out->close();
                    return;
                }
                Stream<T> inner = std::move(state->queue.front());
                state->queue.pop_front();
                state->running = true;
                auto finished = std::make_shared<bool>(false);
                Subscription sub = inner.listen(
                    StreamObserver<T>{[out](const T& v) { out->add(v); },
                                      [out](const std::exception_ptr& e) { out->addError(e); },
                                      [state, weakNext, finished] {
                                          *finished = true;
                                          state->running = false;
                                          if (auto n = weakNext.lock()) (*n)();
                                      }});
                // An inner stream that ended while subscribing has already moved on.
                if (!*finished) state->current = std::move(sub);
            }
        };
        auto outerSub = std::make_shared<Subscription>(outer.listen(
            StreamObserver<Stream<T>>{[state, next](const Stream<T>& inner) {
                                          state->queue.push_back(inner);
                                          (*next)();
                                      },
                                      [out](const std::exception_ptr& e) { out->addError(e); },
                                      [state, next] {
                                          state->outerDone = true;
                                          (*next)();
                                      }}));
        return [state, outerSub, next] {
            state->cancelled = true;
            outerSub->cancel();
            state->current.cancel();
            state->queue.clear();
        };
    });
}

}  // namespace vantrel
