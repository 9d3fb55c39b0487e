/*
 * Checks that blockingWait runs a QCoro task to its end from plain synchronous code, returning the
 * value even for a type with no default constructor, and rethrowing what the task threw both
 * before and after its first suspension.
 */
#include <gtest/gtest.h>

#include <QCoroTimer>
#include <stdexcept>

#include "core/async/blocking_wait.h"

namespace vantrel {
namespace {

// With no default constructor, blockingWait cannot hold the result in a default-built value while
// it waits.
struct NoDefault {
    explicit NoDefault(int v) : value(v) {}
    int value;
};

QCoro::Task<NoDefault> later(int v) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    co_return NoDefault(v);
}

QCoro::Task<int> throwsAfterSuspending() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw std::runtime_error("boom");
}

// Throws before any suspension; the co_return after it makes the function a coroutine.
QCoro::Task<int> throwsAtOnce() {
    throw std::runtime_error("at once");
    co_return 0;
}

TEST(BlockingWait, givesTheResultOfASuspendingTaskWithoutDefaultConstructor) {
    EXPECT_EQ(blockingWait(later(7)).value, 7);
}

TEST(BlockingWait, rethrowsWhatTheTaskThrewInsteadOfHanging) {
    EXPECT_THROW(blockingWait(throwsAfterSuspending()), std::runtime_error);
    EXPECT_THROW(blockingWait(throwsAtOnce()), std::runtime_error);
}

}  // namespace
}  // namespace vantrel
