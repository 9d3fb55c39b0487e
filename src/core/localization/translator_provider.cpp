/*
 * Exposes the localisation service as a Translator: the factory watches
 * localizationServiceProvider and returns that same service object.
 */
#include "core/localization/localization_service.h"
#include "core/localization/translator.h"

namespace vantrel {

VANTREL_PROVIDER(Provider<std::shared_ptr<Translator>>, translatorProvider, Lifetime::kept,
                 [](Ref& ref) -> std::shared_ptr<Translator> {
                     return ref.watch(localizationServiceProvider);
                 });

}  // namespace vantrel
