/*
 * Serves translations to QML from one engine-wide instance. create() attaches it to the engine's
 * container, start() keeps each translator the provider gives, and both lookups return the bare
 * key while no translator is held.
 */
#include "app/localization_bridge.h"

namespace vantrel {

LocalizationBridge::LocalizationBridge(QObject* parent) : ProviderViewModel(parent) {}

LocalizationBridge* LocalizationBridge::create(QQmlEngine* engine, QJSEngine* /*scriptEngine*/) {
    auto* bridge = new LocalizationBridge(nullptr);
    bridge->attachTo(engine);
    return bridge;
}

void LocalizationBridge::start() {
    follow(translatorProvider,
           [this](const std::shared_ptr<Translator>& translator) { m_translator = translator; });
}

QString LocalizationBridge::text(const QString& key, const QStringList& args) const {
    return m_translator ? m_translator->tr(key, args) : key;
}

QString LocalizationBridge::plural(const QString& key, int n, const QStringList& args) const {
    return m_translator ? m_translator->plural(key, n, args) : key;
}

}  // namespace vantrel
