#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vantrel {

/// What makes a file or folder the one it is, however it is named: its volume and its number
/// there (device and inode on POSIX, volume serial number and file index on Windows). Two hard
/// links to one file, or a folder reached through a link or a mount, have one identity.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t number = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

/// The identity of what is at `path`: with `followLinks`, of what a link (or junction) at its
/// end leads to; otherwise of that link itself. Nothing when nothing is there or the system
/// does not say. `isLink`, when given, is told whether the entry asked about is a link (or
/// another reparse point on Windows); it can only be one when links are not followed.
[[nodiscard]] std::optional<FileIdentity> fileIdentityOf(const std::filesystem::path& path,
                                                         bool followLinks, bool* isLink = nullptr);

}  // namespace vantrel
