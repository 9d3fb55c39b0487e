#include "core/domain/usecases/normalize_path_usecase.h"

namespace vantrel {

QString NormalizePathUsecase::call(const QString& path) const {
    // Only a leading root is removed: a path that merely contains the root further on (another
    // drive, a mount point) names something else and must stay whole.
    if (!m_rootDirectoryPath.isEmpty() && path.startsWith(m_rootDirectoryPath, Qt::CaseSensitive)) {
        return path.mid(m_rootDirectoryPath.size());
    }
    return path;
}

std::optional<QString> NormalizePathUsecase::call(const std::optional<QString>& path) const {
    if (!path) return std::nullopt;
    return call(*path);
}

}  // namespace vantrel
