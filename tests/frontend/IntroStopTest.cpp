// The main menu's intro stop: the intro car arriving stops its wheels, shows the menu and goes away.
#include <gtest/gtest.h>

#include "../level/LevelFixture.h"
#include "actors/RotatingAroundXAxis.h"
#include "frontend/MainMenuController.h"
#include "frontend/WheelTireStopRot.h"

using namespace ah;
using namespace ah::test;

namespace {

class IntroStopTest : public LevelFixture {};

TEST_F(IntroStopTest, IntroCarArrivingStopsItsWheelsAndShowsTheMenu) {
    SceneObject& menuObj = Make("MainMenu");
    auto& menu = menuObj.AddComponent<MainMenuController>();
    menu.SetEnabled(false);  // only its panel is used here
    SceneObject& panel = Make("MMPanel");
    panel.SetActive(false);
    menu.MMPanel = panel;
    SceneObject& car = Box("IntroCar", Vec3(0, 0, -30), Vec3(2));
    car.SetTag("CarAnim");
    Body(car, true);
    auto& w1 = Make("Wheel1", &car).AddComponent<RotatingAroundXAxis>();
    auto& w2 = Make("Wheel2", &car).AddComponent<RotatingAroundXAxis>();
    w1.speed = w2.speed = 360;
    w1.SetEnabled(false);
    SceneObject& stopObj = Box("IntroStop", Vec3(0), Vec3(4), true);
    auto& stop = stopObj.AddComponent<WheelTireStopRot>();
    stop.wheel1 = w1.Object();
    stop.wheel2 = w2.Object();
    SceneObject& prop = Box("Prop", Vec3(0, 0, -10), Vec3(1));
    Body(prop, true);
    Play();
    MainMenuController::instance = menu;
    Steps(1);
    EXPECT_TRUE(w1.IsEnabled());  // the stop starts both wheels turning
    EXPECT_TRUE(w2.IsEnabled());
    prop.Xform().SetPosition(Vec3(0));  // another tag: nothing
    Steps(2);
    EXPECT_FALSE(panel.ActiveSelf());
    car.Xform().SetPosition(Vec3(0));
    Steps(1);
    EXPECT_FALSE(w1.IsEnabled());
    EXPECT_FALSE(w2.IsEnabled());
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_FALSE(car.ActiveSelf());
}

}  // namespace
