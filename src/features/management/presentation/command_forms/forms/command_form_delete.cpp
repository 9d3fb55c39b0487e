/*
 * Fills the delete form from a delete command and registers its auto-disposed provider with a
 * single --path field.
 */
#include "features/management/presentation/command_forms/forms/command_form_delete.h"

#include "features/management/presentation/command_forms/forms/command_form_providers.h"

namespace vantrel {

void CommandFormDelete::fillFields(const BaseCommand& command) {
    // A command of another kind leaves the field as it is.
    if (const auto* c = command.as<CommandDelete>()) fill(c->targetEntity().path());
}

VANTREL_PROVIDER(Provider<std::shared_ptr<CommandFormDelete>>, commandFormDeleteProvider,
                 Lifetime::autoDispose,
                 pathCommandFormFactory<CommandFormDelete>(QStringLiteral("delete"),
                                                           pathField(QStringLiteral("--path"))));

}  // namespace vantrel
