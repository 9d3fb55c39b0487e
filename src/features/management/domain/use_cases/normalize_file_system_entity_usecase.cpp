#include "features/management/domain/use_cases/normalize_file_system_entity_usecase.h"

#include <QFileInfo>

namespace vantrel {

namespace {
thread_local FileClassificationScope* currentScope = nullptr;
}  // namespace

FileClassificationScope::FileClassificationScope() : m_outer(currentScope) {
    currentScope = this;
}

FileClassificationScope::~FileClassificationScope() {
    currentScope = m_outer;
}

FileSystemEntity NormalizeFileSystemEntityUsecase::call(const QString& path) const {
    if (path.isEmpty()) return FileSystemEntity::directory(path);
    bool isFile = false;
    if (currentScope) {
        const auto known = currentScope->m_isFile.constFind(path);
        if (known != currentScope->m_isFile.cend()) {
            isFile = *known;
        } else {
            isFile = QFileInfo(path).isFile();
            currentScope->m_isFile.insert(path, isFile);
        }
    } else {
        isFile = QFileInfo(path).isFile();
    }
    return isFile ? FileSystemEntity::file(path) : FileSystemEntity::directory(path);
}

}  // namespace vantrel
