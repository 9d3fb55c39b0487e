#include "core/localization/translator.h"

namespace vantrel {

namespace {
/// Stand-in until the localisation service exists: every key shows as itself.
class KeyTranslator : public Translator {
public:
    QString tr(const QString& key, const QStringList&) const override { return key; }
    QString plural(const QString& key, int, const QStringList&) const override { return key; }
};
}  // namespace

const Provider<std::shared_ptr<Translator>> translatorProvider{
    QStringLiteral("translatorProvider"), Lifetime::kept,
    [](Ref&) -> std::shared_ptr<Translator> { return std::make_shared<KeyTranslator>(); }};

}  // namespace vantrel
