#include "features/management/presentation/command_forms/forms/command_form_copy.h"

#include "features/management/presentation/command_forms/forms/command_form_field_factory.h"

namespace vantrel {

void CommandFormCopy::updateForm(const BaseCommand& command) {
    if (const auto* c = command.as<CommandCopy>())
        fill(c->sourceFile().path(), c->destinationFile().path());
}

const Provider<std::shared_ptr<FormKey>> commandFormCopyKeyProvider{
    QStringLiteral("commandFormCopyKeyProvider"), Lifetime::kept,
    [](Ref&) { return std::make_shared<FormKey>(); }};

const Provider<std::shared_ptr<TextEditingController>> commandFormCopySourceControllerProvider{
    QStringLiteral("commandFormCopySourceControllerProvider"), Lifetime::kept,
    [](Ref&) { return std::make_shared<TextEditingController>(); }};

const Provider<std::shared_ptr<FileCommandField>> commandFormCopySourceFieldProvider{
    QStringLiteral("commandFormCopySourceFieldProvider"), Lifetime::kept, [](Ref& ref) {
        return makeFileField(ref, QStringLiteral("--source"),
                             ref.watch(commandFormCopySourceControllerProvider));
    }};

const Provider<std::shared_ptr<TextEditingController>> commandFormCopyDestinationControllerProvider{
    QStringLiteral("commandFormCopyDestinationControllerProvider"), Lifetime::kept,
    [](Ref&) { return std::make_shared<TextEditingController>(); }};

const Provider<std::shared_ptr<FileCommandField>> commandFormCopyDestinationFieldProvider{
    QStringLiteral("commandFormCopyDestinationFieldProvider"), Lifetime::kept, [](Ref& ref) {
        return makeFileField(ref, QStringLiteral("--destination"),
                             ref.watch(commandFormCopyDestinationControllerProvider));
    }};

const Provider<std::shared_ptr<CommandFormCopy>> commandFormCopyProvider{
    QStringLiteral("commandFormCopyProvider"), Lifetime::autoDispose, [](Ref& ref) {
        return std::make_shared<CommandFormCopy>(
            QStringLiteral("copy"), ref.watch(commandFormCopyKeyProvider),
            ref.watch(commandFormCopySourceFieldProvider),
            ref.watch(commandFormCopyDestinationFieldProvider));
    }};

}  // namespace vantrel
