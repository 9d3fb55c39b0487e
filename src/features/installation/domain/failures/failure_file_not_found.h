#pragma once

#include "features/installation/domain/failures/install_failure.h"

namespace vantrel {

/// The source of a copy or move, the target of a delete, or the executable of an exec does not
/// exist.
class FailureFileNotFound final : public InstallFailure {
public:
    explicit FailureFileNotFound(QString path) : m_path(std::move(path)) {}

    [[nodiscard]] QString toString() const override;

    /// The path that does not exist (as the command names it; empty when the command names
    /// none).
    [[nodiscard]] const QString& path() const { return m_path; }

private:
    QString m_path;
};

}  // namespace vantrel
