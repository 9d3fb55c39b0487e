#include <QDir>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/data/file_system/own_files.h"
#include "features/installation/domain/command_executor/file_copy.h"
#include "features/installation/domain/command_executor/file_operations.h"
#include "features/installation/domain/command_executor/file_refusals.h"
#include "features/installation/domain/command_executor/file_system_paths.h"

// The tree copy: the whole source is listed and every target judged before anything is written.

namespace vantrel {

namespace fs = std::filesystem;

namespace {

using file_system_paths::fail;
using file_system_paths::fromStdPath;
using file_system_paths::systemPath;

struct TreePathHash {
    std::size_t operator()(const fs::path& p) const { return fs::hash_value(p); }
};

/// `relative` below the folder the user wrote as `root`, as the user reads it.
QString shownBelow(const QString& root, const fs::path& relative) {
    return QDir::toNativeSeparators(FileOperations::childPath(root, fromStdPath(relative)));
}

/// What the tree copy lists and where it writes.
struct TreeCopyPlan {
    QString source;       ///< as the user wrote it
    QString destination;  ///< as the user wrote it
    fs::path sourceRoot;
    fs::path destinationRoot;
    /// Every regular file below the source, relative to it, in listing order.
    std::vector<fs::path> files;
};

/// Collects the paths, relative to the listed root, of every regular file below `directory`.
/// `ancestors` holds the resolved paths of the folders being listed, outermost first, so that
/// a link back into one of them is recognised as a loop. Anything that is neither a file nor a
/// folder, itself or through a link, is refused; a broken link names nothing to copy.
void listTreeFiles(TreeCopyPlan& plan, const fs::path& directory, const fs::path& relative,
                   std::vector<fs::path>& ancestors) {
    std::error_code error;
    fs::directory_iterator it(directory, error);
    if (error) fail(FileOperation::read, directory, error);
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) fail(FileOperation::read, directory, error);
        const fs::directory_entry& entry = *it;
        const fs::path name = entry.path().filename();
        fs::file_type type = entry.symlink_status(error).type();
        if (error) fail(FileOperation::read, entry.path(), error);
        bool link = false;
        if (type != fs::file_type::regular && type != fs::file_type::directory) {
            // A link or a junction is followed; a broken one names nothing to copy.
            const fs::file_type target = entry.status(error).type();
            if (error || target == fs::file_type::not_found) continue;
            link = type == fs::file_type::symlink || target != type;
            type = target;
        }
        if (type == fs::file_type::regular) {
            plan.files.push_back(relative / name);
        } else if (type == fs::file_type::directory) {
            fs::path resolved = link ? fs::canonical(entry.path(), error) : ancestors.back() / name;
            if (error) fail(FileOperation::read, entry.path(), error);
            if (link &&
                std::find(ancestors.begin(), ancestors.end(), resolved) != ancestors.end()) {
                continue;
            }
            ancestors.push_back(std::move(resolved));
            listTreeFiles(plan, entry.path(), relative / name, ancestors);
            ancestors.pop_back();
        } else {
            throw FileRefusalError(
                file_refusals::notRegularFile(shownBelow(plan.source, relative / name), type));
        }
    }
}

/// Judges every folder the copy creates and every file it writes against Vantrel's own files.
/// Each folder is located once, so that a file costs at most one look at the disk.
class TreeTargetCheck {
public:
    explicit TreeTargetCheck(const TreeCopyPlan& plan) : m_plan(plan) {}

    /// Throws FileRefusalError for the first target that would land on one of the files.
    void checkAll() {
        const auto& root = folderAt(fs::path());
        if (!root) return;  // the system will say why when the folder is made
        for (const fs::path& relative : m_plan.files) {
            const auto& folder = folderAt(relative.parent_path());
            if (!folder) continue;
            const auto own = folder->child(relative.filename(), false);
            if (!own) continue;
            std::optional<FileLocation> followed;
            if (own->isLink()) followed = folder->child(relative.filename(), true);
            if (const auto match = m_guard.writing(*own, followed)) refuse(*match, relative);
        }
    }

private:
    /// Where the folder `relative` below the destination leads, links followed; a folder that
    /// the copy will create is judged as a write.
    const std::optional<FileLocation>& folderAt(const fs::path& relative) {
        const auto known = m_folders.find(relative);
        if (known != m_folders.end()) return known->second;
        std::optional<FileLocation> location;
        if (relative.empty()) {
            location = FileLocation::of(m_plan.destinationRoot, true);
            const auto own = FileLocation::of(m_plan.destinationRoot, false);
            if (location && own && !location->exists()) {
                if (const auto match = m_guard.writing(*own, location)) refuse(*match, relative);
            }
        } else {
            const auto& parent = folderAt(relative.parent_path());
            if (parent) location = parent->child(relative.filename(), true);
            if (location && !location->exists()) {
                if (const auto match = m_guard.writing(*location)) refuse(*match, relative);
            }
        }
        return m_folders.emplace(relative, std::move(location)).first->second;
    }

    [[noreturn]] void refuse(const OwnFileMatch& match, const fs::path& relative) const {
        const QString shown =
            relative.empty() ? m_plan.destination : shownBelow(m_plan.destination, relative);
        throw FileRefusalError(file_refusals::ownFile(match, shown));
    }

    const TreeCopyPlan& m_plan;
    OwnFileGuard m_guard;
    std::unordered_map<fs::path, std::optional<FileLocation>, TreePathHash> m_folders;
};

}  // namespace

void FileOperations::copyDirectoryRecursively(const QString& source, const QString& destination) {
    TreeCopyPlan plan{source, destination, systemPath(source), systemPath(destination), {}};
    std::error_code error;
    std::vector<fs::path> ancestors{fs::canonical(plan.sourceRoot, error)};
    if (error) fail(FileOperation::read, plan.sourceRoot, error);
    listTreeFiles(plan, plan.sourceRoot, fs::path(), ancestors);
    TreeTargetCheck(plan).checkAll();

    const fs::path& destinationRoot = plan.destinationRoot;
    fs::create_directories(destinationRoot, error);
    if (error || !fs::is_directory(destinationRoot)) {
        fail(FileOperation::createFolder, destinationRoot,
             error ? error : std::make_error_code(std::errc::not_a_directory));
    }
    std::unordered_set<fs::path, TreePathHash> createdFolders;
    for (const fs::path& relative : plan.files) {
        const fs::path target = destinationRoot / relative;
        fs::path folder = target.parent_path();
        if (!folder.empty() && !createdFolders.contains(folder)) {
            fs::create_directories(folder, error);
            if (error) fail(FileOperation::createFolder, folder, error);
            createdFolders.insert(std::move(folder));
        }
        file_copy::copyRegularFile(plan.sourceRoot / relative, target);
    }
}

}  // namespace vantrel
