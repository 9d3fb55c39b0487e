#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <memory>

#include "core/localization/translator.h"
#include "core/providers/provider_view_model.h"

namespace vantrel {

/// QML's access to the translations: Localization.text(key, args) and
/// Localization.plural(key, n, args), in the language the localisation service shows.
class LocalizationBridge : public vantrel::ProviderViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(Localization)
    QML_SINGLETON
public:
    /// Not default-constructible, so that the QML engine makes its instance through create().
    explicit LocalizationBridge(QObject* parent);
    /// The engine's instance, over the container the engine carries.
    static LocalizationBridge* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    /// The text of key with each "{}" replaced by the next argument; the key when missing.
    Q_INVOKABLE [[nodiscard]] QString text(const QString& key, const QStringList& args = {}) const;
    /// The plural form of key for n; without args, n is the argument.
    Q_INVOKABLE [[nodiscard]] QString plural(const QString& key, int n,
                                             const QStringList& args = {}) const;

protected:
    void start() override;

private:
    std::shared_ptr<Translator> m_translator;
};

}  // namespace vantrel
