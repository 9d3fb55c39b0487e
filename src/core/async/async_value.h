#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

namespace vantrel {

/// Text of an exception held in an exception_ptr, for display and logs.
QString describeException(const std::exception_ptr& error);

/// The content of a stream or future provider: loading, data, or an error.
template <typename T>
class AsyncValue {
public:
    struct Loading {};
    struct Error {
        std::exception_ptr exception;
    };

    AsyncValue() : m_state(Loading{}) {}
    [[nodiscard]] static AsyncValue loading() { return AsyncValue(); }
    [[nodiscard]] static AsyncValue data(T value) { return AsyncValue(std::move(value)); }
    [[nodiscard]] static AsyncValue error(std::exception_ptr e) { return AsyncValue(Error{std::move(e)}); }

    [[nodiscard]] bool isLoading() const { return std::holds_alternative<Loading>(m_state); }
    [[nodiscard]] bool hasValue() const { return std::holds_alternative<T>(m_state); }
    [[nodiscard]] bool hasError() const { return std::holds_alternative<Error>(m_state); }

    /// The data; only valid when hasValue().
    [[nodiscard]] const T& value() const { return std::get<T>(m_state); }
    /// The data, or nothing while loading or on error.
    [[nodiscard]] std::optional<T> valueOrNull() const {
        if (hasValue()) return value();
        return std::nullopt;
    }
    [[nodiscard]] std::exception_ptr error() const {
        if (hasError()) return std::get<Error>(m_state).exception;
        return {};
    }
    [[nodiscard]] QString errorText() const { return describeException(error()); }

    template <typename OnLoading, typename OnData, typename OnError>
    auto when(OnLoading&& onLoading, OnData&& onData, OnError&& onError) const {
        if (hasValue()) return onData(value());
        if (hasError()) return onError(error());
        return onLoading();
    }

private:
    explicit AsyncValue(T value) : m_state(std::move(value)) {}
    explicit AsyncValue(Error e) : m_state(std::move(e)) {}

    std::variant<Loading, T, Error> m_state;
};

}  // namespace vantrel
