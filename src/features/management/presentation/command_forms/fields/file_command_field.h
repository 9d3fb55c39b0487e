#pragma once

#include <QCoroTask>
#include <optional>

#include "core/domain/usecases/select_file_usecase.h"
#include "features/management/presentation/command_forms/fields/keyed_command_field.h"

namespace vantrel {

/// A path field, filled by typing or through the file or folder dialog. Always required.
class FileCommandField : public vantrel::KeyedCommandField {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the command forms")
public:
    FileCommandField(QString key, std::shared_ptr<TextEditingController> controller,
                     std::shared_ptr<SelectFileUsecase> selectFile, Validator required,
                     std::optional<QStringList> allowedExtensions = std::nullopt,
                     QObject* parent = nullptr)
        : KeyedCommandField(std::move(key), std::move(controller), std::move(required), {}, parent),
          m_selectFile(std::move(selectFile)),
          m_allowedExtensions(std::move(allowedExtensions)) {}

    [[nodiscard]] QString fieldType() const override { return QStringLiteral("file"); }
    [[nodiscard]] const std::optional<QStringList>& allowedExtensions() const {
        return m_allowedExtensions;
    }

    /// Lets the user pick a file (or a folder) and puts its path into the field; a cancelled
    /// dialog empties the field.
    QCoro::Task<> pickPath(bool ableToPickDirectories = false);
    /// pickPath, started from the screen.
    Q_INVOKABLE void openFilePicker(bool ableToPickDirectories = false);

private:
    std::shared_ptr<SelectFileUsecase> m_selectFile;
    std::optional<QStringList> m_allowedExtensions;
};

}  // namespace vantrel
