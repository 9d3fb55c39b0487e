#include <QtGlobal>

#ifndef Q_OS_UNIX

#include "features/installation/domain/command_executor/file_copy.h"
#include "features/installation/domain/command_executor/file_system_paths.h"

namespace vantrel::file_copy {

namespace fs = std::filesystem;
using file_system_paths::fail;
using file_system_paths::temporaryBeside;

void copyRegularFile(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    // Copying onto the same file would truncate it before reading it.
    if (fs::equivalent(source, destination, error)) return;
    const fs::file_status old = fs::symlink_status(destination, error);
    if (fs::is_directory(old)) fail(FileOperation::write, destination, std::errc::is_a_directory);
    if (!fs::exists(old)) {
        // Nothing there: copy in place, and remove the partial file if the copy fails.
        if (fs::copy_file(source, destination, fs::copy_options::none, error)) return;
        if (error != std::errc::file_exists) {
            std::error_code ignored;
            if (!fs::exists(fs::symlink_status(destination, ignored))) {
                fail(FileOperation::write, destination, error);
            }
            fs::remove(destination, ignored);
            fail(FileOperation::write, destination, error);
        }
    }
    // Something there: copy beside it and rename over it (MoveFileEx replacing the target),
    // so that it is replaced whole or not at all.
    const fs::path temporary = temporaryBeside(destination);
    std::error_code ignored;
    if (!fs::copy_file(source, temporary, fs::copy_options::none, error)) {
        fs::remove(temporary, ignored);
        fail(FileOperation::write, destination, error);
    }
    fs::rename(temporary, destination, error);
    if (error) {
        fs::remove(temporary, ignored);
        fail(FileOperation::write, destination, error);
    }
}

}  // namespace vantrel::file_copy

#endif
