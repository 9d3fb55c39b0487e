#pragma once

#include <QString>
#include <filesystem>
#include <memory>

#include "core/data/file_system/own_files.h"
#include "features/installation/domain/failures/failure_refused.h"
#include "features/installation/domain/failures/installation_error.h"

namespace vantrel {

/// A file operation refused before anything was written, found by a step that runs away from
/// the executor (a FIFO deep in a folder being copied). The executor turns it into the
/// command's failure.
class FileRefusalError : public InstallationError {
public:
    explicit FileRefusalError(std::shared_ptr<const FailureRefused> failure);

    [[nodiscard]] const std::shared_ptr<const FailureRefused>& failure() const { return m_failure; }

private:
    std::shared_ptr<const FailureRefused> m_failure;
};

/// What the executors refuse to do to files, as the failures they report. Each answers with
/// the refusal, or null when the operation may go on.
namespace file_refusals {

/// The refusal of `text`, a path that touches one of Vantrel's own files.
[[nodiscard]] std::shared_ptr<const FailureRefused> ownFile(const OwnFileMatch& match,
                                                            const QString& text);

/// Writing `path` (a file, or a folder with its missing ancestors) would write one of
/// Vantrel's own files.
[[nodiscard]] std::shared_ptr<const FailureRefused> forWriting(const QString& path);

/// Removing `path` (a file, a link itself, a folder with everything in it) would remove one of
/// Vantrel's own files, the working folder or a folder that holds one of them.
[[nodiscard]] std::shared_ptr<const FailureRefused> forRemoving(const QString& path);

/// What is at `path`, links followed, is neither a regular file nor a folder (a FIFO, a socket,
/// a device). Nothing there is no refusal.
[[nodiscard]] std::shared_ptr<const FailureRefused> forType(const QString& path);

/// Whether an entry of this type may be copied or moved: a regular file or a folder.
[[nodiscard]] bool isCopyable(std::filesystem::file_type type);

/// The refusal of `text`, an entry of a type that is not copied.
[[nodiscard]] std::shared_ptr<const FailureRefused> notRegularFile(const QString& text,
                                                                   std::filesystem::file_type type);

}  // namespace file_refusals

}  // namespace vantrel
