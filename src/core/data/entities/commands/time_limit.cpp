/*
 * Turns written time limits into seconds and back. parse tries plain digits first, then the colon
 * form if the text has a colon, else the unit form. Only after that does it check the total with
 * isValid. The two form readers use digits for every amount, and digits caps each value so the
 * sums stay within qint64.
 */
#include "core/data/entities/commands/time_limit.h"

#include <QList>
#include <QStringList>
#include <algorithm>

namespace vantrel::time_limits {

namespace {

/// A run of decimal digits, or nothing; capped so that no sum of parts can overflow.
std::optional<qint64> digits(QStringView text) {
    if (text.isEmpty()) return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        // The cap applies at each step, so value*10 stays small: "99999999999" reads as
        // 1000000000, still far above kLongest, and isValid refuses it later.
        value = std::min<qint64>(value * 10 + (c.unicode() - u'0'), 1'000'000'000LL);
    }
    return value;
}

/// "1:30" or "1:30:00": every part after the first is two digits below 60.
std::optional<qint64> fromColons(QStringView text) {
    const QList<QStringView> parts = text.split(u':');
    // Four or more parts are refused; an empty part, as in "1:" or "::", fails in digits.
    if (parts.size() > 3) return std::nullopt;
    qint64 total = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::optional<qint64> part = digits(parts[i]);
        if (!part) return std::nullopt;
        if (i > 0 && (parts[i].size() != 2 || *part >= 60)) return std::nullopt;
        // Each earlier part is worth 60 of the next: "1:30:00" gives (1*60+30)*60+0 = 5400
        // seconds.
        total = total * 60 + *part;
    }
    return total;
}

/// "1h30m", "90s", "2m": amounts followed by h, m or s, each unit at most once, in that order.
std::optional<qint64> fromUnits(QStringView text) {
    static constexpr char16_t kUnits[] = {u'h', u'm', u's'};
    static constexpr qint64 kFactors[] = {3600, 60, 1};
    qint64 total = 0;
    int nextUnit = 0;
    qsizetype start = 0;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].toLower().unicode();
        if (c >= u'0' && c <= u'9') continue;
        // The search starts at nextUnit, so units must come in h, m, s order and each only once:
        // in "30s1m" the m is not found after s, and the text is refused.
        int unit = nextUnit;
        while (unit < 3 && kUnits[unit] != c) ++unit;
        if (unit == 3) return std::nullopt;
        // A unit with no digits before it, as in "h" or "1hm", gives an empty slice that digits
        // refuses.
        const std::optional<qint64> amount = digits(text.sliced(start, i - start));
        if (!amount) return std::nullopt;
        total += *amount * kFactors[unit];
        nextUnit = unit + 1;
        start = i + 1;
        any = true;
    }
    // Trailing digits with no unit, as in "1h30", leave start short of the end and are refused.
    if (!any || start != text.size()) return std::nullopt;
    return total;
}

}  // namespace

std::optional<std::chrono::seconds> parse(QStringView text, QString* why) {
    const auto refuse = [why](const QString& reason) -> std::optional<std::chrono::seconds> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const QStringView trimmed = text.trimmed();
    // A minus gets its own reason before any form is tried; zero passes here and isValid refuses
    // it.
    if (trimmed.startsWith(u'-')) return refuse(QStringLiteral("a time limit cannot be negative"));
    std::optional<qint64> seconds = digits(trimmed);
    if (!seconds) seconds = trimmed.contains(u':') ? fromColons(trimmed) : fromUnits(trimmed);
    if (!seconds) {
        return refuse(QStringLiteral("\"%1\" is not a time limit: write seconds (90), minutes "
                                     "and seconds (1:30) or amounts with units (1m30s, 2h)")
                          .arg(text.toString()));
    }
    const std::chrono::seconds limit{*seconds};
    if (!isValid(limit)) {
        return refuse(QStringLiteral("a time limit of \"%1\" is out of range: it is %2")
                          .arg(trimmed.toString(), rangeText()));
    }
    return limit;
}

QString toText(std::chrono::seconds limit) {
    const qint64 total = limit.count();
    const qint64 hours = total / 3600;
    const qint64 minutes = total % 3600 / 60;
    const qint64 seconds = total % 60;
    QStringList parts;
    if (hours > 0) parts << QStringLiteral("%1 h").arg(hours);
    if (minutes > 0) parts << QStringLiteral("%1 min").arg(minutes);
    // Without this, a zero limit would give empty text, so 0 is written "0 s"; 5400 gives "1 h 30
    // min".
    if (seconds > 0 || parts.isEmpty()) parts << QStringLiteral("%1 s").arg(seconds);
    return parts.join(QLatin1Char(' '));
}

QString toMinutesAndSeconds(std::chrono::seconds limit) {
    const qint64 total = limit.count();
    return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString rangeText() {
    return QStringLiteral("from %1 to %2").arg(toText(kShortest), toText(kLongest));
}

}  // namespace vantrel::time_limits
