#pragma once

#include <QString>

#include "features/installation/domain/failures/install_failure.h"

namespace vantrel {

/// The file-system step that the system refused.
enum class FileOperation {
    read,          ///< reading or listing a source
    write,         ///< writing a destination
    remove,        ///< deleting
    createFolder,  ///< creating a folder
    start,         ///< starting a program (not executable, argument list too long, ...)
};

/// A file-system step of a command that the system refused: access denied, a folder where a
/// file was meant (or the reverse), a missing folder, a full disk, a program that cannot be
/// started, ... The reason is the system's own text.
class FailureFileOperation final : public InstallFailure {
public:
    FailureFileOperation(FileOperation operation, QString path, QString reason)
        : m_operation(operation), m_path(std::move(path)), m_reason(std::move(reason)) {}

    [[nodiscard]] QString toString() const override;

    [[nodiscard]] FileOperation operation() const { return m_operation; }
    /// The path the step acted on.
    [[nodiscard]] const QString& path() const { return m_path; }
    /// Why the system refused ("Permission denied").
    [[nodiscard]] const QString& reason() const { return m_reason; }

    /// The operation's name in reports: "read", "write", "delete", "createFolder", "start".
    [[nodiscard]] static QString operationName(FileOperation operation);

private:
    FileOperation m_operation;
    QString m_path;
    QString m_reason;
};

}  // namespace vantrel
