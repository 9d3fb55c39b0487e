/*
 * Tests NavigationBridge, which reports the router's location as backEnabled and
 * settingsActionVisible, opens settings, goes back and maps routes to QML page URLs. The fixture
 * attaches the bridge to a fresh ProviderContainer and keeps the container's router, so pushes
 * made on m_router are seen by the bridge. Preferences are isolated and start in US English.
 * Parameterised cases check both flags on each of the four routes.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/navigation_bridge.h"
#include "core/localization/localization_service.h"
#include "core/navigation/router.h"
#include "features/settings/presentation/controllers/settings_controller.h"
#include "support/isolated_preferences.h"
#include "support/printers.h"

namespace vantrel {
namespace {

class NavigationBridgeTest : public ::testing::Test {
protected:
    // Runs in the constructor body, after every member including m_router is initialised, so the
    // bridge and the test share the container's router.
    NavigationBridgeTest() { m_bridge.attach(m_container); }

    // Declared first, so it is built before the container and bridge and destroyed after them.
    testing::IsolatedPreferences m_preferences{Locale("en", "US")};
    ProviderContainer m_container;
    NavigationBridge m_bridge;
    std::shared_ptr<Router> m_router = m_container.read(routerProvider);
};

// One route and the two flags the bridge must report while it is the location.
struct RouteCase {
    const char* path;
    bool backEnabled;
    bool settingsActionVisible;
};

// Lets gtest show a case as its path in failure output.
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.path;
}

class OnEachRoute : public NavigationBridgeTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(OnEachRoute, backButtonAndSettingsActionFollowTheLocation) {
    // Home is where the router starts, so only the other paths are pushed.
    if (QString::fromUtf8(GetParam().path) != "/") m_router->push(GetParam().path);
    EXPECT_EQ(m_bridge.location(), GetParam().path);
    EXPECT_EQ(m_bridge.backEnabled(), GetParam().backEnabled);
    EXPECT_EQ(m_bridge.settingsActionVisible(), GetParam().settingsActionVisible);
}

// Only home disables back, and only settings hides the settings action.
INSTANTIATE_TEST_SUITE_P(Routes, OnEachRoute,
                         ::testing::Values(RouteCase{"/", false, true},
                                           RouteCase{"/program_actions_editor", true, true},
                                           RouteCase{"/installation", true, true},
                                           RouteCase{"/settings", true, false}));

// The connected lambda records the locale state at the moment pushed is emitted, proving
// openSettings writes the language in use, Spanish here, before pushing settings; the selected
// localization then names it Español.
TEST_F(NavigationBridgeTest, settingsActionSetsTheLanguageInUseThenOpensSettings) {
    m_container.read(localizationServiceProvider)->setLocale(Locale("es"));
    std::optional<Locale> stateWhenPushed;
    QObject::connect(&m_bridge, &NavigationBridge::pushed,
                     [&] { stateWhenPushed = m_container.read(localeStateProvider); });

    m_bridge.openSettings();

    EXPECT_EQ(m_bridge.location(), "/settings");
    EXPECT_EQ(stateWhenPushed, Locale("es")) << "the state is set before the page opens";
    EXPECT_EQ(m_container.read(selectedLocalizationProvider).name, QString::fromUtf8("Español"));
}

TEST_F(NavigationBridgeTest, everyOpeningOfSettingsResetsTheLocaleStateToTheLanguageInUse) {
    m_bridge.openSettings();
    // Stands for a language picked on the settings page and never applied.
    m_container.set(localeStateProvider, std::optional<Locale>(Locale("es")));  // picked, cancelled
    m_bridge.goBack();
    m_bridge.openSettings();
    // Reopening settings must reset the state to en_US rather than keep es.
    EXPECT_EQ(m_container.read(localeStateProvider), Locale("en", "US"));
}

// Back from settings pops once, to the page beneath, not to home.
TEST_F(NavigationBridgeTest, backFromSettingsReturnsToThePageItWasOpenedFrom) {
    m_router->push("/installation");
    m_bridge.openSettings();
    QSignalSpy popped(&m_bridge, &NavigationBridge::popped);
    m_bridge.goBack();
    EXPECT_EQ(m_bridge.location(), "/installation");
    EXPECT_EQ(popped.size(), 1);
}

// The guard always answers false, so goBack asks it once, emits no popped and stays on
// /installation.
TEST_F(NavigationBridgeTest, backOnAPageWhoseGuardKeepsItStays) {
    m_router->push("/installation");
    QObject owner;
    int asked = 0;
    m_router->setBackGuard("/installation", &owner, [&asked] {
        ++asked;
        return false;
    });
    QSignalSpy popped(&m_bridge, &NavigationBridge::popped);
    m_bridge.goBack();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(popped.isEmpty());
    EXPECT_EQ(m_bridge.location(), "/installation");
}

// pageUrlFor gives qrc:/qt/qml/Vantrel/<page>.qml when the module has that file and the
// placeholder otherwise: TitleBar exists, NoSuchScreen does not, and a null route also gets the
// placeholder.
TEST(NavigationPages, aRouteShowsItsScreenOnceTheModuleHasItElseThePlaceholder) {
    const Route built{"/x", "x", "TitleBar", "settings"};
    const Route notBuilt{"/y", "y", "NoSuchScreen", "settings"};
    EXPECT_EQ(NavigationBridge::pageUrlFor(&built), QUrl("qrc:/qt/qml/Vantrel/TitleBar.qml"));
    EXPECT_EQ(NavigationBridge::pageUrlFor(&notBuilt),
              QUrl("qrc:/qt/qml/Vantrel/PlaceholderPage.qml"));
    EXPECT_EQ(NavigationBridge::pageUrlFor(nullptr),
              QUrl("qrc:/qt/qml/Vantrel/PlaceholderPage.qml"));
}

// For each app route, a placeholder page gets its titleKey translated as a title property, which
// must differ from the raw key; a real page gets no properties.
TEST_F(NavigationBridgeTest, thePlaceholderCarriesThePagesTranslatedTitle) {
    for (const Route& route : appRoutes()) {
        const QVariantMap properties = m_bridge.pageProperties(route.path);
        if (m_bridge.pageUrl(route.path).fileName() == "PlaceholderPage.qml") {
            EXPECT_EQ(properties.value("title").toString(),
                      m_container.read(translatorProvider)->tr(route.titleKey));
            EXPECT_NE(properties.value("title").toString(), route.titleKey) << "translated";
        } else {
            EXPECT_TRUE(properties.isEmpty()) << "a real page takes no placeholder title";
        }
    }
}

}  // namespace
}  // namespace vantrel
