#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QStringList>

#include "core/providers/provider_view_model.h"
#include "features/settings/presentation/controllers/application_localization.h"

namespace vantrel {

/// The language chooser and its restart dialog: the offered languages, the selected one, and
/// choosing, confirming or cancelling a change.
class ChangeLanguageViewModel : public ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// The offered languages' names, in order.
    Q_PROPERTY(QStringList languageNames READ languageNames NOTIFY languagesChanged)
    /// The position of the selected language among them.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    /// A confirmed change could not restart the application: it shows from the next start.
    Q_PROPERTY(bool restartFailed READ restartFailed NOTIFY restartFailedChanged)
    /// A confirmed restart is under way.
    Q_PROPERTY(bool restarting READ restarting NOTIFY restartingChanged)
public:
    explicit ChangeLanguageViewModel(QObject* parent = nullptr);

    [[nodiscard]] QStringList languageNames() const;
    [[nodiscard]] int selectedIndex() const { return m_selectedIndex; }
    [[nodiscard]] bool restartFailed() const { return m_restartFailed; }
    [[nodiscard]] bool restarting() const { return m_restarting; }

    /// The user picked the language at index: the language state remembers the one it leaves
    /// and takes the picked one. True when the restart dialog is to be asked; false for the
    /// language already selected or an index out of range.
    Q_INVOKABLE bool choose(int index);
    /// The dialog's confirmation: saves the language and restarts the application.
    Q_INVOKABLE void confirm();
    /// The dialog's cancellation: the language state returns to the one before the pick.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void languagesChanged();
    void selectedIndexChanged();
    void restartFailedChanged();
    void restartingChanged();

protected:
    void start() override;

private:
    void setRestarting(bool restarting);

    QList<ApplicationLocalization> m_languages;
    int m_selectedIndex = 0;
    bool m_restartFailed = false;
    bool m_restarting = false;
};

}  // namespace vantrel
