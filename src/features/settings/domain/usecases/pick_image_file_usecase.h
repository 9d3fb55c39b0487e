#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <stdexcept>

#include "core/domain/usecases/select_file_usecase.h"
#include "features/settings/domain/usecases/fetch_configuration_usecase.h"
#include "features/settings/domain/usecases/save_configuration_usecase.h"

namespace vantrel {

/// A picture could not be copied into the pictures folder.
class PictureCopyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Lets the user choose a background picture: it is copied into the pictures folder under its
/// file name (replacing an older copy of that name) and that relative path is saved.
class PickImageFileUsecase {
public:
    /// The picture types offered by the dialog.
    static const QStringList& allowedExtensions();

    PickImageFileUsecase(std::shared_ptr<SelectFileUsecase> selectFile,
                         std::shared_ptr<FetchSettingsUsecase> fetchSettings,
                         std::shared_ptr<SaveSettingsUsecase> saveSettings,
                         QString picturesDirectoryPath)
        : m_selectFile(std::move(selectFile)),
          m_fetchSettings(std::move(fetchSettings)),
          m_saveSettings(std::move(saveSettings)),
          m_picturesDirectoryPath(std::move(picturesDirectoryPath)) {}

    /// Fetches the settings first (a settings file that cannot be read stops here), lets the
    /// user pick; a cancelled dialog changes nothing. Throws PictureCopyError or
    /// SettingsFileError.
    [[nodiscard]] QCoro::Task<> call() const;

    /// Copies source to the pictures folder and gives the copy's path relative to the working
    /// directory. A source that already is that copy is kept as it is.
    [[nodiscard]] QString copyIntoPictures(const QString& source) const;

private:
    std::shared_ptr<SelectFileUsecase> m_selectFile;
    std::shared_ptr<FetchSettingsUsecase> m_fetchSettings;
    std::shared_ptr<SaveSettingsUsecase> m_saveSettings;
    QString m_picturesDirectoryPath;
};

}  // namespace vantrel
