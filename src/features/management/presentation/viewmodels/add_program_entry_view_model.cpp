/*
 * Checks and saves the program entry from the field values given to the view model, and fills the
 * script path field from a file picker. validate feeds addNewProgramEntry. The save runs the add
 * use case. Failures, whether thrown or returned, go through the failure converter to the reporter
 * callback, which is cleared when a save starts. Values and shared objects are copied before each
 * await, because the view model may be gone when the await ends.
 */
#include "features/management/presentation/viewmodels/add_program_entry_view_model.h"

#include <QPointer>

#include "core/async/async_value.h"

namespace vantrel {

namespace {
// Extensions without a leading dot, as the select-file use case receives them.
QStringList scriptExtensions() {
    return {QStringLiteral("vts"), QStringLiteral("txt")};
}
}  // namespace

AddProgramEntryViewModel::AddProgramEntryViewModel(
    Fields fields, std::shared_ptr<AddNewProgramEntryUsecase> usecase,
    std::shared_ptr<FormKey> formKey, std::shared_ptr<SelectFileUsecase> selectFile,
    std::shared_ptr<FailureConverter> failureConverter,
    std::shared_ptr<TextFieldValidators> validators, FailureReporter reportFailure)
    : m_fields(std::move(fields)),
      m_usecase(std::move(usecase)),
      m_formKey(std::move(formKey)),
      m_selectFile(std::move(selectFile)),
      m_failureConverter(std::move(failureConverter)),
      m_validators(std::move(validators)),
      m_reportFailure(std::move(reportFailure)) {}

// Each check runs before the "&& valid", so every check is made even after one has failed, and
// every field can show its message. A validator result that tests true is a message, so it counts
// as invalid.
bool AddProgramEntryViewModel::validate() const {
    bool valid = m_formKey->validate();
    valid = !m_validators->textRequiredValidator(m_fields.nameController->text()) && valid;
    valid = !m_validators->categoryRequiredValidator(m_fields.categoryId) && valid;
    if (m_fields.storageType == ProgramCommandStorageType::script) {
        valid =
            !m_validators->textRequiredValidator(m_fields.scriptPathController->text()) && valid;
    }
    return valid;
}

QCoro::Task<bool> AddProgramEntryViewModel::addNewProgramEntry() {
    // Nothing is reported when validation fails; the fields show their own messages.
    if (!validate()) co_return false;
    // Everything the save needs is taken now: a write rebuilds the editor's state.
    const auto usecase = m_usecase;
    const auto converter = m_failureConverter;
    const auto report = m_reportFailure;
    QPointer<AddProgramEntryViewModel> self(this);
    const QString description = m_fields.descriptionController->text();
    // Clears the message of an earlier failed save before this one starts.
    report(std::nullopt);

    const Fields fields = m_fields;
    // An empty description box is saved as no description, not as an empty string.
    const std::optional<QString> savedDescription =
        description.isEmpty() ? std::nullopt : std::optional<QString>(description);
    // Kept in an optional so that the result can be set inside the try block and read after it.
    std::optional<AddNewProgramEntryUsecase::ResultType> result;
    try {
        auto save =
            usecase->call(fields.categoryId, fields.commands, savedDescription,
                          fields.forcedInstall, fields.nameController->text(), fields.storageType,
                          fields.scriptPathController->text(), fields.selectedByDefault);
        result.emplace(co_await std::move(save));
    } catch (...) {
        // Covers exceptions thrown both when the call is made and while it is awaited.
        report(converter->saveFailed(describeException(std::current_exception())));
        co_return false;
    }
    if (result->isFailure()) {
        // A failure the converter gives no text for is still reported, as an empty message.
        report(converter->convert(result->failureValue()).value_or(QString()));
        co_return false;
    }
    // The view model may have been destroyed while the save was awaited; it is notified only if it
    // still exists.
    if (self) self->notifyListeners();
    co_return true;
}

QCoro::Task<> AddProgramEntryViewModel::importScriptFileWithFilePicker() {
    // The use case and controller are copied so that the await does not depend on the view model.
    const auto selectFile = m_selectFile;
    const auto controller = m_fields.scriptPathController;
    const std::optional<QStringList> extensions = scriptExtensions();
    const QString path = co_await selectFile->call(extensions);
    controller->setText(path);
}

}  // namespace vantrel
