#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "core/localization/translator.h"
#include "features/management/failures/failures.h"

namespace vantrel {

/// Turns a management failure into its translated message.
class FailureConverter {
public:
    explicit FailureConverter(std::shared_ptr<Translator> translator)
        : m_translator(std::move(translator)) {}

    /// The message of failure with its arguments filled in; nothing for nothing or for a failure
    /// kind without a message.
    [[nodiscard]] std::optional<QString> convert(
        const std::shared_ptr<const ManagementFailure>& failure) const;
    /// The translated sentence saying that a save failed for reason (an error's own text).
    [[nodiscard]] QString saveFailed(const QString& reason) const;

private:
    std::shared_ptr<Translator> m_translator;
};

}  // namespace vantrel
