#pragma once

#include <QString>
#include <optional>

namespace vantrel {

/// Makes a path that lies under the working directory relative to it.
class NormalizePathUsecase {
public:
    /// rootDirectoryPath is the working directory followed by one separator.
    explicit NormalizePathUsecase(QString rootDirectoryPath)
        : m_rootDirectoryPath(std::move(rootDirectoryPath)) {}

    /// path without the root when it starts with it (exact, case-sensitive); otherwise path as
    /// it is. The root itself gives the empty text.
    [[nodiscard]] QString call(const QString& path) const;
    /// Nothing in, nothing out; otherwise as call(const QString&).
    [[nodiscard]] std::optional<QString> call(const std::optional<QString>& path) const;

    [[nodiscard]] const QString& rootDirectoryPath() const { return m_rootDirectoryPath; }

private:
    QString m_rootDirectoryPath;
};

}  // namespace vantrel
