#include "app/vantrel_app.h"

#include "core/providers/provider_scope.h"
#include "features/settings/presentation/controllers/settings_controller.h"

namespace vantrel {

VantrelApp::VantrelApp(QObject* parent) : QObject(parent) {
    auto& container = ProviderScope::container();
    m_selected = container.listen<ApplicationLocalization>(
        selectedLocalizationProvider,
        [this](const ApplicationLocalization& selected) {
            const QLocale locale = selected.locale.toQLocale();
            if (locale == m_locale) return;
            m_locale = locale;
            Q_EMIT localeChanged();
        },
        true);
}

}  // namespace vantrel
