/*
 * Follows the settings and keeps the background picture's URL, empty while the background is
 * switched off, emitting changed() only when the URL differs.
 */
#include "features/management/presentation/screens/programs_feed/widgets/wallpaper_view_model.h"

#include "core/data/models/background_image_url.h"
#include "core/providers/settings_providers.h"

namespace vantrel {

WallpaperViewModel::WallpaperViewModel(QObject* parent) : ProviderViewModel(parent) {}

void WallpaperViewModel::start() {
    follow(settingsProvider, [this](const Settings& settings) {
        const QUrl source = settings.showBackgroundImage() ? backgroundImageUrl(settings) : QUrl();
        if (source == m_source) return;
        m_source = source;
        Q_EMIT changed();
    });
}

}  // namespace vantrel
