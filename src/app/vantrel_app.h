#pragma once

#include <QtQml/qqmlregistration.h>
#include <QLocale>
#include <QObject>

#include "core/providers/provider_view_model.h"

namespace vantrel {

/// The application root: gives the window the locale of the selected language, and follows
/// its changes.
class VantrelApp : public vantrel::ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString localeName READ localeName NOTIFY localeChanged)
public:
    explicit VantrelApp(QObject* parent = nullptr);

    /// Language and country of the selected language (script dropped).
    [[nodiscard]] QLocale locale() const { return m_locale; }
    /// The same as a name for Qt.locale(), e.g. "en_US" or "es_ES".
    [[nodiscard]] QString localeName() const { return m_locale.name(); }

Q_SIGNALS:
    void localeChanged();

protected:
    void start() override;

private:
    QLocale m_locale;
};

}  // namespace vantrel
