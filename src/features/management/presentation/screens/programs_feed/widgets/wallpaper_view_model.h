#pragma once

#include <QtQml/qqmlregistration.h>
#include <QUrl>

#include "core/providers/provider_view_model.h"

namespace vantrel {

/// The background layer's view of the settings: whether a picture is shown, and which.
class WallpaperViewModel : public ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// True when the background is switched on and its picture file exists.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    /// The picture to show; empty when none is shown.
    Q_PROPERTY(QUrl source READ source NOTIFY changed)
public:
    explicit WallpaperViewModel(QObject* parent = nullptr);

    [[nodiscard]] bool shown() const { return !m_source.isEmpty(); }
    [[nodiscard]] QUrl source() const { return m_source; }

Q_SIGNALS:
    void changed();

protected:
    void start() override;

private:
    QUrl m_source;
};

}  // namespace vantrel
