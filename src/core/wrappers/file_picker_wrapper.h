#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantrel {

/// A thin service over the native file dialogs, so that use cases do not call the platform
/// directly. Virtual so that tests can stand in for the dialogs.
class FilePickerWrapper {
public:
    enum class FileType { any, custom };

    virtual ~FilePickerWrapper() = default;

    /// Single-selection open-file dialog starting in initialDirectory. Returns the full paths
    /// of the picked files, or nothing when the user cancels.
    virtual QCoro::Task<std::optional<QStringList>> pickFiles(
        std::optional<QStringList> allowedExtensions, QString initialDirectory, FileType type);
    /// Folder-selection dialog. Returns the full path, or nothing when the user cancels.
    virtual QCoro::Task<std::optional<QString>> getDirectoryPath();
    /// Save-file dialog proposing suggestedPath. Returns the full path chosen, or nothing when
    /// the user cancels.
    virtual QCoro::Task<std::optional<QString>> pickSaveFile(
        QString suggestedPath, std::optional<QStringList> allowedExtensions);

    /// The dialog filter: "Files (*.a,*.b)" with patterns "*.a;*.b" for custom,
    /// "All Files (*.*)" for any.
    [[nodiscard]] static QString filterFor(const std::optional<QStringList>& allowedExtensions,
                                           FileType type);
};

}  // namespace vantrel
