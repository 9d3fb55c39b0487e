/*
 * Builds the execute command's form from five fields (an executable path, exit code, time limit,
 * success codes and an editable list of argument rows) plus the shared if-failed switch. The
 * fields go into one group in that order, so the form's line lists their tokens the same way.
 * Loading a command turns its values back into field text, and completeCommand puts the argument
 * rows back over the parsed arguments. The provider makes every field afresh with each form, and
 * the text fields carry validators with translated messages.
 */
#include "features/management/presentation/command_forms/forms/command_form_execute.h"

#include "core/data/entities/commands/exit_code.h"
#include "core/data/entities/commands/time_limit.h"
#include "core/localization/translator.h"
#include "features/management/presentation/command_forms/forms/command_form_field_factory.h"
#include "features/management/presentation/command_forms/forms/command_form_providers.h"

namespace vantrel {

CommandFormExecute::CommandFormExecute(std::shared_ptr<GroupEditableCommandField> arguments,
                                       std::shared_ptr<TextCommandField> exitCode,
                                       std::shared_ptr<FileCommandField> filePath,
                                       std::shared_ptr<FormKey> formKey,
                                       KeyedCommandField::Validator argumentValidator,
                                       std::shared_ptr<TextCommandField> timeLimit,
                                       std::shared_ptr<TextCommandField> successCodes,
                                       std::shared_ptr<SwitchCommandField> ifFailed)
    : CommandForm(QStringLiteral("exec"),
                  std::make_shared<GroupCommandField>(std::vector<GroupCommandField::FieldPtr>{
                      filePath, exitCode, timeLimit, successCodes, arguments}),
                  std::move(formKey), std::move(ifFailed)),
      m_arguments(std::move(arguments)),
      m_exitCode(std::move(exitCode)),
      m_filePath(std::move(filePath)),
      m_argumentValidator(std::move(argumentValidator)),
      m_timeLimit(std::move(timeLimit)),
      m_successCodes(std::move(successCodes)) {}

void CommandFormExecute::fillFields(const BaseCommand& command) {
    const auto* execute = command.as<CommandExecute>();
    // A command of another kind leaves every field untouched.
    if (!execute) return;
    m_filePath->updateField(execute->executableFile().path());
    const auto code = execute->expectedExitCode();
    // With no expected code, the field is left empty.
    m_exitCode->updateField(code ? QString::number(*code) : QString());
    const auto limit = execute->timeLimit();
    // With no limit, the field is left empty.
    m_timeLimit->updateField(limit ? time_limits::toMinutesAndSeconds(*limit) : QString());
    // The codes are joined with ", ", which this field's validator reads back through
    // exit_codes::parseList.
    m_successCodes->updateField(
        exit_codes::listText(execute->successExitCodes(), QStringLiteral(", ")));
    std::vector<GroupCommandField::FieldPtr> children;
    // Loaded arguments carry no label, added ones do.
    for (const QString& argument : execute->arguments()) {
        // Each loaded argument becomes its own row, with the --argument key and the same required
        // validator as rows the user adds.
        children.push_back(std::make_shared<TextCommandField>(
            QStringLiteral("--argument"), std::make_shared<TextEditingController>(argument),
            m_argumentValidator));
    }
    // The rows are replaced as a whole, so rows from an earlier load or typed by the user are
    // dropped.
    m_arguments->replaceChildren(std::move(children));
}

// Reads the rows' texts in order. A child that is not a keyed field adds nothing, though every row
// made in this file is keyed.
QStringList CommandFormExecute::argumentRows() const {
    QStringList rows;
    for (const auto& child : m_arguments->fields()) {
        if (const auto* keyed = dynamic_cast<const KeyedCommandField*>(child.get())) {
            rows << keyed->text();
        }
    }
    return rows;
}

// Every value except the arguments comes from the parsed command. The arguments come from
// argumentRows, one per row, and the continue-on-failure flag is set again on the rebuilt command.
BaseCommand CommandFormExecute::completeCommand(const BaseCommand& parsed) const {
    const auto* execute = parsed.as<CommandExecute>();
    // A command of another kind is returned as parsed.
    if (!execute) return parsed;
    return BaseCommand(CommandExecute(execute->id(), execute->fkProgramId(), execute->index(),
                                      execute->executableFile(), execute->expectedExitCode(),
                                      argumentRows(), execute->timeLimit(),
                                      execute->successExitCodes()))
        .withContinuesOnFailure(parsed.continuesOnFailure());
}

namespace {

// Empty is allowed (it means 0); digits only are typed, so what can be wrong is a value that
// no 32-bit exit code has.
std::shared_ptr<TextCommandField> exitCodeField(Ref& ref) {
    auto translator = ref.watch(translatorProvider);
    KeyedCommandField::Validator validator =
        [translator](const QString& text) -> std::optional<QString> {
        // Empty text returns before exit_codes::parse is tried.
        if (text.isEmpty() || exit_codes::parse(text)) return std::nullopt;
        return translator->tr(QStringLiteral("errorInvalidExitCode"));
    };
    // The final true turns onlyDigitsAllowed on, and the label stays empty.
    return std::make_shared<TextCommandField>(QStringLiteral("--exit-code"),
                                              std::make_shared<TextEditingController>(),
                                              std::move(validator), QString(), true);
}

// Empty is no limit; otherwise minutes and seconds ("1:30"), or any form the script language
// takes ("90", "1m30s").
std::shared_ptr<TextCommandField> timeLimitField(Ref& ref) {
    auto translator = ref.watch(translatorProvider);
    KeyedCommandField::Validator validator =
        [translator](const QString& text) -> std::optional<QString> {
        // Here, text that is only whitespace counts as no limit, while the exit-code check accepts
        // only exactly empty text.
        if (text.trimmed().isEmpty() || time_limits::parse(text)) return std::nullopt;
        return translator->tr(QStringLiteral("errorInvalidTimeLimit"));
    };
    return std::make_shared<TextCommandField>(QStringLiteral("--time-limit"),
                                              std::make_shared<TextEditingController>(),
                                              std::move(validator));
}

// Empty is none; otherwise exit codes separated by commas, none twice.
std::shared_ptr<TextCommandField> successCodesField(Ref& ref) {
    auto translator = ref.watch(translatorProvider);
    KeyedCommandField::Validator validator =
        [translator](const QString& text) -> std::optional<QString> {
        // Empty text goes straight to parseList, so parseList alone decides whether it is
        // accepted.
        if (exit_codes::parseList(text)) return std::nullopt;
        return translator->tr(QStringLiteral("errorInvalidSuccessCodes"));
    };
    return std::make_shared<TextCommandField>(QStringLiteral("--success-codes"),
                                              std::make_shared<TextEditingController>(),
                                              std::move(validator));
}

std::shared_ptr<FileCommandField> filePathField(Ref& ref) {
    // The dialog filters files by these extensions; picking a folder drops the filter.
    return makeFileField(ref, QStringLiteral("--path"), std::make_shared<TextEditingController>(),
                         QStringList{QStringLiteral("exe"), QStringLiteral("bat"),
                                     QStringLiteral("cmd"), QStringLiteral("msi")});
}

std::shared_ptr<GroupEditableCommandField> argumentGroupField(Ref& ref) {
    auto translator = ref.watch(translatorProvider);
    // One required validator serves every row the factory makes.
    auto required = requiredFieldValidator(ref);
    return std::make_shared<GroupEditableCommandField>(
        [translator, required] {
            return std::make_shared<TextCommandField>(
                QStringLiteral("--argument"), std::make_shared<TextEditingController>(), required,
                translator->tr(QStringLiteral("argument")));
        },
        translator->tr(QStringLiteral("arguments")));
}

std::shared_ptr<CommandFormExecute> makeExecuteForm(
    Ref& ref, std::shared_ptr<FormKey> key, std::shared_ptr<FileCommandField> filePath,
    std::shared_ptr<TextCommandField> exitCode, std::shared_ptr<TextCommandField> timeLimit,
    std::shared_ptr<TextCommandField> successCodes,
    std::shared_ptr<GroupEditableCommandField> arguments,
    std::shared_ptr<SwitchCommandField> ifFailed) {
    // The form receives its own requiredFieldValidator, which it uses for the argument rows it
    // builds when loading a command.
    return std::make_shared<CommandFormExecute>(std::move(arguments), std::move(exitCode),
                                                std::move(filePath), std::move(key),
                                                requiredFieldValidator(ref), std::move(timeLimit),
                                                std::move(successCodes), std::move(ifFailed));
}

}  // namespace

// Unlike the path forms, its fields go with the form: a new execute form starts empty.
VANTREL_PROVIDER(
    Provider<std::shared_ptr<CommandFormExecute>>, commandFormExecuteProvider,
    Lifetime::autoDispose,
    commandFormFactory<CommandFormExecute>(
        QStringLiteral("exec form"), Lifetime::autoDispose, makeExecuteForm,
        formField<FileCommandField>(QStringLiteral("--path"), filePathField),
        formField<TextCommandField>(QStringLiteral("--exit-code"), exitCodeField),
        formField<TextCommandField>(QStringLiteral("--time-limit"), timeLimitField),
        formField<TextCommandField>(QStringLiteral("--success-codes"), successCodesField),
        formField<GroupEditableCommandField>(QStringLiteral("--argument"), argumentGroupField),
        ifFailedField()));

}  // namespace vantrel
