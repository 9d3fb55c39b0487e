#include "core/providers/global_validators.h"

namespace vantrel {

const Provider<std::shared_ptr<TextFieldValidators>> textFieldValidatorsProvider{
    QStringLiteral("textFieldValidatorsProvider"), Lifetime::kept,
    [](Ref& ref) { return std::make_shared<TextFieldValidators>(ref.watch(translatorProvider)); }};

}  // namespace vantrel
