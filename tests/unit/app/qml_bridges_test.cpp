/*
 * Checks the two QML-facing bridges against a container whose stored preference is Spanish:
 * VantrelApp's locale follows localeStateProvider, and LocalizationBridge gives texts in the
 * language in use.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/localization_bridge.h"
#include "app/vantrel_app.h"
#include "features/settings/presentation/controllers/settings_controller.h"
#include "support/isolated_preferences.h"
#include "support/printers.h"

namespace vantrel {
namespace {

class QmlBridges : public ::testing::Test {
protected:
    testing::IsolatedPreferences m_preferences{Locale("es")};
    ProviderContainer m_container;
};

TEST_F(QmlBridges, applicationLocaleFollowsTheSelectedLanguage) {
    VantrelApp app;
    app.attach(m_container);
    // The stored preference is Spanish, yet localeName stays en_US until localeStateProvider is
    // set, so the app locale follows that state, not the stored preference.
    EXPECT_EQ(app.localeName(), "en_US") << "English until the language state is set";
    QSignalSpy changed(&app, &VantrelApp::localeChanged);
    m_container.set(localeStateProvider, std::optional<Locale>(Locale("es")));
    EXPECT_EQ(app.locale().language(), QLocale::Spanish);
    EXPECT_EQ(changed.size(), 1);
    // en_GB is not offered, so the app falls back to en_US instead of keeping Spanish.
    m_container.set(localeStateProvider, std::optional<Locale>(Locale("en", "GB")));
    EXPECT_EQ(app.localeName(), "en_US") << "a language that is not offered selects English";
}

// Texts come from the Spanish preference; text fills placeholders from the argument list, and
// plural with no arguments uses the count as the argument, so 5 gives "Instalar 5 programas".
TEST_F(QmlBridges, qmlTextsComeFromTheLanguageInUse) {
    LocalizationBridge localization(nullptr);
    localization.attach(m_container);
    EXPECT_EQ(localization.text("settings"), QString::fromUtf8("Configuración"));
    EXPECT_EQ(localization.text("deleteProgramConfirmationMessage", {"Editor"}),
              QString::fromUtf8("¿Eliminar el programa «Editor»?"));
    EXPECT_EQ(localization.plural("installSelectedPrograms", 5), "Instalar 5 programas")
        << "without arguments the count is the argument";
}

}  // namespace
}  // namespace vantrel
