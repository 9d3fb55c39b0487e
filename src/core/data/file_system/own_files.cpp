#include "core/data/file_system/own_files.h"

#include <QFile>
#include <QLatin1String>
#include <algorithm>
#include <chrono>
#include <system_error>

#include "core/data/file_system/file_identity.h"

#include "core/data/data_sources/settings_local_data_source.h"
#include "core/data/database/native_database.h"

namespace vantrel {

namespace fs = std::filesystem;

namespace {

fs::path ownFileStdPath(const QString& path) {
#ifdef Q_OS_WIN
    return fs::path(path.toStdWString());
#else
    return fs::path(QFile::encodeName(path).toStdString());
#endif
}

/// What is at one path now, as far as a guard over it depends on it.
struct SeenEntry {
    std::optional<FileIdentity> entry;   ///< the entry itself (a link, not what it leads to)
    std::optional<FileIdentity> target;  ///< where it leads, when it is a link
    bool operator==(const SeenEntry&) const = default;
};

/// The paths whose entries a guard over `workingFolder` depends on: the working folder, each own
/// file and the folder that holds it, each once.
std::vector<fs::path> pathsOwnFilesDependOn(const fs::path& workingFolder) {
    std::vector<fs::path> paths{workingFolder};
    const auto add = [&paths](fs::path path) {
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(std::move(path));
        }
    };
    for (const OwnFile& file : ownFiles()) {
        const fs::path path = (workingFolder / ownFileStdPath(file.path)).lexically_normal();
        add(path);
        add(path.parent_path());
    }
    return paths;
}

/// What is at each of `paths` now.
std::vector<SeenEntry> entriesAt(const std::vector<fs::path>& paths) {
    std::vector<SeenEntry> seen;
    seen.reserve(paths.size());
    for (const fs::path& path : paths) {
        bool isLink = false;
        SeenEntry entry{fileIdentityOf(path, false, &isLink), std::nullopt};
        if (isLink) entry.target = fileIdentityOf(path, true);
        seen.push_back(entry);
    }
    return seen;
}

/// A folder as a guard depends on it: itself, and when its entries last changed.
struct FolderStamp {
    std::optional<FileIdentity> identity;
    fs::file_time_type changed;
    bool operator==(const FolderStamp&) const = default;
};

/// The folders that hold an own file (the working folder among them).
std::vector<fs::path> foldersHoldingOwnFiles(const fs::path& workingFolder) {
    std::vector<fs::path> folders{workingFolder};
    for (const OwnFile& file : ownFiles()) {
        fs::path folder =
            (workingFolder / ownFileStdPath(file.path)).lexically_normal().parent_path();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(std::move(folder));
        }
    }
    return folders;
}

std::vector<FolderStamp> stampsOf(const std::vector<fs::path>& folders) {
    std::vector<FolderStamp> stamps;
    stamps.reserve(folders.size());
    for (const fs::path& folder : folders) {
        std::error_code error;
        const fs::file_time_type changed = fs::last_write_time(folder, error);
        stamps.push_back(
            {fileIdentityOf(folder, false), error ? fs::file_time_type::min() : changed});
    }
    return stamps;
}

/// How long after a folder's last change its time stamp is trusted to tell a later change:
/// systems stamp changes with a coarse clock, so two changes close together may share one.
constexpr std::chrono::milliseconds kStampSettled{50};

}  // namespace

const OwnFileGuard& OwnFileGuard::current() {
    struct Cached {
        fs::path workingFolder;
        std::vector<fs::path> paths;
        std::vector<fs::path> folders;
        std::vector<SeenEntry> seen;
        std::vector<FolderStamp> stamps;
        fs::file_time_type verifiedAt;
        bool throughLinks = false;
        std::optional<OwnFileGuard> guard;
    };
    thread_local Cached cached;
    std::error_code error;
    fs::path workingFolder = fs::current_path(error);
    if (workingFolder != cached.workingFolder || cached.paths.empty()) {
        cached.paths = pathsOwnFilesDependOn(workingFolder);
        cached.folders = foldersHoldingOwnFiles(workingFolder);
        cached.guard.reset();
    }
    // The usual case: the folders that hold the files have not changed since the guard was
    // last found right, and their stamps are old enough to tell any later change. (An own file
    // that is a link can change where it leads without its folder changing.)
    std::vector<FolderStamp> stamps = stampsOf(cached.folders);
    if (cached.guard && !cached.throughLinks && stamps == cached.stamps) {
        const bool settled = std::all_of(stamps.begin(), stamps.end(), [&](const FolderStamp& s) {
            return s.changed + kStampSettled < cached.verifiedAt;
        });
        if (settled) return *cached.guard;
    }
    const fs::file_time_type now = fs::file_time_type::clock::now();
    std::vector<SeenEntry> seen = entriesAt(cached.paths);
    if (!cached.guard || seen != cached.seen) {
        cached.guard.emplace(workingFolder);
        cached.workingFolder = std::move(workingFolder);
        cached.seen = std::move(seen);
        cached.throughLinks = std::any_of(cached.seen.begin(), cached.seen.end(),
                                          [](const SeenEntry& s) { return s.target.has_value(); });
    }
    cached.stamps = std::move(stamps);
    cached.verifiedAt = now;
    return *cached.guard;
}

const std::vector<OwnFile>& ownFiles() {
    static const QString catalogue = QLatin1String(NativeDatabase::kRelativeFilePath);
    static const std::vector<OwnFile> files = {
        {OwnFileRole::workingFolder, QStringLiteral("."), false},
        {OwnFileRole::catalogue, catalogue},
        {OwnFileRole::catalogue, catalogue + QStringLiteral("-journal")},
        {OwnFileRole::catalogue, catalogue + QStringLiteral("-wal")},
        {OwnFileRole::catalogue, catalogue + QStringLiteral("-shm")},
        {OwnFileRole::settings, QLatin1String(SettingsLocalDataSource::kFileName)},
    };
    return files;
}

OwnFileGuard::OwnFileGuard()
    : OwnFileGuard([] {
          std::error_code error;
          return fs::current_path(error);
      }()) {}

OwnFileGuard::OwnFileGuard(const fs::path& workingFolder) {
    for (const OwnFile& file : ownFiles()) {
        Placed placed{file, {}};
        const fs::path path = (workingFolder / ownFileStdPath(file.path)).lexically_normal();
        if (auto own = FileLocation::of(path, false)) {
            if (own->isLink()) {
                if (auto followed = FileLocation::of(path, true)) {
                    placed.locations.push_back(std::move(*followed));
                }
            }
            placed.locations.push_back(std::move(*own));
        }
        // Only a folder can hold what is written: below an own file that is not one, nothing
        // that exists can lie, and the folders that hold a target need not be looked up.
        std::error_code error;
        if (file.contentsAreOwn && fs::is_directory(path, error)) m_ownFolderExists = true;
        m_placed.push_back(std::move(placed));
    }
}

std::optional<OwnFileMatch> OwnFileGuard::writingAt(const FileLocation& target) const {
    for (const Placed& placed : m_placed) {
        for (const FileLocation& location : placed.locations) {
            if (target == location) return OwnFileMatch{placed.file, OwnFileRelation::is};
            if (placed.file.contentsAreOwn && target.isInside(location)) {
                return OwnFileMatch{placed.file, OwnFileRelation::inside};
            }
        }
    }
    return std::nullopt;
}

std::optional<OwnFileMatch> OwnFileGuard::writing(
    const FileLocation& own, const std::optional<FileLocation>& followed) const {
    if (auto match = writingAt(own)) return match;
    if (followed) return writingAt(*followed);
    return std::nullopt;
}

std::optional<OwnFileMatch> OwnFileGuard::writing(const fs::path& path) const {
    // What cannot be located cannot be written either: the system will say why.
    const auto own = FileLocation::of(path, false, m_ownFolderExists);
    if (!own) return std::nullopt;
    std::optional<FileLocation> followed;
    if (own->isLink()) followed = FileLocation::of(path, true, m_ownFolderExists);
    return writing(*own, followed);
}

std::optional<OwnFileMatch> OwnFileGuard::removing(const fs::path& path) const {
    const auto entry = FileLocation::of(path, false, m_ownFolderExists);
    if (!entry) {
        // What cannot be resolved cannot be told apart from the working folder.
        return OwnFileMatch{{OwnFileRole::workingFolder, QStringLiteral("."), false},
                            OwnFileRelation::is};
    }
    for (const Placed& placed : m_placed) {
        for (const FileLocation& location : placed.locations) {
            if (*entry == location) return OwnFileMatch{placed.file, OwnFileRelation::is};
            if (location.isInside(*entry)) return OwnFileMatch{placed.file, OwnFileRelation::holds};
            if (placed.file.contentsAreOwn && entry->isInside(location)) {
                return OwnFileMatch{placed.file, OwnFileRelation::inside};
            }
        }
    }
    return std::nullopt;
}

}  // namespace vantrel
