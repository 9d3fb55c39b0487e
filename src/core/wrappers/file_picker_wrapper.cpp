#include "core/wrappers/file_picker_wrapper.h"

#include <QFileDialog>

namespace vantrel {

QString FilePickerWrapper::filterFor(const std::optional<QStringList>& allowedExtensions,
                                     FileType type) {
    if (type == FileType::any || !allowedExtensions || allowedExtensions->isEmpty()) {
        return QStringLiteral("All Files (*.*)");
    }
    // The dialog reads the patterns from the last parentheses, separated by spaces (on Windows
    // it passes them on as "*.a;*.b"); HideNameFilterDetails shows only the label before them.
    QStringList patterns;
    for (const auto& ext : *allowedExtensions) patterns << QStringLiteral("*.") + ext;
    return QStringLiteral("Files (*.") + allowedExtensions->join(QStringLiteral(",*.")) +
           QStringLiteral(")") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QStringLiteral(")");
}

// The dialogs run their own event loop, so the window keeps painting while they are open.
QCoro::Task<std::optional<QStringList>> FilePickerWrapper::pickFiles(
    std::optional<QStringList> allowedExtensions, QString initialDirectory, FileType type) {
    const QString path = QFileDialog::getOpenFileName(nullptr, QString(), initialDirectory,
                                                      filterFor(allowedExtensions, type), nullptr,
                                                      QFileDialog::HideNameFilterDetails);
    if (path.isEmpty()) co_return std::nullopt;
    co_return QStringList{QDir::toNativeSeparators(path)};
}

QCoro::Task<std::optional<QString>> FilePickerWrapper::getDirectoryPath() {
    const QString path =
        QFileDialog::getExistingDirectory(nullptr, QString(), QString(), QFileDialog::ShowDirsOnly);
    if (path.isEmpty()) co_return std::nullopt;
    co_return QDir::toNativeSeparators(path);
}

QCoro::Task<std::optional<QString>> FilePickerWrapper::pickSaveFile(
    QString suggestedPath, std::optional<QStringList> allowedExtensions) {
    const QString path = QFileDialog::getSaveFileName(
        nullptr, QString(), suggestedPath, filterFor(allowedExtensions, FileType::custom), nullptr,
        QFileDialog::HideNameFilterDetails);
    if (path.isEmpty()) co_return std::nullopt;
    co_return QDir::toNativeSeparators(path);
}

}  // namespace vantrel
