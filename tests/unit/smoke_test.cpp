/*
 * Smoke test confirming the build links and toString formats a CommandName.
 */
#include <gtest/gtest.h>

#include "core/data/entities/commands/base_command.h"

// Expected form is type name, dot, then enumerator name.
TEST(Smoke, builds) { EXPECT_EQ(vantrel::toString(vantrel::CommandName::makedir), "CommandName.makedir"); }
