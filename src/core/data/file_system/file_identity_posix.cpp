/*
 * POSIX version of fileIdentityOf, compiled only when the target is not Windows: it stats the path
 * and uses device and inode as the identity.
 */
#include <QtGlobal>

#ifndef Q_OS_WIN

#include <sys/stat.h>

#include "core/data/file_system/file_identity.h"

namespace vantrel {

std::optional<FileIdentity> fileIdentityOf(const std::filesystem::path& path, bool followLinks,
                                           bool* isLink) {
    struct stat status {};
    const int rc = followLinks ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
    if (rc != 0) return std::nullopt;
    // Only lstat can report a link; after stat this is always false.
    if (isLink) *isLink = S_ISLNK(status.st_mode);
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace vantrel

#endif
