// The level controller of the "GamePlay" scene: level start and staging (GameManagerStart.cpp,
// GameManagerStaging.cpp), the level counter and stage advance (GameManagerProgress.cpp), outcome
// and in-game menu (GameManagerOutcome.cpp), and the level's driving buttons (GameManagerControls.cpp).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/ProcessFlags.h"
#include "level/LevelRun.h"
#include "platform/engine/Core.h"

namespace ah {

class AudioClip;
class AudioSource;
class Animator;
class Image;
class Text;
class DummyTruckController;

// The scene parts and reports it shares with the level objects are declared in LevelRun.
class GameManager : public LevelRun {
  public:
    // Panels.
    Ref<SceneObject> PausePanel;         // in-game pause menu
    Ref<SceneObject> GameCompletePanel;  // shown when the level is completed
    Ref<SceneObject> GameOverPanel;      // failed with time left (water)
    Ref<SceneObject> TimeUpPanel;        // the countdown ran out
    Ref<SceneObject> RateNowPanel;       // the rate request
    // Start spots on the transporter of trucks 0 to 4 for the cars of an unloading level, one per
    // car; the scene names them "UnloadLevelStartPoints", "UnloadLevelStartPoints1" ... "4".
    std::array<Array<Ref<Transform>>, 5> UnloadLevelStartPoints;
    Array<Ref<SceneObject>> TruckParkPoints;    // mode 0: park point of each driving level, index level / 3
    Array<Ref<Transform>> DummyTruckLoadPos;    // mode 0: dummy transporter spots on loading levels
    Array<Ref<Transform>> DummyTruckUnloadPos;  // mode 0: dummy transporter spots on unloading levels
    Array<Ref<Transform>> TruckLevelStartPos;   // mode 0: truck start spot per driving level
    Array<Ref<Transform>> DriverPositions;      // mode 0: driver start spot per driving level
    // Mode 0: one container per cycle whose children are the car places of its loading level
    // (scene names "LoadLevel1Pos" ... "LoadLevel7Pos"; [0] is level 1's).
    std::array<Ref<Transform>, 7> LoadLevelPos;
    // Mode 0: the same for the unloading levels ("UnloadLevel1Pos" ... "UnloadLevel6Pos").
    std::array<Ref<Transform>, 6> UnloadLevelPos;
    Array<Ref<DummyTruckController>> dummyTruckController;  // per truck: shows the carried cars
    Array<Ref<SceneObject>> DummyTruckObject;               // per truck: the non-driving transporter
    Array<int> PointsArray;                                 // mode 0: vehicles to park per level (level - 1)
    Array<int> GameTime;                                    // countdown per level in seconds (level - 1)
    Ref<SceneObject> ResetPositionBtn;                      // shown 10 s into a loading level
    Ref<SceneObject> hornTruckBtn;
    Ref<SceneObject> AllAudiosources;  // found at start: the player vehicle's sound group

    // Runtime state of the level run.
    bool IsEntered = false;  // the countdown has ended the level
    int levelNo = 0;         // the level being played, 1-based
    int pauseClick = 0;      // 1 once the pause menu was opened in this run

    std::shared_ptr<AudioClip> ClickSound;    // the button click
    Array<Ref<AudioSource>> ThisSources;      // collected at start: [0] level music, [1] clicks
    Array<Ref<SceneObject>> trucks;           // per truck: the drivable truck
    Ref<SceneObject> leftJoyStick;            // the on-foot joystick
    Array<Ref<SceneObject>> LevelsForArrows;  // mode 0: guide object per level; child i guides stage i
    Ref<AudioSource> hornSound;               // the truck horn

    /// Process-wide: set by "home", cleared when a level controller is enabled.
    static inline bool& returnMM = ProcessFlags::returnMM;

    Array<Ref<SceneObject>> LevelsForArrowsMode2;       // mode 1: guide object per level
    std::array<Ref<Transform>, 3> loadLevelPosMode2;    // "loadLevel1PosMode2" ...: levels 1, 5, 8
    std::array<Ref<Transform>, 3> unloadLevelPosMode2;  // "unloadLevel1PosMode2" ...: levels 3, 7, 10
    Array<Ref<Transform>> dummyTruckLoadPosMode2;       // mode 1: dummy transporter spots, loading levels
    Array<Ref<Transform>> dummyTruckUnloadPosMode2;     // mode 1: dummy transporter spots, levels 3, 7, 10
    Array<Ref<Transform>> truckLevelStarPosMode2;       // mode 1: truck start spots, levels 2, 6, 9
    Array<Ref<Transform>> driverPosMode2;               // mode 1: driver start spots, levels 2, 6, 9
    Array<int> PointsArrayMode2;                        // mode 1: vehicles to park per level (level - 1)
    Ref<SceneObject> dummyShip;                         // the ship as harbour scenery
    Ref<SceneObject> realShip;                          // the drivable ship of the ship level
    Ref<Transform> dummyShipPos;                        // the scenery ship's spot from mode 1 level 5 on
    Ref<SceneObject> shipParkingObject;                 // the ship's park point
    Ref<SceneObject> mode2EnvAndTraffic;                // harbour surroundings, hidden in mode 0
    Ref<Image> levelNoImg;                              // mode 1 level badge
    Ref<Image> coinsBarImg;                             // mode 1 cash bar
    Ref<Text> levelNoTxt;                               // mode 1 level caption
    Ref<AudioSource> shipHornSound, shipSound;

    /// Set once the level is completed: from then on neither the countdown nor the water fails it.
    bool IsCompleted = false;

    /// The level controller of the running level (reads as missing once its scene is gone).
    static inline Ref<GameManager> instance;

    static void Reflect(TypeBuilder<GameManager>& t);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Find the player vehicle's sound group and switch it by the "Sound" setting.
    void FindSources();

    // Staging, once during the level start.
    void SetLoadDummyTruckPosition();
    void SetLoadLevelPos();
    void SetUnLoadLevelPos();

    // Progress: the park point reports a parked vehicle; the stage update follows.
    void PointsDecrement() override;
    void PointsIncrement() override;
    void UpdateLevel();

    // Outcome and in-game menu.
    void GameComplete();
    void GameOver() override;
    /// One dispatcher for the panels' buttons; exact match, unknown commands do nothing.
    void BtnActions(std::string btnName);
    void PlayClick() override;
    void ActiveResetBtn();

    // Controls.
    void JoystickPanelOn();
    /// Back from the pause panel: the on-foot joystick again while the driver is walking ("pause"
    /// hid it, and a walking driver without it could never move again).
    void ShowJoystickIfOnFoot();
    void ResetCurrentCar();
    void PointerEnterBtn();
    void PointerUpBtn();
    void RaceOrBrakeBtnDown();
    void RaceOrBrakeBtnUP();

  private:
    void StartMode1();
    void StartMode0();
    void ShowObjective(const std::string& message);
    void LoadingStage();
    void UnloadingStage();
    void DrivingStage(int spot, Array<Ref<Transform>>& driverSpots, Array<Ref<Transform>>& truckSpots,
                      Array<Ref<SceneObject>>& parkPoints);
    Array<Ref<Transform>>& UnloadStartPointsOf(int truck, bool* found);
    void SetVehicleSounds(bool on);
    void ChooseSteering(bool tilt, bool wheel, bool showDashboardSteering);
    Ref<SceneObject>& GuideOfLevel(int mode);
    bool PlaysShipLevel() const;
};

}  // namespace ah
