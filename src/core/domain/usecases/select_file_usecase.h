#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/domain/usecases/normalize_path_usecase.h"
#include "core/wrappers/file_picker_wrapper.h"

namespace vantrel {

/// Lets the user pick a file or a folder and gives its path, relative when it lies under the
/// working directory.
class SelectFileUsecase {
public:
    SelectFileUsecase(QString rootDirectoryPath, std::shared_ptr<FilePickerWrapper> filePicker,
                      std::shared_ptr<NormalizePathUsecase> normalizePath)
        : m_rootDirectoryPath(std::move(rootDirectoryPath)),
          m_filePicker(std::move(filePicker)),
          m_normalizePath(std::move(normalizePath)) {}

    /// The picked path, normalised; the empty text when the dialog is cancelled.
    [[nodiscard]] QCoro::Task<QString> call(std::optional<QStringList> allowedExtensions,
                                            bool pickDirectory = false) const;

private:
    QString m_rootDirectoryPath;
    std::shared_ptr<FilePickerWrapper> m_filePicker;
    std::shared_ptr<NormalizePathUsecase> m_normalizePath;
};

}  // namespace vantrel
