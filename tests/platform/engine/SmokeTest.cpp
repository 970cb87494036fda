/*
 * Checks that an engine can be built and starts without an active scene.
 */
#include <gtest/gtest.h>
#include "platform/engine/Core.h"
using namespace ah;
TEST(Smoke, Builds) { Engine e; EXPECT_EQ(e.ActiveScene(), nullptr); }
