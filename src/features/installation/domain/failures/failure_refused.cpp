/*
 * Builds the refusal failure with a printable text, and gives its reason and relation the names
 * that reports use.
 */
#include "features/installation/domain/failures/failure_refused.h"

namespace vantrel {

// An empty text is stored as ".", which stands for the working folder. In any other text each NUL
// becomes a backslash and a zero, so the text prints whole. The replacement works on a copy, so
// the caller's string stays as it was.
FailureRefused::FailureRefused(RefusalReason reason, const QString& text, QString detail,
                               RefusalRelation relation)
    : m_reason(reason),
      m_text(text.isEmpty() ? QStringLiteral(".")
                            : QString(text).replace(QChar(0), QStringLiteral("\\0"))),
      m_detail(std::move(detail)),
      m_relation(relation) {}

QString FailureRefused::toString() const {
    return QStringLiteral("FailureRefused");
}

QString FailureRefused::reasonName(RefusalReason reason) {
    switch (reason) {
        case RefusalReason::workingFolder:
            return QStringLiteral("workingFolder");
        case RefusalReason::catalogue:
            return QStringLiteral("catalogue");
        case RefusalReason::settings:
            return QStringLiteral("settings");
        case RefusalReason::nulCharacter:
            return QStringLiteral("nulCharacter");
        case RefusalReason::notRegularFile:
            return QStringLiteral("notRegularFile");
    }
    // Reached only for a value outside the enumeration, which gets an empty name.
    return QString();
}

QString FailureRefused::relationName(RefusalRelation relation) {
    switch (relation) {
        case RefusalRelation::is:
            return QStringLiteral("is");
        case RefusalRelation::holds:
            return QStringLiteral("holds");
        case RefusalRelation::inside:
            return QStringLiteral("inside");
    }
    // As above, an out-of-range relation gets an empty name.
    return QString();
}

}  // namespace vantrel
