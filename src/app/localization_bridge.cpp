#include "app/localization_bridge.h"

namespace vantrel {

LocalizationBridge::LocalizationBridge(QObject* parent) : ProviderViewModel(parent) {
    follow(translatorProvider,
           [this](const std::shared_ptr<Translator>& translator) { m_translator = translator; });
}

QString LocalizationBridge::text(const QString& key, const QStringList& args) const {
    return m_translator->tr(key, args);
}

QString LocalizationBridge::plural(const QString& key, int n, const QStringList& args) const {
    return m_translator->plural(key, n, args);
}

}  // namespace vantrel
