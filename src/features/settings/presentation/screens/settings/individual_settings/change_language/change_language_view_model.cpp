/*
 * Backs the language chooser by mirroring two providers, the offered languages and the selected
 * one, into an index-based list for QML. A pick stores the outgoing locale in
 * lastVisibleLocaleStateProvider before setting the new one, so cancel can put it back and confirm
 * can pass it to the restart use case. A restart that throws or reports false clears restarting
 * and raises restartFailed once.
 */
#include "features/settings/presentation/screens/settings/individual_settings/change_language/change_language_view_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QtDebug>

#include "features/settings/presentation/controllers/settings_controller.h"
#include "features/settings/presentation/providers/usecase_providers.h"

namespace vantrel {

ChangeLanguageViewModel::ChangeLanguageViewModel(QObject* parent) : ProviderViewModel(parent) {}

void ChangeLanguageViewModel::start() {
    follow(applicationLocalizationsProvider, [this](const QList<ApplicationLocalization>& all) {
        if (all == m_languages) return;
        m_languages = all;
        Q_EMIT languagesChanged();
    });
    follow(selectedLocalizationProvider, [this](const ApplicationLocalization& selected) {
        // indexOf gives -1 for a selection missing from m_languages; that case and an unchanged
        // index emit nothing.
        const int index = static_cast<int>(m_languages.indexOf(selected));
        if (index < 0 || index == m_selectedIndex) return;
        m_selectedIndex = index;
        Q_EMIT selectedIndexChanged();
    });
}

QStringList ChangeLanguageViewModel::languageNames() const {
    QStringList names;
    for (const auto& language : m_languages) names << language.name;
    return names;
}

bool ChangeLanguageViewModel::choose(int index) {
    // With two languages and index 0 selected, choose(1) goes on, while choose(0), choose(2) and
    // choose(-1) return false and change no state.
    if (!isAttached() || index < 0 || index >= m_languages.size() || index == m_selectedIndex)
        return false;
    auto& c = container();
    c.set(lastVisibleLocaleStateProvider, c.read(localeStateProvider));
    c.set(localeStateProvider, std::optional<Locale>(m_languages.at(index).locale));
    return true;
}

void ChangeLanguageViewModel::cancel() {
    if (!isAttached()) return;
    auto& c = container();
    c.set(localeStateProvider, c.read(lastVisibleLocaleStateProvider));
}

void ChangeLanguageViewModel::confirm() {
    if (!isAttached()) return;
    if (m_restarting) return;
    setRestarting(true);
    auto restart = container().read(restartApplicationUsecaseProvider);
    auto task = restart->call(container().read(localeStateProvider));
    // The coroutine holds a QPointer, which turns null if the view model is destroyed first; a
    // thrown error is logged and counts as not restarted.
    [](QCoro::Task<bool> running, QPointer<ChangeLanguageViewModel> self) -> QCoro::Task<> {
        bool restarted = false;
        try {
            restarted = co_await std::move(running);
        } catch (const std::exception& error) {
            qWarning().noquote() << "Restarting failed:" << error.what();
        }
        if (!self || restarted) co_return;
        self->setRestarting(false);
        if (!self->m_restartFailed) {
            self->m_restartFailed = true;
            Q_EMIT self->restartFailedChanged();
        }
    }(std::move(task), this);
}

void ChangeLanguageViewModel::setRestarting(bool restarting) {
    if (restarting == m_restarting) return;
    m_restarting = restarting;
    Q_EMIT restartingChanged();
}

}  // namespace vantrel
