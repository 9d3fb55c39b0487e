#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QMetaObject>
#include <QThreadPool>
#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>

namespace vantrel {

/// Awaits `work` run on a pool thread; the awaiting coroutine, which must run on the
/// application's main thread, is resumed there once the work is done. What the work throws
/// is rethrown to it.
template <typename F, typename R = std::invoke_result_t<F&>>
class BackgroundWork {
public:
    explicit BackgroundWork(F work) : m_work(std::move(work)) {}

    [[nodiscard]] bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting) {
        QThreadPool::globalInstance()->start([this, awaiting] {
            try {
                if constexpr (std::is_void_v<R>) {
                    m_work();
                } else {
                    m_result.emplace(m_work());
                }
            } catch (...) {
                m_error = std::current_exception();
            }
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [awaiting] { awaiting.resume(); },
                Qt::QueuedConnection);
        });
    }

    R await_resume() {
        if (m_error) std::rethrow_exception(m_error);
        if constexpr (!std::is_void_v<R>) return std::move(*m_result);
    }

private:
    struct Nothing {};

    F m_work;
    std::optional<std::conditional_t<std::is_void_v<R>, Nothing, R>> m_result;
    std::exception_ptr m_error;
};

/// Runs a blocking piece of file-system work whose length grows with the data (a copy, the
/// deletion of a folder tree) away from the main thread, so that the window keeps
/// responding. The awaiting coroutine resumes on the main thread.
template <typename F>
QCoro::Task<std::invoke_result_t<F&>> runInBackground(F work) {
    BackgroundWork<F> awaiter(std::move(work));
    co_return co_await awaiter;
}

}  // namespace vantrel
