// The running level as its objects see it: the park points, gates, bags, water, pointer and
// objective panel report to it and use the scene parts declared here. The level controller
// (gameplay/GameManager) implements it and fills these fields from its scene, so the objects of
// this folder never depend on the controller itself.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class Animator;
class AudioSource;
class Image;
class Text;

class LevelRun : public Component {
  public:
    /// The level being played (reads as missing once its scene is gone).
    static inline Ref<LevelRun> current;

    // Reports from the level objects.
    /// A vehicle was parked on a loading or driving level (the counter goes down).
    virtual void PointsDecrement() = 0;
    /// A car was driven off on an unloading level (the counter goes up).
    virtual void PointsIncrement() = 0;
    /// The vehicle fell into the water.
    virtual void GameOver() = 0;
    /// The button click.
    virtual void PlayClick() = 0;

    int Points = 0;                               // the level's counter
    Array<Ref<Transform>> LoadCarStartPositions;  // the level's car places, filled by staging

    Ref<SceneObject> HowToPlayPanel;   // the control choice after the objective
    Ref<SceneObject> drivingCam;       // the kit's driving camera
    Ref<SceneObject> drivingControls;  // the kit's on-screen driving controls
    Ref<SceneObject> driverCam;        // the on-foot camera
    Ref<SceneObject> driver;           // the on-foot driver

    Array<Ref<SceneObject>> truckParkPointMode2;  // mode 1: park points of driving levels 2, 6, 9
    Ref<Animator> gateAnim, shiGarageDoorAnim, shipEnterDoorAnim;
    Ref<Image> coinsImg;  // cash pop-up
    Ref<Text> coinsTxt;
    Ref<AudioSource> gateOpenCloseSound, cashCollectSound;
};

}  // namespace ah
