#pragma once

#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "core/async/stream.h"
#include "core/data/database/native_database.h"
#include "core/data/database/state_error.h"
#include "core/data/database/table_update_notifier.h"

namespace vantrel {

/// The result of query, when first listened to and again after every change the notifier
/// reports to one of the tables. Runs are posted to the event loop; several changes before a
/// run give one run. A failing run delivers its error on the stream, and so does a run after
/// the connection has gone.
template <typename T>
[[nodiscard]] Stream<T> watchedQuery(std::weak_ptr<NativeDatabase> weakNative,
                                     std::weak_ptr<TableUpdateNotifier> weakNotifier,
                                     QSet<QString> tables,
                                     std::function<T(NativeDatabase&)> query) {
    return Stream<T>([=](typename Stream<T>::Sink sink) -> std::function<void()> {
        struct State {
            bool scheduled = false;
            bool cancelled = false;
        };
        auto state = std::make_shared<State>();
        auto run = [state, sink, weakNative, query] {
            state->scheduled = false;
            if (state->cancelled || !sink->isOpen()) return;
            auto native = weakNative.lock();
            if (!native) {
                sink->addError(std::make_exception_ptr(
                    StateError(QStringLiteral("The catalogue database has been closed"))));
                return;
            }
            std::optional<T> result;
            try {
                result.emplace(query(*native));
            } catch (...) {
                sink->addError(std::current_exception());
                return;
            }
            sink->add(*result);
        };
        auto schedule = [state, run] {
            if (state->scheduled || state->cancelled) return;
            state->scheduled = true;
            QTimer::singleShot(0, run);
        };
        schedule();
        TableUpdateNotifier::ListenerId id = 0;
        if (auto notifier = weakNotifier.lock()) id = notifier->addListener(tables, schedule);
        return [state, weakNotifier, id] {
            state->cancelled = true;
            if (auto notifier = weakNotifier.lock()) notifier->removeListener(id);
        };
    });
}

}  // namespace vantrel
