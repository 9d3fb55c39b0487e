#pragma once

#include <QString>
#include <memory>

#include "core/providers/provider_container.h"
#include "core/wrappers/file_picker_wrapper.h"

namespace vantrel {

/// The current working directory followed by exactly one native separator; read once.
extern const Provider<QString> rootDirectoryPathProvider;
/// The file-dialog service.
extern const Provider<std::shared_ptr<FilePickerWrapper>> filePickerWrapperProvider;

}  // namespace vantrel
