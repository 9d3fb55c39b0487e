#include <gtest/gtest.h>

#include "core/navigation/route_paths.h"
#include "routes.h"

namespace vantrel {
namespace {

// Every page the navigation knows has its page in the window, in the same order.
TEST(Routes, everyPathHasItsPageInTheNavigationsOrder) {
    QStringList paths;
    for (const Route& route : appRoutes()) {
        paths << route.path;
        EXPECT_FALSE(route.page.isEmpty()) << route.path.toStdString();
        EXPECT_EQ(findRoute(route.path), &route);
    }
    EXPECT_EQ(paths, route_paths::all());
    EXPECT_EQ(findRoute(QStringLiteral("/nowhere")), nullptr);
}

}  // namespace
}  // namespace vantrel
