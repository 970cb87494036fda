// Level timer: the "mm:ss" label, counting in scaled time, hiding once run out.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "level/TimerController.h"
#include "platform/ui/Text.h"

using namespace ah;
using namespace ah::test;

namespace {

class TimerTest : public LevelFixture {
  protected:
    TimerController& MakeTimer(float timeLeft, bool counting = true) {
        SceneObject& display = Make("Timer");
        auto& t = Make("TimerController").AddComponent<TimerController>();
        t.TimerObject = display;
        t.TimerText = display.AddComponent<Text>();
        t.time = timeLeft;
        t.isTime = counting;
        return t;
    }
};

TEST(TimerLabel, WholeSecondsRoundedHalvesToEvenNeverSixtySeconds) {
    struct Case {
        float left;
        const char* label;
        int minutes, seconds;
    };
    const Case cases[] = {
        {125.3f, "02:05", 2, 5}, {9.4f, "00:09", 0, 9},   {59.6f, "01:00", 1, 0},   {59.5f, "01:00", 1, 0},
        {58.5f, "00:58", 0, 58}, {119.6f, "02:00", 2, 0}, {0.5f, "00:00", 0, 0},    {1.5f, "00:02", 0, 2},
        {-0.1f, "00:00", 0, 0},  {-0.6f, "00:00", 0, 0},  {6000, "100:00", 100, 0}, {NAN, "00:00", 0, 0},
    };
    for (const Case& c : cases) {
        int m = -1, s = -1;
        EXPECT_EQ(TimerController::Label(c.left, &m, &s), c.label) << c.left;
        EXPECT_EQ(m, c.minutes) << c.left;
        EXPECT_EQ(s, c.seconds) << c.left;
    }
}

TEST_F(TimerTest, CountsInScaledTimeAndStandsStillWhilePaused) {
    auto& t = MakeTimer(90);
    Play();
    RunFor(1);
    EXPECT_NEAR(t.time, 89, 1e-3f);
    EXPECT_EQ(t.TimerText->text, "01:29");
    EXPECT_TRUE(t.TimerObject->ActiveSelf());
    Time::SetTimeScale(0);
    RunFor(5);
    EXPECT_NEAR(t.time, 89, 1e-3f);
    EXPECT_TRUE(t.TimerObject->ActiveSelf());
}

TEST_F(TimerTest, TheStepBelowZeroStillLabelsThenTheTimerHidesAndFreezes) {
    auto& t = MakeTimer(0.2f);
    Play();
    Frames(1, 0.3f);
    EXPECT_NEAR(t.time, -0.1f, 1e-5f);
    EXPECT_EQ(t.TimerText->text, "00:00");
    EXPECT_TRUE(t.TimerObject->ActiveSelf());
    Frames(1, 0.3f);
    EXPECT_FALSE(t.TimerObject->ActiveSelf());
    EXPECT_NEAR(t.time, -0.1f, 1e-5f);
}

TEST_F(TimerTest, HiddenAndStillUntilTheLevelStartsIt) {
    auto& t = MakeTimer(30, false);
    Play();
    EXPECT_EQ(TimerController::instance.Get(), &t);  // published when enabled, before any start
    RunFor(1);
    EXPECT_FALSE(t.TimerObject->ActiveSelf());
    EXPECT_EQ(t.time, 30);
}

}  // namespace

// The label is written again only when the second changes, so whatever else writes the text, or
// a time set from outside (a bonus, the harness), must still show on the next frame.
TEST_F(TimerTest, TheLabelFollowsTheTimeWhateverElseWroteTheTextOrTheTime) {
    auto& t = MakeTimer(10.2f);
    Play();
    Frames(1, 0.1f);
    EXPECT_EQ(t.TimerText->text, "00:10");
    t.TimerText->text = "hello";
    Frames(1, 0.01f);
    EXPECT_EQ(t.TimerText->text, "00:10");
    t.seconds = 4;  // a stale display figure written from outside
    t.time = 4.2f;
    Frames(1, 0.01f);
    EXPECT_EQ(t.TimerText->text, "00:04");
    EXPECT_EQ(t.seconds, 4);
    t.time = 125;
    Frames(1, 0.01f);
    EXPECT_EQ(t.TimerText->text, "02:05");
    EXPECT_EQ(t.minutes, 2);
}
