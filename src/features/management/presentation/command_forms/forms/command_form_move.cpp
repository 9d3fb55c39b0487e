/*
 * Fills the move form from a parsed command and registers its provider; the form gets a --source
 * field, then a --destination field, then the if-failed switch.
 */
#include "features/management/presentation/command_forms/forms/command_form_move.h"

#include "features/management/presentation/command_forms/forms/command_form_providers.h"

namespace vantrel {

void CommandFormMove::fillFields(const BaseCommand& command) {
    // A command of any other kind leaves both fields as they are.
    if (const auto* c = command.as<CommandMove>())
        fill(c->sourceFile().path(), c->destinationFile().path());
}

VANTREL_PROVIDER(Provider<std::shared_ptr<CommandFormMove>>, commandFormMoveProvider,
                 Lifetime::autoDispose,
                 pathCommandFormFactory<CommandFormMove>(
                     QStringLiteral("move"), pathField(QStringLiteral("--source")),
                     pathField(QStringLiteral("--destination"))));

}  // namespace vantrel
