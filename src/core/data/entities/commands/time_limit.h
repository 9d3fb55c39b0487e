#pragma once

#include <QString>
#include <QStringView>
#include <chrono>
#include <optional>

namespace vantrel::time_limits {

/// The shortest and longest time limits an execute command may carry.
inline constexpr std::chrono::seconds kShortest{1};
inline constexpr std::chrono::seconds kLongest{24 * 60 * 60};

/// A time limit as written: whole seconds ("90"), minutes and seconds ("1:30") or hours,
/// minutes and seconds ("1:30:00"), or amounts with units in the order h, m, s ("1h30m",
/// "1m30s", "45s"; units in either case). White space around the text is allowed. Nothing,
/// with the reason in `why`, for the empty text, any other form, a negative or zero limit, or
/// one longer than kLongest.
[[nodiscard]] std::optional<std::chrono::seconds> parse(QStringView text, QString* why = nullptr);

/// Whether `seconds` is a limit a command may carry (kShortest to kLongest).
[[nodiscard]] constexpr bool isValid(std::chrono::seconds seconds) {
    return seconds >= kShortest && seconds <= kLongest;
}

/// The limit for people, in English: "45 s", "1 min 30 s", "2 h 5 min".
[[nodiscard]] QString toText(std::chrono::seconds limit);

/// The limit as the form shows it, minutes and seconds: "1:30", "0:45", "150:00".
[[nodiscard]] QString toMinutesAndSeconds(std::chrono::seconds limit);

/// The accepted range in words, for error messages.
[[nodiscard]] QString rangeText();

}  // namespace vantrel::time_limits
