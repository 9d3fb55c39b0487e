#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace vantrel {

/// Called with the error's text when a detached task ends with an error.
using DetachedErrorHandler = std::function<void(const QString& reason)>;

namespace detail {
/// Logs "<what> failed: <reason>" and hands the reason to `onError` when there is one.
void reportDetachedError(const QString& what, const std::exception_ptr& error,
                         const DetachedErrorHandler& onError);

template <typename T>
QCoro::Task<> runDetached(QCoro::Task<T> task, QString what, DetachedErrorHandler onError) {
    try {
        co_await std::move(task);
    } catch (...) {
        reportDetachedError(what, std::current_exception(), onError);
    }
}
}  // namespace detail

/// Lets `task` run on by itself, where nothing awaits it (a button's handler). Its error is
/// never dropped: it is logged as "<what> failed: <reason>", and `onError` (when given) gets
/// the reason to show. `what` names the work for a reader of the log ("Deleting a program").
template <typename T>
void detached(QCoro::Task<T> task, QString what, DetachedErrorHandler onError = {}) {
    // A running task that nobody holds goes on to its end.
    [[maybe_unused]] auto running =
        detail::runDetached(std::move(task), std::move(what), std::move(onError));
}

}  // namespace vantrel
