/*
 * Tests Router on its own: its four routes in a fixed order, a stack that starts at home, grows
 * with push and shrinks with pop, and rejects unknown paths without a signal. Back is
 * table-driven: it pops, stays at home, or on the installation page stays and emits
 * cancelInstallationRequested instead of popping.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/router.h"

namespace vantrel {
namespace {

TEST(Router, registersTheFourRoutesInOrderAndStartsAtHome) {
    Router router;
    QStringList paths;
    for (const Route& route : router.routes()) paths << route.path;
    EXPECT_EQ(paths, (QStringList{"/", "/program_actions_editor", "/installation", "/settings"}));
    EXPECT_EQ(router.location(), "/");
    EXPECT_FALSE(router.canPop());
}

// locationChanged fires once per change: two pushes and two pops give 4, and the refused pop at
// home adds none.
TEST(Router, pushStacksPagesAndPopReturnsToThePageBeneath) {
    Router router;
    QSignalSpy locations(&router, &Router::locationChanged);
    ASSERT_TRUE(router.push("/installation"));
    ASSERT_TRUE(router.push("/settings"));
    EXPECT_EQ(router.stack(), (QStringList{"/", "/installation", "/settings"}));
    ASSERT_TRUE(router.pop());
    EXPECT_EQ(router.location(), "/installation");
    ASSERT_TRUE(router.pop());
    EXPECT_FALSE(router.pop()) << "the home page stays";
    EXPECT_EQ(router.location(), "/");
    EXPECT_EQ(locations.size(), 4);
}

// push answers false for a path outside the routes, leaves the stack as {"/"} and emits no pushed.
TEST(Router, anUnknownPathChangesNothing) {
    Router router;
    QSignalSpy pushed(&router, &Router::pushed);
    EXPECT_FALSE(router.push("/nowhere"));
    EXPECT_EQ(router.stack(), QStringList{"/"});
    EXPECT_TRUE(pushed.isEmpty());
}

// Paths pushed over home, the stack expected after one back, and whether back must ask to cancel
// the installation.
struct BackCase {
    QStringList pushes;
    QStringList stackAfterBack;
    bool asksToCancel;
};

void PrintTo(const BackCase& c, std::ostream* os) {
    *os << "back after /" << c.pushes.join(" /").toStdString();
}

class RouterBack : public ::testing::TestWithParam<BackCase> {};

TEST_P(RouterBack, followsTheBackButtonRules) {
    Router router;
    for (const QString& path : GetParam().pushes) ASSERT_TRUE(router.push(path));
    QSignalSpy cancel(&router, &Router::cancelInstallationRequested);
    router.back();
    EXPECT_EQ(router.stack(), GetParam().stackAfterBack);
    EXPECT_EQ(cancel.size(), GetParam().asksToCancel ? 1 : 0);
}

// From settings or the editor back pops to home; on installation it stays and asks to cancel; from
// settings opened over installation it pops to installation without asking; at home nothing
// changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouterBack,
    ::testing::Values(BackCase{{}, {"/"}, false}, BackCase{{"/settings"}, {"/"}, false},
                      BackCase{{"/program_actions_editor"}, {"/"}, false},
                      BackCase{{"/installation"}, {"/", "/installation"}, true},
                      BackCase{{"/installation", "/settings"}, {"/", "/installation"}, false}));

}  // namespace
}  // namespace vantrel
