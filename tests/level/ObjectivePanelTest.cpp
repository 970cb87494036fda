// Objective panel: typing one character per frame, the stop on the frame after the last one.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "level/ObjectivePanelController.h"
#include "platform/ui/Text.h"

using namespace ah;
using namespace ah::test;

namespace {

// Checks how the objective text is typed, when the game stops for it and what OK does next.
// ShowObjectivePanel writes the first character itself, each frame adds one more, and the frame
// after the last sets the time scale to 0 and shows the button. OK() starts time again and picks
// the on-foot or the driving objects by mode and level. This fixture has the bare panel;
// ObjectiveOkTest adds a level controller and waits until typing is over.
class ObjectivePanelTest : public LevelFixture {
  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        SceneObject& panel = Make("ObjPanel");
        panel.SetActive(false);
        SceneObject& ok = Make("OK", &panel);
        // The controller sits on an object of its own, outside the panel, so switching the panel
        // off does not switch the controller off.
        auto& p = Make("Objective").AddComponent<ObjectivePanelController>();
        p.ObjPanel = panel;
        p.OKButton = ok;
        p.ObjText = Make("Text", &panel).AddComponent<Text>();
        objective = &p;
        Play();
        Frames(1);
    }
    ObjectivePanelController* objective = nullptr;
};

TEST_F(ObjectivePanelTest, TypesOneCharacterPerFrameAndStopsTheGameOnTheFrameAfterTheLast) {
    const std::string message = "Drive Truck to Park Point...!";
    ASSERT_EQ(message.size(), 29u);
    ObjectivePanelController& p = *objective;
    // ActiveSelf is the button's own switch, so the inactive panel above it does not account for
    // this.
    EXPECT_FALSE(p.OKButton->ActiveSelf());
    p.ShowObjectivePanel(message, true);
    EXPECT_TRUE(p.ObjPanel->ActiveSelf());
    EXPECT_EQ(p.ObjText->text, "D");  // the first character at once
    // Frame n leaves n + 1 characters: "Dr" after frame 1, all 29 after frame 28, with time still
    // running.
    for (int frame = 1; frame <= 28; ++frame) {
        Frames(1);
        ASSERT_EQ(p.ObjText->text, message.substr(0, frame + 1)) << "frame " << frame;
        ASSERT_EQ(Time::timeScale(), 1) << "frame " << frame;
        ASSERT_FALSE(p.OKButton->ActiveSelf());
    }
    Frames(1);  // the 29th frame
    EXPECT_EQ(p.ObjText->text, message);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(p.OKButton->ActiveSelf());
    // Keeps the second argument of ShowObjectivePanel.
    EXPECT_TRUE(p.isTimeScale);
}

TEST_F(ObjectivePanelTest, TypesByCharacterNotByByte) {
    const std::string message = "Üb€r";  // 4 characters in 8 bytes
    EXPECT_EQ(ObjectivePanelController::SplitCharacters(message).Length(), 4);
    objective->ShowObjectivePanel(message, false);
    EXPECT_EQ(objective->ObjText->text, "Ü");
    Frames(1);
    EXPECT_EQ(objective->ObjText->text, "Üb");
    // Two frames add the last two characters, the third stops the game.
    Frames(3);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(objective->isTimeScale);
    // Broken bytes stand alone rather than swallowing their neighbours.
    EXPECT_EQ(ObjectivePanelController::SplitCharacters("a\xC3"
                                                        "b")
                  .Length(),
              3);
}

// Has no SetUp of its own, since mode and level differ by case and must be set before the scene
// starts; each test calls Open instead.
class ObjectiveOkTest : public LevelFixture {
  protected:
    /// The panel and the level controller's on-foot and driving objects, typed out and waiting.
    void Open(int mode, int level, bool timeScale) {
        SetLevel(mode, level);
        gm = &MakeLevelController(level);
        // These start off and the driving pair below starts on, so a change in either direction
        // can be put down to OK().
        for (auto* field : {&gm->driver, &gm->driverCam, &gm->HowToPlayPanel}) {
            SceneObject& o = Make("Obj");
            o.SetActive(false);
            *field = o;
        }
        gm->drivingCam = Make("DrivingCam");
        gm->drivingControls = Make("DrivingControls");
        SceneObject& panel = Make("ObjPanel");
        auto& p = Make("Objective").AddComponent<ObjectivePanelController>();
        p.ObjPanel = panel;
        p.OKButton = Make("OK", &panel);
        p.ObjText = Make("Text", &panel).AddComponent<Text>();
        panel.SetActive(false);
        objective = &p;
        Play();
        Frames(1);
        p.ShowObjectivePanel("Go!", timeScale);
        // "G" is there at once, two frames complete "Go!" and the third stops the game, which OK()
        // is then called on.
        Frames(3);
        ASSERT_EQ(Time::timeScale(), 0);
    }
    GameManager* gm = nullptr;
    ObjectivePanelController* objective = nullptr;
};

TEST_F(ObjectiveOkTest, OkResumesAndPutsTheDriverOnFootOnDrivingLevels) {
    struct Case {
        int mode, level;
        bool onFoot;
    };
    // Level 4 keeps the driving camera and controls in both modes; the other rows swap them for
    // the driver and his camera.
    const Case cases[] = {{0, 5, true},  {0, 4, false}, {1, 6, true},
                          {1, 4, false}, {1, 2, true},  {0, 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        Open(c.mode, c.level, true);
        objective->OK();
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(objective->levelNo, c.level);
        EXPECT_FALSE(objective->ObjPanel->ActiveSelf());
        EXPECT_FALSE(objective->OKButton->ActiveSelf());
        EXPECT_EQ(gm->driver->ActiveSelf(), c.onFoot);
        EXPECT_EQ(gm->driverCam->ActiveSelf(), c.onFoot);
        EXPECT_EQ(gm->drivingCam->ActiveSelf(), !c.onFoot);
        EXPECT_EQ(gm->drivingControls->ActiveSelf(), !c.onFoot);
        EXPECT_TRUE(gm->HowToPlayPanel->ActiveSelf());
        // An empty scene takes over, so the next Open builds its controller and panel afresh; gm
        // and objective must not be used until it has set them again.
        engine.ActivateScene(std::make_unique<Scene>("Next"));
    }
}

// Same mode and level as the second case above, so the flag alone keeps HowToPlayPanel shut, while
// time still resumes.
TEST_F(ObjectiveOkTest, WithoutTimeScaleOkOpensNoControlChoice) {
    Open(0, 4, false);
    objective->OK();
    EXPECT_FALSE(gm->HowToPlayPanel->ActiveSelf());
    EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
