#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/data/file_system/file_identity.h"

namespace vantrel {

/// Where a path leads on disk, whatever its spelling: the deepest entry along it that exists,
/// by identity, the folders that hold that entry, and the names below it that are not there
/// yet. Spellings of one place ("." and "..", doubled or trailing separators, links on the way,
/// a hard link, letter case on Windows) have equal locations. A location describes the disk at
/// the moment it was made.
class FileLocation {
public:
    /// Where `path` leads; a relative path (the empty path included) starts at the working
    /// folder. `followLast`: whether a link at its end counts as what it leads to, or as the link
    /// itself (what deleting it would act on). Trailing separators and "." are dropped, and a path
    /// ending in ".." is the folder it leads to. Nothing when the system cannot say (a folder on
    /// the way cannot be searched, a loop of links).
    /// `withHolders`: whether the folders that hold an existing place are looked up too; without
    /// them, isInside() can only tell about places that do not exist yet (below a missing
    /// name), which is all a caller needs when no folder it compares with exists.
    [[nodiscard]] static std::optional<FileLocation> of(const std::filesystem::path& path,
                                                        bool followLast, bool withHolders = true);

    /// Where the entry `name` of this folder leads (this location taken with its links
    /// followed), asking the system at most twice when the folder exists and nothing when not.
    [[nodiscard]] std::optional<FileLocation> child(const std::filesystem::path& name,
                                                    bool followLast) const;

    /// Whether something is there now.
    [[nodiscard]] bool exists() const { return m_missing.empty(); }
    /// Whether what is there is a link (or junction) taken as itself, not followed.
    [[nodiscard]] bool isLink() const { return m_isLink; }

    /// Whether this place lies below `outer`, at any depth (not `outer` itself).
    [[nodiscard]] bool isInside(const FileLocation& outer) const;

    friend bool operator==(const FileLocation& a, const FileLocation& b) {
        return a.m_anchor == b.m_anchor && a.m_missing == b.m_missing;
    }

private:
    [[nodiscard]] static std::optional<FileLocation> locate(const std::filesystem::path& path,
                                                            bool followLast, int linksFollowed,
                                                            bool withHolders);
    [[nodiscard]] static std::optional<FileLocation> ofResolved(
        const std::filesystem::path& resolved, bool withHolders);
    /// The same without the folders that hold it and without resolving the path by hand, for
    /// an absolute path without ".." whose missing part lies below no link; nothing otherwise.
    [[nodiscard]] static std::optional<FileLocation> locateDirectly(
        const std::filesystem::path& absolute);

    FileIdentity m_anchor;
    /// The anchor as the system resolved it.
    std::filesystem::path m_anchorPath;
    /// The folders that hold the anchor, innermost first.
    std::vector<FileIdentity> m_holders;
    /// The names below the anchor, outermost first, in the form the system compares them.
    std::vector<QString> m_missing;
    bool m_isLink = false;
};

}  // namespace vantrel
