// What the frame pacing decides, on a clock the test moves by hand: how long frames last with and
// without vsync, at the display's rate or the 60 Hz stand-in, and what a hidden window does.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/FramePacing.h"

using namespace ah;

namespace {

// Time passes only when the game "works", sleeps or waits.
struct FakeClock : FramePacing::Clock {
    double t = 100;
    double oversleep = 0;  // each sleep wakes this much late
    int sleeps = 0;
    std::vector<double> waits;
    double Now() override { return t; }
    void SleepUntil(double when) override {
        ++sleeps;
        t = std::max(t, when + oversleep);
    }
    void WaitForEvent(double seconds) override {
        waits.push_back(seconds);
        t += seconds;
    }
};

// With working vsync the swap returns at the display's next refresh.
double NextVblank(double t, double hz) {
    double period = 1.0 / hz;
    return (static_cast<long>(t / period) + 1) * period;
}

TEST(FramePacingTest, FramesLastTheDisplaysPeriodWhereTheSwapDoesNotWait) {
    struct Case {
        const char* what;
        bool paced, vsync;
        int reportedHz;
        double work;         // seconds the game spends on a frame, the swap included
        double swapWaitsHz;  // > 0: the swap really waits for a display of this rate
        double oversleep;
        double framePeriod;  // expected
        bool sleeps;
    };
    const Case cases[] = {
        {"fixed frames (screenshots, tests) run flat out", false, false, 60, 0.002, 0, 0, 0.002, false},
        {"no vsync: capped at the display's 60 Hz", true, false, 60, 0.002, 0, 0, 1.0 / 60, true},
        {"no vsync on a 144 Hz display", true, false, 144, 0.002, 0, 0, 1.0 / 144, true},
        {"no vsync, rate unknown: 60 Hz", true, false, 0, 0.002, 0, 0, 1.0 / 60, true},
        {"no vsync, implausible rate: 60 Hz", true, false, 5, 0.002, 0, 0, 1.0 / 60, true},
        {"slow frames are not slowed further", true, false, 60, 0.040, 0, 0, 0.040, false},
        {"late wake-ups do not add up", true, false, 60, 0.002, 0, 0.0007, 1.0 / 60, true},
        {"vsync that waits: no sleeping at all", true, true, 60, 0.002, 60, 0, 1.0 / 60, false},
        {"vsync on a display a little faster than reported", true, true, 60, 0.002, 61, 0, 1.0 / 61, false},
        {"vsync the driver ignores: capped all the same", true, true, 60, 0.002, 0, 0, 1.0 / 60, true},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        clock.oversleep = c.oversleep;
        FramePacing pacing(clock, c.paced, c.vsync, c.reportedHz);
        const int frames = 120;
        double first = 0;
        for (int f = 0; f < frames + 1; ++f) {
            ASSERT_TRUE(pacing.BeginFrame(true));
            clock.t += c.work;
            if (c.swapWaitsHz > 0) clock.t = NextVblank(clock.t, c.swapWaitsHz);
            pacing.EndFrame();
            if (f == 0) first = clock.t;
        }
        EXPECT_NEAR((clock.t - first) / frames, c.framePeriod, 1e-5) << c.what;
        EXPECT_EQ(clock.sleeps > 0, c.sleeps) << c.what;
        EXPECT_TRUE(clock.waits.empty()) << c.what;
    }
}

TEST(FramePacingTest, AHiddenWindowWaitsForEventsAndComesBackWithoutRushing) {
    FakeClock clock;
    FramePacing pacing(clock, true, false, 60);
    pacing.BeginFrame(true);
    pacing.EndFrame();
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(pacing.BeginFrame(false));  // three seconds minimised
    EXPECT_EQ(clock.waits, std::vector<double>(30, FramePacing::kHiddenWait));
    // Shown again: the first frame lasts one period, not a burst of frames to make up the time.
    const double shown = clock.t;
    ASSERT_TRUE(pacing.BeginFrame(true));
    clock.t += 0.001;
    pacing.EndFrame();
    EXPECT_NEAR(clock.t - shown, 1.0 / 60, 1e-9);
}

}  // namespace
