#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "core/domain/usecases/create_program_directories_usecase.h"
#include "core/providers/provider_container.h"

namespace vantrel {

/// "install": the working folder for installed programs, relative to the working directory.
extern const Provider<QString> installDirectoryPathProvider;
/// "pictures": where chosen background pictures are copied, relative to the working directory.
extern const Provider<QString> picturesDirectoryPathProvider;
/// The working folders in creation order: the install folder, then the pictures folder.
extern const Provider<QStringList> applicationDirectoryPathsProvider;
/// Creates the working folders that are missing.
extern const Provider<std::shared_ptr<CreateProgramDirectoriesUsecase>>
    createProgramDirectoriesUsecaseProvider;

}  // namespace vantrel
