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

/// The content of a stream or future provider: loading, data, or an error. A provider that
/// reloads after a change keeps the data it had while the new data loads: it is loading, and
/// valueOrNull() still gives the previous data.
template <typename T>
class AsyncValue {
public:
    struct Loading {
        std::optional<T> previous;
    };
    struct Error {
        std::exception_ptr exception;
    };

    AsyncValue() : m_state(Loading{}) {}
    [[nodiscard]] static AsyncValue loading() { return AsyncValue(); }
    /// Loading again, with the data of the previous load (if any) still readable.
    [[nodiscard]] static AsyncValue reloading(std::optional<T> previous) {
        return AsyncValue(Loading{std::move(previous)});
    }
    [[nodiscard]] static AsyncValue data(T value) { return AsyncValue(std::move(value)); }
    [[nodiscard]] static AsyncValue error(std::exception_ptr e) {
        return AsyncValue(Error{std::move(e)});
    }

    [[nodiscard]] bool isLoading() const { return std::holds_alternative<Loading>(m_state); }
    /// Whether this holds fresh data (not while reloading).
    [[nodiscard]] bool hasValue() const { return std::holds_alternative<T>(m_state); }
    [[nodiscard]] bool hasError() const { return std::holds_alternative<Error>(m_state); }
    /// Loading, with the previous data kept.
    [[nodiscard]] bool isReloading() const {
        const auto* l = std::get_if<Loading>(&m_state);
        return l && l->previous.has_value();
    }

    /// The data; only valid when hasValue().
    [[nodiscard]] const T& value() const { return std::get<T>(m_state); }
    /// The data, the previous data while reloading, or nothing while first loading or on error.
    [[nodiscard]] std::optional<T> valueOrNull() const {
        if (hasValue()) return value();
        if (const auto* l = std::get_if<Loading>(&m_state)) return l->previous;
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
    explicit AsyncValue(Loading l) : m_state(std::move(l)) {}

    std::variant<Loading, T, Error> m_state;
};

}  // namespace vantrel
