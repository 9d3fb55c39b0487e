/*
 * Follows the selected localisation and turns its locale into a QLocale, emitting localeChanged()
 * only when that QLocale differs from the one held.
 */
#include "app/vantrel_app.h"

#include "features/settings/presentation/controllers/settings_controller.h"

namespace vantrel {

VantrelApp::VantrelApp(QObject* parent) : ProviderViewModel(parent) {}

void VantrelApp::start() {
    follow(selectedLocalizationProvider, [this](const ApplicationLocalization& selected) {
        const QLocale locale = selected.locale.toQLocale();
        if (locale == m_locale) return;
        m_locale = locale;
        Q_EMIT localeChanged();
    });
}

}  // namespace vantrel
