#include "core/wrappers/file_picker_wrapper.h"

namespace vantrel {

QString FilePickerWrapper::filterFor(const std::optional<QStringList>& allowedExtensions,
                                     FileType type) {
    if (type == FileType::any || !allowedExtensions || allowedExtensions->isEmpty()) {
        return QStringLiteral("All Files (*.*)");
    }
    QStringList patterns;
    for (const auto& ext : *allowedExtensions) patterns << QStringLiteral("*.") + ext;
    return QStringLiteral("Files (*.") + allowedExtensions->join(QStringLiteral(",*.")) +
           QStringLiteral(")") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QStringLiteral(")");
}

QCoro::Task<std::optional<QStringList>> FilePickerWrapper::pickFiles(
    std::optional<QStringList>, QString, FileType) {
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> FilePickerWrapper::getDirectoryPath() { co_return std::nullopt; }

}  // namespace vantrel
