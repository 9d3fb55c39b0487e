/*
 * Creates each listed folder under the current directory, in list order. It skips folders already
 * there and warns, giving the native absolute path, for each one mkdir refuses.
 */
#include "core/domain/usecases/create_program_directories_usecase.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace vantrel {

CreateProgramDirectoriesUsecase::CreateProgramDirectoriesUsecase(QStringList directoryPaths)
    : m_directoryPaths(std::move(directoryPaths)) {}

void CreateProgramDirectoriesUsecase::call() const {
    QDir current = QDir::current();
    for (const QString& path : m_directoryPaths) {
        // A file of that name is not a folder, so mkdir is tried and fails with a warning.
        if (QFileInfo(current, path).isDir()) continue;
        if (!current.mkdir(path)) {
            qWarning().noquote() << "Cannot create the folder"
                                 << QDir::toNativeSeparators(current.absoluteFilePath(path));
        }
    }
}

}  // namespace vantrel
