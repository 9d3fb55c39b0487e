/*
 * Tests the Router's navigation stack. The router knows four paths in a fixed order and starts
 * with only "/" on the stack. push accepts only known paths, and pop never removes the home page;
 * both are checked through the stack and the signals they emit. A table of back() cases shows that
 * a guard registered for the installation path is consulted only when that page is on top and its
 * owner object still exists, and that a refusal keeps the page.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/navigation/router.h"

namespace vantrel {
namespace {

TEST(Router, knowsTheFourPagesInOrderAndStartsAtHome) {
    Router router;
    EXPECT_EQ(router.paths(),
              (QStringList{"/", "/program_actions_editor", "/installation", "/settings"}));
    EXPECT_EQ(router.location(), "/");
    // With only the home page on the stack there is nothing to pop.
    EXPECT_FALSE(router.canPop());
}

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
    // Four signals: two pushes and two successful pops; the refused third pop emits nothing.
    EXPECT_EQ(locations.size(), 4);
}

TEST(Router, anUnknownPathChangesNothing) {
    Router router;
    QSignalSpy pushed(&router, &Router::pushed);
    EXPECT_FALSE(router.push("/nowhere"));
    EXPECT_EQ(router.stack(), QStringList{"/"});
    // A rejected push leaves the stack at home and emits no pushed signal.
    EXPECT_TRUE(pushed.isEmpty());
}

/// How the page on top answers the back action in a case.
enum class Guard { none, allows, refuses, ownerGone };

// A back() scenario: the paths pushed after the start at "/", the guard set for the installation
// page, the stack expected afterwards, and whether the guard callback must run exactly once.
struct BackCase {
    QStringList pushes;
    Guard guard;
    QStringList stackAfterBack;
    bool guardAsked;
};

// Gives GoogleTest a readable name for each case in failure output instead of a byte dump; the
// guard is printed as its enum's integer.
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << "back after /" << c.pushes.join(" /").toStdString() << " with guard "
        << static_cast<int>(c.guard);
}

class RouterBack : public ::testing::TestWithParam<BackCase> {};

// The guard belongs to the installation page: it decides only there, and only while its
// owner lives.
TEST_P(RouterBack, popsUnlessTheGuardOfThePageOnTopKeepsIt) {
    const BackCase& c = GetParam();
    Router router;
    for (const QString& path : c.pushes) ASSERT_TRUE(router.push(path));
    // The owner is made in every case, so the ownerGone case can destroy it after the guard is
    // registered.
    auto owner = std::make_unique<QObject>();
    int asked = 0;
    if (c.guard != Guard::none) {
        // The callback counts its calls and lets the page go only for Guard::allows.
        router.setBackGuard(route_paths::installation, owner.get(), [&asked, &c] {
            ++asked;
            return c.guard == Guard::allows;
        });
    }
    // Destroying the owner after registration must make back() behave as if no guard were set.
    if (c.guard == Guard::ownerGone) owner.reset();
    router.back();
    EXPECT_EQ(router.stack(), c.stackAfterBack);
    EXPECT_EQ(asked, c.guardAsked ? 1 : 0);
}

// The last case shows a guard ignored while another page is on top: settings is popped even though
// the installation guard would refuse.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouterBack,
    ::testing::Values(
        BackCase{{}, Guard::none, {"/"}, false}, BackCase{{}, Guard::refuses, {"/"}, false},
        BackCase{{"/settings"}, Guard::none, {"/"}, false},
        BackCase{{"/program_actions_editor"}, Guard::refuses, {"/"}, false},
        BackCase{{"/installation"}, Guard::none, {"/"}, false},
        BackCase{{"/installation"}, Guard::refuses, {"/", "/installation"}, true},
        BackCase{{"/installation"}, Guard::allows, {"/"}, true},
        BackCase{{"/installation"}, Guard::ownerGone, {"/"}, false},
        BackCase{{"/installation", "/settings"}, Guard::refuses, {"/", "/installation"}, false}));

}  // namespace
}  // namespace vantrel
