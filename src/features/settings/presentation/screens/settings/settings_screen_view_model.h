#pragma once

#include <QtQml/qqmlregistration.h>
#include <QUrl>

#include "core/data/models/settings.h"
#include "core/providers/provider_view_model.h"

namespace vantrel {

/// The settings page's view of the background settings, and its two background operations.
class SettingsScreenViewModel : public ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// The background switch.
    Q_PROPERTY(bool showBackgroundImage READ showBackgroundImage NOTIFY changed)
    /// The stored picture for the preview; empty when no file exists at the stored path.
    Q_PROPERTY(QUrl backgroundImageSource READ backgroundImageSource NOTIFY changed)
    Q_PROPERTY(bool hasBackgroundImage READ hasBackgroundImage NOTIFY changed)
    /// Vantrel's version, for the "About" row.
    Q_PROPERTY(QString version READ version CONSTANT)
public:
    explicit SettingsScreenViewModel(QObject* parent = nullptr);

    [[nodiscard]] bool showBackgroundImage() const { return m_settings.showBackgroundImage(); }
    [[nodiscard]] QUrl backgroundImageSource() const { return m_imageSource; }
    [[nodiscard]] bool hasBackgroundImage() const { return !m_imageSource.isEmpty(); }
    [[nodiscard]] static QString version();

    /// Saves the switch's new state with the stored picture path unchanged.
    Q_INVOKABLE void setShowBackgroundImage(bool show);
    /// Lets the user choose a picture (the file dialog).
    Q_INVOKABLE void pickBackgroundFile();

Q_SIGNALS:
    /// Also emitted when an operation failed, so that the controls return to the stored state.
    void changed();

protected:
    void start() override;

private:
    Settings m_settings;
    QUrl m_imageSource;
};

}  // namespace vantrel
