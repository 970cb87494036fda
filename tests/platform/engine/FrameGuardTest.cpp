// The windowed loop's guard: a frame that throws is logged and the game goes on; frame after
// frame failing ends the game with the message.
#include <gtest/gtest.h>

#include "platform/engine/Core.h"
#include "platform/engine/FrameGuard.h"

using namespace ah;

namespace {

TEST(FrameGuardTest, AFaultedFrameIsLoggedOnceAndTheGameGoesOn) {
    Log::SetEcho(false);
    Engine engine;  // the frame clock behind the fault counts
    FrameGuard guard;
    const int before = Log::NextIndex();
    int frames = 0;
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(guard.Run([&] {
            ++frames;
            if (i % 2 == 0) throw std::out_of_range("number overflow parsing '1e400'");
        }));
    }
    EXPECT_EQ(frames, 10);
    auto lines = Log::Since(before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Frame failed: number overflow parsing '1e400'");
}

TEST(FrameGuardTest, FailingEveryFrameQuitsWithTheMessage) {
    Log::SetEcho(false);
    Engine engine;
    FrameGuard guard;
    int ran = 0;
    while (guard.Run([&] {
        ++ran;
        throw 42;  // not even a std::exception
    })) {
        ASSERT_LT(ran, 1000);
    }
    EXPECT_EQ(ran, FrameGuard::kMaxFaultedFramesInARow);
    EXPECT_EQ(guard.QuitMessage(), "every frame fails, quitting: unknown exception");
}

}  // namespace
