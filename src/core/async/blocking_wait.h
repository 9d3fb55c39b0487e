#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace vantrel {

namespace detail {
template <typename T>
struct BlockingWaitState {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};
template <>
struct BlockingWaitState<void> {
    std::exception_ptr error;
    bool done = false;
};

template <typename T>
QCoro::Task<> runToState(QCoro::Task<T> task, BlockingWaitState<T>& state, QEventLoop& loop) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            state.value.emplace(co_await std::move(task));
        }
    } catch (...) {
        state.error = std::current_exception();
    }
    state.done = true;
    loop.quit();
}
}  // namespace detail

/// Runs task to its end in a nested event loop and gives its result, rethrowing what it threw.
/// For the command-line program and tests; QCoro::waitFor (0.8) never returns when the task
/// throws, and needs a default-constructible result.
template <typename T>
T blockingWait(QCoro::Task<T> task) {
    QEventLoop loop;
    detail::BlockingWaitState<T> state;
    auto runner = detail::runToState(std::move(task), state, loop);
    if (!state.done) loop.exec();
    if (state.error) std::rethrow_exception(state.error);
    if constexpr (!std::is_void_v<T>) return std::move(*state.value);
}

}  // namespace vantrel
