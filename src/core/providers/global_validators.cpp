/*
 * Provides the text field validators, built over the translator.
 */
#include "core/providers/global_validators.h"

namespace vantrel {

VANTREL_PROVIDER(Provider<std::shared_ptr<TextFieldValidators>>, textFieldValidatorsProvider,
                 Lifetime::kept, [](Ref& ref) {
                     // Watching makes the translator a dependency of this provider.
                     return std::make_shared<TextFieldValidators>(ref.watch(translatorProvider));
                 });

}  // namespace vantrel
