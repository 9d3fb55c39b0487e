#include "app/localization_bridge.h"

#include "core/providers/provider_scope.h"

namespace vantrel {

LocalizationBridge::LocalizationBridge(QObject* parent)
    : QObject(parent), m_translator(ProviderScope::container().read(translatorProvider)) {}

QString LocalizationBridge::text(const QString& key, const QStringList& args) const {
    return m_translator->tr(key, args);
}

QString LocalizationBridge::plural(const QString& key, int n, const QStringList& args) const {
    return m_translator->plural(key, n, args);
}

}  // namespace vantrel
