/*
 * Maps each known management failure kind to a translation key and translates it with the
 * failure's own message arguments. saveFailed translates a fixed key with the reason as its only
 * argument.
 */
#include "features/management/presentation/failure_converter/failure_converter.h"

namespace vantrel {

namespace {
// Types are tested by dynamic_cast in this order, so a failure deriving from more than one listed
// type gets the first key that matches; any kind not listed gives nothing.
std::optional<QString> keyOf(const ManagementFailure& failure) {
    if (dynamic_cast<const FileNotFoundManagementFailure*>(&failure)) {
        return QStringLiteral("managementFailureFileNotFound");
    }
    if (dynamic_cast<const InvalidFieldFailure*>(&failure)) return QStringLiteral("invalidField");
    if (dynamic_cast<const EmptyFieldFailure*>(&failure))
        return QStringLiteral("emptyFieldFailure");
    if (dynamic_cast<const EntityAlreadyExistFailure*>(&failure)) {
        return QStringLiteral("entityAlreadyExists");
    }
    return std::nullopt;
}
}  // namespace

std::optional<QString> FailureConverter::convert(
    const std::shared_ptr<const ManagementFailure>& failure) const {
    // A null failure and an unlisted kind both give nullopt, so callers show no message for
    // either.
    if (!failure) return std::nullopt;
    const auto key = keyOf(*failure);
    if (!key) return std::nullopt;
    return m_translator->tr(*key, failure->messageArguments());
}

QString FailureConverter::saveFailed(const QString& reason) const {
    return m_translator->tr(QStringLiteral("failureMessages.saveFailed"), {reason});
}

}  // namespace vantrel
