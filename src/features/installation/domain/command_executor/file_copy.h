#pragma once

#include <filesystem>

/// The copy of one regular file, one implementation per platform: file_copy_posix.cpp on
/// Linux and other POSIX systems, file_copy_portable.cpp elsewhere (Windows).
namespace vantrel::file_copy {

/// Copies source onto destination. Nothing there: the file is written in place, and removed
/// again if the copy fails. A file or link there: the copy is written beside it and renamed
/// over it, so that it is replaced whole or not at all. Copying a file onto itself does
/// nothing. Throws FileOperationError.
void copyRegularFile(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace vantrel::file_copy
