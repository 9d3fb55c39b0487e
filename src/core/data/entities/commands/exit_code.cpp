#include "core/data/entities/commands/exit_code.h"

namespace vantrel::exit_codes {

std::optional<ExitCode> parse(QStringView text) {
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.front() == u'-';
    if (!text.isEmpty() && (negative || text.front() == u'+')) i = 1;
    if (i == text.size()) return std::nullopt;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        // Past the largest magnitude either sign allows: out of range whatever follows.
        if (magnitude > kHighest) return std::nullopt;
    }
    return fromInteger(negative ? -magnitude : magnitude);
}

QString toText(ExitCode code) {
    return QString::number(code);
}

QString rangeText() {
    return QStringLiteral("a whole number from %1 to %2").arg(kLowest).arg(kHighest);
}

}  // namespace vantrel::exit_codes
