#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace vantrel {

/// A process exit code. Windows returns 32-bit codes, which tools write signed (-1073741819)
/// or unsigned (3221225477, 0xC0000005): both are the same code. An exit code is kept,
/// compared and shown as its unsigned value. POSIX systems return 0 to 255.
using ExitCode = quint32;

namespace exit_codes {

/// The lowest and highest values that are written as exit codes: every 32-bit value, signed
/// or unsigned.
inline constexpr qint64 kLowest = -2147483648LL;
inline constexpr qint64 kHighest = 4294967295LL;

/// An integer from kLowest to kHighest as the exit code with the same 32 bits; nothing
/// outside that range.
[[nodiscard]] constexpr std::optional<ExitCode> fromInteger(qint64 value) {
    if (value < kLowest || value > kHighest) return std::nullopt;
    return static_cast<ExitCode>(static_cast<quint64>(value) & 0xFFFFFFFFULL);
}

/// An exit code as written: an optional sign followed by decimal digits (leading zeros are
/// allowed: "007" is 7) whose value is from kLowest to kHighest. Nothing for any other text,
/// the empty text included.
[[nodiscard]] std::optional<ExitCode> parse(QStringView text);

/// The text an exit code is shown with: its unsigned decimal value.
[[nodiscard]] QString toText(ExitCode code);

/// Whether a successful program's exit code says that the installation is done but the
/// machine must restart to finish it: 3010 (ERROR_SUCCESS_REBOOT_REQUIRED) and 1641
/// (ERROR_SUCCESS_REBOOT_INITIATED), which Windows installers return.
[[nodiscard]] constexpr bool meansRestartNeeded(ExitCode code) {
    return code == 3010u || code == 1641u;
}

/// The range of written exit codes in words, for error messages.
[[nodiscard]] QString rangeText();

/// A list of exit codes written separated by commas ("3010,1641"; white space around a code
/// is allowed). The empty or blank text is the empty list. Nothing, with the reason in `why`,
/// when an item is empty or not an exit code, or when a code is listed twice (-1 and
/// 4294967295 are the same code).
[[nodiscard]] std::optional<QList<ExitCode>> parseList(QStringView text, QString* why = nullptr);

/// The codes as parseList reads them back, separated by `separator` (a comma by default).
[[nodiscard]] QString listText(const QList<ExitCode>& codes,
                               const QString& separator = QStringLiteral(","));

}  // namespace exit_codes

}  // namespace vantrel
