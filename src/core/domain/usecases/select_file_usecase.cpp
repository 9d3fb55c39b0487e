#include "core/domain/usecases/select_file_usecase.h"

#include <QDir>

namespace vantrel {

QCoro::Task<QString> SelectFileUsecase::call(std::optional<QStringList> allowedExtensions,
                                             bool pickDirectory) const {
    // Keep what the coroutine needs alive even if the use case is released while a dialog is
    // open.
    auto filePicker = m_filePicker;
    auto normalizePath = m_normalizePath;
    QString picked;
    if (pickDirectory) {
        picked = (co_await filePicker->getDirectoryPath()).value_or(QString());
    } else {
        const bool custom = allowedExtensions && !allowedExtensions->isEmpty();
        const auto type =
            custom ? FilePickerWrapper::FileType::custom : FilePickerWrapper::FileType::any;
        const auto files =
            co_await filePicker->pickFiles(std::move(allowedExtensions), m_rootDirectoryPath, type);
        if (files && !files->isEmpty()) picked = files->first();
    }
    // Qt dialogs may hand back "/" on Windows; the root is in native separators.
    co_return normalizePath->call(QDir::toNativeSeparators(picked));
}

}  // namespace vantrel
