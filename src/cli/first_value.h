/*
 * Blocks the caller until a stream gives its first value, error or end, by running a nested Qt
 * event loop that each of the observer's three callbacks quits. A shared done flag lets only the
 * first of these count, and later calls are ignored. After the loop the subscription is cancelled,
 * and the outcome becomes a return value or a thrown exception.
 */
#pragma once

#include <QEventLoop>
#include <exception>
#include <optional>
#include <stdexcept>

#include "core/async/stream.h"

namespace vantrel {

/// The first value `stream` delivers, waited for in a nested event loop; its first error is
/// thrown instead, and a stream that ends without a value throws std::runtime_error.
template <typename T>
T firstValue(const Stream<T>& stream) {
    QEventLoop loop;
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    Subscription subscription = stream.listen(StreamObserver<T>{[&](const T& v) {
                                                                    if (done) return;
                                                                    value.emplace(v);
                                                                    done = true;
                                                                    loop.quit();
                                                                },
                                                                [&](const std::exception_ptr& e) {
                                                                    if (done) return;
                                                                    error = e;
                                                                    done = true;
                                                                    loop.quit();
                                                                },
                                                                [&] {
                                                                    if (done) return;
                                                                    done = true;
                                                                    loop.quit();
                                                                }});
    // A stream that delivers during listen has already set done, and quit on a loop that is not
    // running does nothing, so exec would wait for a quit that already happened.
    if (!done) loop.exec();
    // The callbacks capture these locals by reference, so the subscription is cancelled before
    // they go out of scope.
    subscription.cancel();
    if (error) std::rethrow_exception(error);
    if (!value) throw std::runtime_error("the catalogue query ended without an answer");
    return std::move(*value);
}

}  // namespace vantrel
