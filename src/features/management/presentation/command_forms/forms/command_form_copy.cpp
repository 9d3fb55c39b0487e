/*
 * Fills the copy form from a copy command and registers its auto-disposed provider with a --source
 * and a --destination path field.
 */
#include "features/management/presentation/command_forms/forms/command_form_copy.h"

#include "features/management/presentation/command_forms/forms/command_form_providers.h"

namespace vantrel {

void CommandFormCopy::fillFields(const BaseCommand& command) {
    // A command of another kind leaves the fields as they are.
    if (const auto* c = command.as<CommandCopy>())
        fill(c->sourceFile().path(), c->destinationFile().path());
}

VANTREL_PROVIDER(Provider<std::shared_ptr<CommandFormCopy>>, commandFormCopyProvider,
                 Lifetime::autoDispose,
                 pathCommandFormFactory<CommandFormCopy>(
                     QStringLiteral("copy"), pathField(QStringLiteral("--source")),
                     pathField(QStringLiteral("--destination"))));

}  // namespace vantrel
