#include "features/management/presentation/command_forms/forms/command_form_delete.h"

#include "features/management/presentation/command_forms/forms/command_form_field_factory.h"

namespace vantrel {

void CommandFormDelete::updateForm(const BaseCommand& command) {
    if (const auto* c = command.as<CommandDelete>()) fill(c->targetEntity().path());
}

const Provider<std::shared_ptr<FormKey>> commandFormDeleteKeyProvider{
    QStringLiteral("commandFormDeleteKeyProvider"), Lifetime::kept,
    [](Ref&) { return std::make_shared<FormKey>(); }};

const Provider<std::shared_ptr<TextEditingController>> commandFormDeleteSourceControllerProvider{
    QStringLiteral("commandFormDeleteSourceControllerProvider"), Lifetime::kept,
    [](Ref&) { return std::make_shared<TextEditingController>(); }};

const Provider<std::shared_ptr<FileCommandField>> commandFormDeleteTargetFieldProvider{
    QStringLiteral("commandFormDeleteTargetFieldProvider"), Lifetime::kept, [](Ref& ref) {
        return makeFileField(ref, QStringLiteral("--path"),
                             ref.watch(commandFormDeleteSourceControllerProvider));
    }};

const Provider<std::shared_ptr<CommandFormDelete>> commandFormDeleteProvider{
    QStringLiteral("commandFormDeleteProvider"), Lifetime::autoDispose, [](Ref& ref) {
        return std::make_shared<CommandFormDelete>(QStringLiteral("delete"),
                                                   ref.watch(commandFormDeleteKeyProvider),
                                                   ref.watch(commandFormDeleteTargetFieldProvider));
    }};

}  // namespace vantrel
