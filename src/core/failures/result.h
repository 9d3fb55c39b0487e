#pragma once

#include <utility>
#include <variant>

namespace vantrel {

/// A two-sided result: either a foreseen failure F or a value T.
template <typename F, typename T>
class Result {
public:
    [[nodiscard]] static Result failure(F failure) {
        return Result(std::in_place_index<0>, std::move(failure));
    }
    [[nodiscard]] static Result success(T value) {
        return Result(std::in_place_index<1>, std::move(value));
    }

    [[nodiscard]] bool isFailure() const { return m_value.index() == 0; }
    [[nodiscard]] bool isSuccess() const { return m_value.index() == 1; }

    /// The failure; only valid when isFailure().
    [[nodiscard]] const F& failureValue() const { return std::get<0>(m_value); }
    /// The value; only valid when isSuccess().
    [[nodiscard]] const T& value() const { return std::get<1>(m_value); }
    [[nodiscard]] T& value() { return std::get<1>(m_value); }

    /// Runs onFailure or onSuccess, whichever side this result holds, and returns what it returns.
    template <typename OnFailure, typename OnSuccess>
    auto fold(OnFailure&& onFailure, OnSuccess&& onSuccess) const {
        if (isFailure()) {
            return std::forward<OnFailure>(onFailure)(failureValue());
        }
        return std::forward<OnSuccess>(onSuccess)(value());
    }

private:
    template <std::size_t I, typename V>
    Result(std::in_place_index_t<I> tag, V&& v) : m_value(tag, std::forward<V>(v)) {}

    std::variant<F, T> m_value;
};

}  // namespace vantrel
