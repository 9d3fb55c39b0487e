/*
 * Answers the file, directory and save dialogs with values a test sets beforehand; an empty
 * optional stands for a cancelled dialog. It counts how many times each dialog was opened and
 * keeps the extensions the file dialog was asked for, so a test can check both what the code asked
 * and how often.
 */
#pragma once

#include <optional>

#include "core/wrappers/file_picker_wrapper.h"

namespace vantrel::testing {

/// Stands in for the native dialogs: answers with what the test set (nothing: cancelled).
class FakeFilePicker : public FilePickerWrapper {
public:
    std::optional<QStringList> pickedFiles;
    std::optional<QString> pickedDirectory;
    /// The save dialog's answer.
    std::optional<QString> savedFile;
    std::optional<QStringList> askedExtensions;
    // Each counter rises once per call, before the answer is returned.
    int fileDialogs = 0;
    int directoryDialogs = 0;
    int saveDialogs = 0;

    QCoro::Task<std::optional<QStringList>> pickFiles(std::optional<QStringList> allowedExtensions,
                                                      QString, FileType) override {
        ++fileDialogs;
        // Overwritten on every call, so only the last file dialog's extensions are kept.
        askedExtensions = std::move(allowedExtensions);
        co_return pickedFiles;
    }
    QCoro::Task<std::optional<QString>> getDirectoryPath() override {
        ++directoryDialogs;
        co_return pickedDirectory;
    }
    QCoro::Task<std::optional<QString>> pickSaveFile(QString, std::optional<QStringList>) override {
        ++saveDialogs;
        co_return savedFile;
    }
};

}  // namespace vantrel::testing
