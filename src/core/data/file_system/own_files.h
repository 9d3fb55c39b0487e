#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/data/file_system/file_location.h"

namespace vantrel {

/// What one of Vantrel's own files is to it.
enum class OwnFileRole {
    workingFolder,  ///< the folder that relative paths start from
    catalogue,      ///< the catalogue database, and SQLite's files beside it
    settings,       ///< the settings file
};

/// One file or folder that Vantrel keeps, as the working folder names it. No command may write
/// it, delete it or a folder that holds it, or move it away.
struct OwnFile {
    OwnFileRole role;
    /// Relative to the working folder, with "/" separators; "." is the working folder itself.
    QString path;
    /// Whether what lies below it is Vantrel's as well. The working folder's contents are the
    /// user's; a file's "contents" are paths that would turn it into a folder.
    bool contentsAreOwn = true;
};

/// Every file that Vantrel keeps, one line each.
[[nodiscard]] const std::vector<OwnFile>& ownFiles();

/// How a path stands to one of Vantrel's own files.
enum class OwnFileRelation {
    is,      ///< it is the file (through any spelling, link or hard link)
    holds,   ///< it is a folder that holds the file
    inside,  ///< it lies below a file or folder whose contents are Vantrel's
};

/// A path that touches one of Vantrel's own files, and how.
struct OwnFileMatch {
    OwnFile file;
    OwnFileRelation relation;
};

/// Vantrel's own files as one working folder places them, found on disk when the guard is made:
/// tells whether writing or removing a path would touch one of them, however the path is spelled
/// (links, hard links, "." and "..", doubled separators, letter case on Windows). A file that does
/// not exist yet (a journal) is known by its folder and its name.
class OwnFileGuard {
public:
    /// Over the process's current working folder.
    OwnFileGuard();
    explicit OwnFileGuard(const std::filesystem::path& workingFolder);

    /// The guard over the current working folder, kept for this thread and made again only when
    /// the working folder, one of the files or a folder that holds one is no longer what it
    /// was: a run of many commands looks them up once instead of once per command.
    [[nodiscard]] static const OwnFileGuard& current();

    /// Creating or replacing `path` as a file, or as a folder with its missing ancestors: refused
    /// when it is one of the files, or lies below one whose contents are Vantrel's. A link at
    /// its end is judged both as itself and as what it leads to.
    [[nodiscard]] std::optional<OwnFileMatch> writing(const std::filesystem::path& path) const;
    /// The same for a place already located; `followed` is where a link there leads, when it is
    /// one.
    [[nodiscard]] std::optional<OwnFileMatch> writing(
        const FileLocation& own, const std::optional<FileLocation>& followed = {}) const;

    /// Removing `path`: a link is removed itself, a folder with everything in it. Refused when it
    /// is one of the files, holds one, or lies below one whose contents are Vantrel's; also when
    /// the path cannot be resolved, since it might be any of them.
    [[nodiscard]] std::optional<OwnFileMatch> removing(const std::filesystem::path& path) const;

private:
    struct Placed {
        OwnFile file;
        /// Where the working folder names it, and where that leads if it is a link.
        std::vector<FileLocation> locations;
    };

    [[nodiscard]] std::optional<OwnFileMatch> writingAt(const FileLocation& target) const;

    std::vector<Placed> m_placed;
    /// Whether one of the files whose contents are Vantrel's is a folder now.
    bool m_ownFolderExists = false;
};

}  // namespace vantrel
