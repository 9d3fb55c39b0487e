/*
 * Reads and writes exit codes as text. parse checks one signed or unsigned decimal and passes its
 * value to fromInteger. parseList builds on parse for comma lists. toText and listText write
 * unsigned decimals that parse and parseList read back.
 */
#include "core/data/entities/commands/exit_code.h"

#include <QStringList>

namespace vantrel::exit_codes {

std::optional<ExitCode> parse(QStringView text) {
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.front() == u'-';
    if (!text.isEmpty() && (negative || text.front() == u'+')) i = 1;
    // Text with no digits, such as "-" or "", is refused here.
    if (i == text.size()) return std::nullopt;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        // Past the largest magnitude either sign allows: out of range whatever follows.
        if (magnitude > kHighest) return std::nullopt;
    }
    // The sign is applied only after all digits are read. For "-1" the magnitude is 1, then -1,
    // which fromInteger turns into 4294967295; "-4294967295" passes the digit loop but fromInteger
    // refuses it.
    return fromInteger(negative ? -magnitude : magnitude);
}

QString toText(ExitCode code) {
    return QString::number(code);
}

QString rangeText() {
    return QStringLiteral("a whole number from %1 to %2").arg(kLowest).arg(kHighest);
}

std::optional<QList<ExitCode>> parseList(QStringView text, QString* why) {
    const auto refuse = [why](const QString& reason) -> std::optional<QList<ExitCode>> {
        if (why) *why = reason;
        return std::nullopt;
    };
    QList<ExitCode> codes;
    // Blank text is the empty list, not an error; a text of only commas, such as ",,", instead
    // reaches the empty-item check.
    if (text.trimmed().isEmpty()) return codes;
    for (QStringView item : text.split(u',')) {
        item = item.trimmed();
        if (item.isEmpty()) return refuse(QStringLiteral("an empty item in the list of codes"));
        const std::optional<ExitCode> code = parse(item);
        if (!code) {
            return refuse(QStringLiteral("\"%1\" is not an exit code (%2)")
                              .arg(item.toString(), rangeText()));
        }
        // contains is a linear scan, so checking n codes costs about n squared comparisons.
        if (codes.contains(*code)) {
            return refuse(QStringLiteral("the code %1 is listed twice").arg(toText(*code)));
        }
        codes << *code;
    }
    return codes;
}

QString listText(const QList<ExitCode>& codes, const QString& separator) {
    QStringList texts;
    texts.reserve(codes.size());
    for (const ExitCode code : codes) texts << toText(code);
    return texts.join(separator);
}

}  // namespace vantrel::exit_codes
