#include "features/management/presentation/command_forms/forms/command_form_move.h"

#include "features/management/presentation/command_forms/forms/command_form_field_factory.h"

namespace vantrel {

void CommandFormMove::updateForm(const BaseCommand& command) {
    if (const auto* c = command.as<CommandMove>())
        fill(c->sourceFile().path(), c->destinationFile().path());
}

const Provider<std::shared_ptr<FormKey>> commandFormMoveKeyProvider{
    QStringLiteral("commandFormMoveKeyProvider"), Lifetime::kept,
    [](Ref&) { return std::make_shared<FormKey>(); }};

const Provider<std::shared_ptr<TextEditingController>> commandFormMoveSourceControllerProvider{
    QStringLiteral("commandFormMoveSourceControllerProvider"), Lifetime::kept,
    [](Ref&) { return std::make_shared<TextEditingController>(); }};

const Provider<std::shared_ptr<FileCommandField>> commandFormMoveSourceFieldProvider{
    QStringLiteral("commandFormMoveSourceFieldProvider"), Lifetime::kept, [](Ref& ref) {
        return makeFileField(ref, QStringLiteral("--source"),
                             ref.watch(commandFormMoveSourceControllerProvider));
    }};

const Provider<std::shared_ptr<TextEditingController>> commandFormMoveDestinationControllerProvider{
    QStringLiteral("commandFormMoveDestinationControllerProvider"), Lifetime::kept,
    [](Ref&) { return std::make_shared<TextEditingController>(); }};

const Provider<std::shared_ptr<FileCommandField>> commandFormMoveDestinationFieldProvider{
    QStringLiteral("commandFormMoveDestinationFieldProvider"), Lifetime::kept, [](Ref& ref) {
        return makeFileField(ref, QStringLiteral("--destination"),
                             ref.watch(commandFormMoveDestinationControllerProvider));
    }};

const Provider<std::shared_ptr<CommandFormMove>> commandFormMoveProvider{
    QStringLiteral("commandFormMoveProvider"), Lifetime::autoDispose, [](Ref& ref) {
        return std::make_shared<CommandFormMove>(
            QStringLiteral("move"), ref.watch(commandFormMoveKeyProvider),
            ref.watch(commandFormMoveSourceFieldProvider),
            ref.watch(commandFormMoveDestinationFieldProvider));
    }};

}  // namespace vantrel
