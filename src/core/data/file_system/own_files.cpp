#include "core/data/file_system/own_files.h"

#include <QFile>
#include <QLatin1String>
#include <system_error>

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

}  // namespace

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
    const auto own = FileLocation::of(path, false);
    if (!own) return std::nullopt;
    std::optional<FileLocation> followed;
    if (own->isLink()) followed = FileLocation::of(path, true);
    return writing(*own, followed);
}

std::optional<OwnFileMatch> OwnFileGuard::removing(const fs::path& path) const {
    const auto entry = FileLocation::of(path, false);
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
