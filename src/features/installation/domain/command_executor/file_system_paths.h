#pragma once

#include <QString>
#include <filesystem>
#include <system_error>

#include "features/installation/domain/command_executor/file_operations.h"

/// Paths as the file operations hand them to the system, and their errors as the user reads
/// them. Shared by the file operations and the file copy of each platform.
namespace vantrel::file_system_paths {

[[nodiscard]] std::filesystem::path toStdPath(const QString& path);
[[nodiscard]] QString fromStdPath(const std::filesystem::path& path);
/// The path as the system takes it; the empty path is the working folder.
[[nodiscard]] std::filesystem::path systemPath(const QString& path);
/// The system's text of an error.
[[nodiscard]] QString describe(const std::error_code& error);
/// A path as the user reads it, in native separators.
[[nodiscard]] QString shown(const std::filesystem::path& path);
/// Throws FileOperationError for operation on path.
[[noreturn]] void fail(FileOperation operation, const std::filesystem::path& path,
                       const std::error_code& error);
[[noreturn]] void fail(FileOperation operation, const std::filesystem::path& path, std::errc error);
/// A name for a temporary file beside `destination`, unlikely to be taken.
[[nodiscard]] std::filesystem::path temporaryBeside(const std::filesystem::path& destination);

}  // namespace vantrel::file_system_paths
