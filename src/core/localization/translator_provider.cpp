#include "core/localization/localization_service.h"
#include "core/localization/translator.h"

namespace vantrel {

const Provider<std::shared_ptr<Translator>> translatorProvider{
    QStringLiteral("translatorProvider"), Lifetime::kept,
    [](Ref& ref) -> std::shared_ptr<Translator> { return ref.watch(localizationServiceProvider); }};

}  // namespace vantrel
