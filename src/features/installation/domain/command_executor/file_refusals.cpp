/*
 * Turns the executors' file checks into FailureRefused values. Matches from the own-file guard are
 * translated into refusal reasons and relations, and entry types that are not copied become a
 * notRegularFile refusal. Each check answers null when nothing is refused. FileRefusalError
 * carries one such refusal out of a step, with the refusal text after "Refused: " as its message.
 */
#include "features/installation/domain/command_executor/file_refusals.h"

#include <QDir>
#include <system_error>

#include "features/installation/domain/command_executor/file_system_paths.h"

namespace vantrel {

namespace fs = std::filesystem;

FileRefusalError::FileRefusalError(std::shared_ptr<const FailureRefused> failure)
    : InstallationError(QStringLiteral("Refused: %1").arg(failure->text())),
      m_failure(std::move(failure)) {}

namespace file_refusals {

namespace {

using file_system_paths::systemPath;

RefusalReason refusalReasonOf(OwnFileRole role) {
    switch (role) {
        case OwnFileRole::workingFolder:
            return RefusalReason::workingFolder;
        case OwnFileRole::catalogue:
            return RefusalReason::catalogue;
        case OwnFileRole::settings:
            return RefusalReason::settings;
    }
    // Reached only for a value outside the enumerators, which falls back to the working-folder
    // reason.
    return RefusalReason::workingFolder;
}

RefusalRelation refusalRelationOf(OwnFileRelation relation) {
    switch (relation) {
        case OwnFileRelation::is:
            return RefusalRelation::is;
        case OwnFileRelation::holds:
            return RefusalRelation::holds;
        case OwnFileRelation::inside:
            return RefusalRelation::inside;
    }
    return RefusalRelation::is;
}

QString refusedFileTypeName(fs::file_type type) {
    switch (type) {
        case fs::file_type::fifo:
            return QStringLiteral("fifo");
        case fs::file_type::socket:
            return QStringLiteral("socket");
        case fs::file_type::block:
            return QStringLiteral("blockDevice");
        case fs::file_type::character:
            return QStringLiteral("characterDevice");
        // Anything else, such as a symlink, an unknown type or a regular file, is named "other";
        // only the four special kinds get a name of their own.
        default:
            return QStringLiteral("other");
    }
}

}  // namespace

std::shared_ptr<const FailureRefused> ownFile(const OwnFileMatch& match, const QString& text) {
    return std::make_shared<FailureRefused>(refusalReasonOf(match.file.role), text,
                                            QDir::toNativeSeparators(match.file.path),
                                            refusalRelationOf(match.relation));
}

// The guard judges the system path, so an empty path is judged as the working folder, while the
// refusal shows the path as the caller wrote it.
std::shared_ptr<const FailureRefused> forWriting(const QString& path) {
    const auto match = OwnFileGuard::current().writing(systemPath(path));
    return match ? ownFile(*match, path) : nullptr;
}

std::shared_ptr<const FailureRefused> forRemoving(const QString& path) {
    const auto match = OwnFileGuard::current().removing(systemPath(path));
    return match ? ownFile(*match, path) : nullptr;
}

// status follows links, so a link to a FIFO is refused as a FIFO. A status error or a missing
// entry gives null rather than a refusal.
std::shared_ptr<const FailureRefused> forType(const QString& path) {
    std::error_code error;
    const fs::file_type type = fs::status(systemPath(path), error).type();
    if (error || type == fs::file_type::not_found || isCopyable(type)) return nullptr;
    return notRegularFile(path, type);
}

bool isCopyable(fs::file_type type) {
    return type == fs::file_type::regular || type == fs::file_type::directory;
}

std::shared_ptr<const FailureRefused> notRegularFile(const QString& text, fs::file_type type) {
    return std::make_shared<FailureRefused>(RefusalReason::notRegularFile, text,
                                            refusedFileTypeName(type));
}

}  // namespace file_refusals

}  // namespace vantrel
