#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <type_traits>

namespace vantrel {

/// Runs a blocking piece of file-system work on a pool thread and resumes the awaiting
/// coroutine on its own thread when it is done, so that the window keeps responding during
/// a long copy. An exception thrown by the work is rethrown to the awaiting coroutine.
template <typename F, typename R = std::invoke_result_t<F&>>
QCoro::Task<R> runInBackground(F work) {
    auto promise = std::make_shared<QPromise<R>>();
    auto shared = std::make_shared<F>(std::move(work));
    QFuture<R> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, shared] {
        try {
            if constexpr (std::is_void_v<R>) {
                (*shared)();
            } else {
                promise->addResult((*shared)());
            }
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    if constexpr (std::is_void_v<R>) {
        co_await future;
    } else {
        co_return co_await future;
    }
}

}  // namespace vantrel
