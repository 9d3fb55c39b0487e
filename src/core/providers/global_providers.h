#pragma once

#include <QString>
#include <memory>

#include "core/providers/provider_container.h"
#include "core/wrappers/file_picker_wrapper.h"

namespace vantrel {

/// directory in native separators, ending with exactly one native separator.
[[nodiscard]] QString rootDirectoryPathOf(const QString& directory);

/// The current working directory followed by one native separator ("\" on Windows); read once,
/// when first used.
extern const Provider<QString> rootDirectoryPathProvider;
/// The file-dialog service.
extern const Provider<std::shared_ptr<FilePickerWrapper>> filePickerWrapperProvider;

}  // namespace vantrel
