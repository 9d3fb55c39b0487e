#include "features/settings/presentation/screens/settings/settings_screen_view_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QtDebug>

#include "core/async/detached.h"
#include "core/data/models/background_image_url.h"
#include "core/version/version.h"
#include "features/settings/presentation/providers/controller_providers.h"

namespace vantrel {

namespace {

/// Runs an operation to its end; a failure leaves the page as it was (it shows no errors), so
/// it is logged and the page is told to show the stored state again.
void runOperation(QCoro::Task<> operation, const QPointer<SettingsScreenViewModel>& page,
                  const QString& what) {
    detached(std::move(operation), what, [page](const QString&) {
        if (page) Q_EMIT page->changed();
    });
}

}  // namespace

SettingsScreenViewModel::SettingsScreenViewModel(QObject* parent) : ProviderViewModel(parent) {}

void SettingsScreenViewModel::start() {
    follow(settingsProvider, [this](const Settings& settings) {
        const QUrl source = backgroundImageUrl(settings);
        if (settings == m_settings && source == m_imageSource) return;
        m_settings = settings;
        m_imageSource = source;
        Q_EMIT changed();
    });
}

void SettingsScreenViewModel::setShowBackgroundImage(bool show) {
    if (!isAttached()) return;
    if (show == m_settings.showBackgroundImage()) return;
    auto controller = container().read(settingsControllerProvider);
    auto update = controller->updateSettings(m_settings.copyWith(show));
    runOperation(std::move(update), this, QStringLiteral("Saving the background setting"));
}

void SettingsScreenViewModel::pickBackgroundFile() {
    if (!isAttached()) return;
    auto controller = container().read(settingsControllerProvider);
    auto pick = controller->pickBackgroundFile();
    runOperation(std::move(pick), this, QStringLiteral("Choosing a background picture"));
}

QString SettingsScreenViewModel::version() {
    return vantrelVersion();
}

}  // namespace vantrel
