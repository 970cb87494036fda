// The app sent to the background and the back key, played on the shipped scenes through the
// harness: a running level opens its pause panel, a stopped one is left alone; the back key
// pauses, resumes from the pause panel and steps back through the menus. And the sound gate
// that silences every voice while the app is away.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "../scenes/HarnessRig.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/MuteGate.h"

namespace ah::test {
namespace {

class AppLifecycle : public HarnessRig {
  protected:
    bool App(const std::string& event) { return Do({{"cmd", "app"}, {"event", event}}).value("took", false); }
};

TEST_F(AppLifecycle, BackgroundPausesOnlyARunningLevel) {
    Do({{"cmd", "load"}, {"scene", "GamePlay"}});
    const std::string ok = "/Canvas/ObjPanel/Box/OKButton";
    for (int i = 0; i < 240 && !Active(ok); ++i) Frames(1);
    ASSERT_TRUE(Active(ok));
    // The objective stands the game still: nothing to pause, no pause panel over it.
    EXPECT_FALSE(App("background"));
    EXPECT_FALSE(Active("/Canvas/PausePanel"));
    ASSERT_TRUE(Click(ok));
    ASSERT_TRUE(Click("/Canvas/HowToPlayPanel/Buttons"));
    Frames(5);
    ASSERT_EQ(Time::timeScale(), 1.f);

    EXPECT_TRUE(App("background"));
    EXPECT_TRUE(Active("/Canvas/PausePanel"));
    EXPECT_EQ(Time::timeScale(), 0.f);
    Frames(30);  // still paused when the player comes back
    EXPECT_TRUE(Active("/Canvas/PausePanel"));
    EXPECT_FALSE(App("background")) << "a paused level is not paused twice";
    EXPECT_TRUE(
        Do({{"cmd", "get"}, {"type", "GameManager"}, {"component", "GameManager"}, {"field", "pauseClick"}})
            .value("value", 0) == 1);

    // Back resumes from the pause panel (its Resume button) and pauses again.
    EXPECT_TRUE(App("back"));
    EXPECT_FALSE(Active("/Canvas/PausePanel"));
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(App("back"));
    EXPECT_TRUE(Active("/Canvas/PausePanel"));
}

TEST_F(AppLifecycle, BackStepsBackThroughTheMenus) {
    Do({{"cmd", "load"}, {"scene", "MainMenu"}});
    for (int i = 0; i < 900 && !Active("/Canvas/MMPanel/SettingBtn"); ++i) Frames(1);
    ASSERT_TRUE(Active("/Canvas/MMPanel/SettingBtn"));
    EXPECT_FALSE(App("background")) << "menus have nothing to pause";

    ASSERT_TRUE(Click("/Canvas/MMPanel/SettingBtn"));
    ASSERT_TRUE(Active("/Canvas/SettingPanel"));
    EXPECT_TRUE(App("back"));
    Frames(2);
    EXPECT_FALSE(Active("/Canvas/SettingPanel"));
    EXPECT_TRUE(Active("/Canvas/MMPanel"));

    // On the main menu the back key asks to leave; back again answers no.
    EXPECT_TRUE(App("back"));
    Frames(2);
    EXPECT_TRUE(Active("/Canvas/ExitPanel"));
    EXPECT_TRUE(App("back"));
    Frames(2);
    EXPECT_FALSE(Active("/Canvas/ExitPanel"));
    EXPECT_FALSE(Application::QuitRequested());
}

// Records what reaches the device.
struct DeviceProbe : AudioBackend {
    std::map<uint64_t, float>* volumes;
    explicit DeviceProbe(std::map<uint64_t, float>* v) : volumes(v) {}
    void Start(uint64_t voice, const AudioClip&, const VoiceParams& p) override {
        (*volumes)[voice] = p.volume;
    }
    void Update(uint64_t voice, const VoiceParams& p) override { (*volumes)[voice] = p.volume; }
    void Stop(uint64_t voice, float) override { volumes->erase(voice); }
    void SetListener(const Vec3&, const Quat&) override {}
};

TEST(MuteGate, SilencesEveryVoiceAndBringsBackWhatTheyAskedFor) {
    std::map<uint64_t, float> device;
    MuteGate gate(std::make_unique<DeviceProbe>(&device));
    AudioClip clip;
    gate.Start(1, clip, VoiceParams{0.8f, 1, true});
    gate.Start(2, clip, VoiceParams{0.3f, 1, false});
    gate.SetMuted(true);
    EXPECT_EQ(device, (std::map<uint64_t, float>{{1, 0.f}, {2, 0.f}}));
    // While muted, voices change and start silently; a stopped voice does not come back.
    gate.Update(1, VoiceParams{0.5f, 1, true});
    gate.Start(3, clip, VoiceParams{1, 1, false});
    gate.Stop(2, 0);
    EXPECT_EQ(device, (std::map<uint64_t, float>{{1, 0.f}, {3, 0.f}}));
    gate.SetMuted(false);
    EXPECT_EQ(device, (std::map<uint64_t, float>{{1, 0.5f}, {3, 1.f}}));
}

}  // namespace
}  // namespace ah::test
