#include "features/installation/domain/failures/failure_refused.h"

namespace vantrel {

FailureRefused::FailureRefused(RefusalReason reason, const QString& text)
    : m_reason(reason),
      m_text(text.isEmpty() ? QStringLiteral(".")
                            : QString(text).replace(QChar(0), QStringLiteral("\\0"))) {}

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
    }
    return QString();
}

}  // namespace vantrel
