#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/domain/usecases/select_file_usecase.h"
#include "core/forms/form_key.h"
#include "core/providers/change_notifier.h"
#include "core/text_validators/text_form_validator.h"
#include "core/viewmodels/text_editing_controller.h"
#include "features/management/domain/use_cases/add_new_program_entry_usecase.h"
#include "features/management/presentation/failure_converter/failure_converter.h"

namespace vantrel {

/// Validates and saves the entry being edited, from the current values of the editor's state.
class AddProgramEntryViewModel : public ChangeNotifier {
    Q_OBJECT
public:
    /// The editor's values, as the state providers hold them when the view model is made.
    struct Fields {
        std::shared_ptr<TextEditingController> nameController;
        std::shared_ptr<TextEditingController> descriptionController;
        QString categoryId;
        bool selectedByDefault = false;
        bool forcedInstall = false;
        QList<BaseCommand> commands;
        ProgramCommandStorageType storageType = ProgramCommandStorageType::script;
        std::shared_ptr<TextEditingController> scriptPathController;
    };
    /// Told the message of a save that failed, or nothing when a save starts.
    using FailureReporter = std::function<void(std::optional<QString>)>;

    AddProgramEntryViewModel(Fields fields, std::shared_ptr<AddNewProgramEntryUsecase> usecase,
                             std::shared_ptr<FormKey> formKey,
                             std::shared_ptr<SelectFileUsecase> selectFile,
                             std::shared_ptr<FailureConverter> failureConverter,
                             std::shared_ptr<TextFieldValidators> validators,
                             FailureReporter reportFailure);

    /// Whether the entry form holds a name, a category and, for script storage, a path.
    [[nodiscard]] bool validate() const;
    /// Validates, then saves the entry with its commands or script file. A failure (a vanished
    /// category, a store error) is reported and every field keeps its value. True when saved.
    QCoro::Task<bool> addNewProgramEntry();
    /// Lets the user pick a script file ("vts", "txt") and puts its path into the script path
    /// field; a cancelled pick empties it.
    QCoro::Task<> importScriptFileWithFilePicker();

    [[nodiscard]] const Fields& fields() const { return m_fields; }

private:
    Fields m_fields;
    std::shared_ptr<AddNewProgramEntryUsecase> m_usecase;
    std::shared_ptr<FormKey> m_formKey;
    std::shared_ptr<SelectFileUsecase> m_selectFile;
    std::shared_ptr<FailureConverter> m_failureConverter;
    std::shared_ptr<TextFieldValidators> m_validators;
    FailureReporter m_reportFailure;
};

}  // namespace vantrel
