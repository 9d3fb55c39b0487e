#pragma once

#include <QScopeGuard>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/async/stream.h"
#include "core/data/database/native_database.h"
#include "core/data/database/state_error.h"
#include "core/data/database/table_update_notifier.h"

namespace vantrel {

/// The result of query, when first listened to and again after every change the notifier
/// reports to one of the tables. Runs are posted to the event loop; several changes before a
/// run give one run. A failing run delivers its error on the stream, and so does a run after
/// the connection has gone.
///
/// The listeners of one returned stream share its runs: those that come before a run has
/// been made are given that run, and after a change one run serves them all. One that comes
/// later is given a run of its own, which the others do not hear of. Keep the stream to
/// share it; each call makes a stream of its own.
template <typename T>
[[nodiscard]] Stream<T> watchedQuery(const std::weak_ptr<NativeDatabase>& weakNative,
                                     const std::weak_ptr<TableUpdateNotifier>& weakNotifier,
                                     const QSet<QString>& tables,
                                     std::function<T(NativeDatabase&)> query) {
    using Sink = typename Stream<T>::Sink;
    struct Listener {
        Sink sink;
        bool waiting = true;  // has not had a result since it came
    };
    struct Hub : std::enable_shared_from_this<Hub> {
        std::weak_ptr<NativeDatabase> native;
        std::weak_ptr<TableUpdateNotifier> notifier;
        QSet<QString> tables;
        std::function<T(NativeDatabase&)> query;
        std::vector<Listener> listeners;
        bool scheduled = false;
        bool changed = false;           // every listener is to hear the next run
        const T* delivering = nullptr;  // the result being told, while it is
        std::vector<Sink> joinedWhileTelling;
        TableUpdateNotifier::ListenerId notifierId = 0;

        void schedule() {
            if (scheduled) return;
            scheduled = true;
            QTimer::singleShot(0, [weak = this->weak_from_this()] {
                if (auto hub = weak.lock()) hub->run();
            });
        }
        void run() {
            scheduled = false;
            std::vector<Sink> told;
            for (Listener& l : listeners) {
                if (!changed && !l.waiting) continue;
                l.waiting = false;
                told.push_back(l.sink);
            }
            changed = false;
            if (told.empty()) return;
            // Delivered from a copy: a listener may leave, or another come, while it is told.
            auto database = native.lock();
            if (!database) {
                const auto error = std::make_exception_ptr(
                    StateError(QStringLiteral("The catalogue database has been closed")));
                for (const Sink& sink : told) sink->addError(error);
                return;
            }
            std::optional<T> result;
            try {
                result.emplace(query(*database));
            } catch (...) {
                const auto error = std::current_exception();
                for (const Sink& sink : told) sink->addError(error);
                return;
            }
            // A listener that comes while the result is being told (one that listens anew on
            // hearing it) is told the same result: nothing can have changed since.
            delivering = &*result;
            const auto done = qScopeGuard([this] {
                delivering = nullptr;
                joinedWhileTelling.clear();
            });
            for (const Sink& sink : told) sink->add(*result);
            for (size_t i = 0; i < joinedWhileTelling.size(); ++i)
                joinedWhileTelling[i]->add(*result);
        }
        void join(const Sink& sink) {
            const bool telling = delivering != nullptr;
            listeners.push_back({sink, !telling});
            if (notifierId == 0) {
                if (auto n = notifier.lock()) {
                    notifierId = n->addListener(tables, [weak = this->weak_from_this()] {
                        if (auto hub = weak.lock()) {
                            hub->changed = true;
                            hub->schedule();
                        }
                    });
                }
            }
            if (telling) {
                joinedWhileTelling.push_back(sink);
            } else {
                schedule();
            }
        }
        void leave(const Sink& sink) {
            std::erase_if(listeners, [&](const Listener& l) { return l.sink == sink; });
            if (!listeners.empty() || notifierId == 0) return;
            if (auto n = notifier.lock()) n->removeListener(notifierId);
            notifierId = 0;
        }
    };
    auto hub = std::make_shared<Hub>();
    hub->native = weakNative;
    hub->notifier = weakNotifier;
    hub->tables = tables;
    hub->query = std::move(query);
    return Stream<T>([hub](Sink sink) -> std::function<void()> {
        hub->join(sink);
        // The listener keeps the runs going, even after the stream object itself has gone.
        return [hub, sink] { hub->leave(sink); };
    });
}

}  // namespace vantrel
