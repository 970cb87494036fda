// The autopilot: plays the running level the way a player does, through the harness's player
// commands only (taps on buttons, the on-foot joystick, the pedals and steering of the dashboard
// hub). It reads the scene to decide (panels shown, the open park point, where the vehicles are,
// the road graph) but never moves an object or calls a component.
//
// Each frame, before the engine ticks, Step() looks at the screen: a panel waiting for a tap gets
// it (objective OK, the steering choice "buttons", "later" on the rate request; "next" or
// "restart" at the end when `goOn`), the on-foot driver walks to the truck's door, and the
// player's vehicle follows a route to the current park point and holds still inside it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflection.h"

namespace ah {

class Harness;
class Scene;
class SceneObject;
class VehicleController;

namespace sim {

/// The scene object a reference field's target belongs to (itself, or the owner of a transform
/// or component); null for none.
const SceneObject* ObjectOf(const Object* target);

/// One point of a planned route: where, and the fastest the vehicle may pass it (m/s).
struct RoutePoint {
    Vec3 p{0};
    float speed = 0;
    bool ramp = false;  // on a ramp or its run-up: steer gently, keep the line
};

/// The buttons' first calls the autopilot looks for on screen every frame, known by number so
/// a look is no string comparison.
enum class Call : unsigned char {
    Other,
    OK,
    BtnActions,
    BtnAction,
    Cross,
    CloseRewardPanel,
    TapButton,
    SelectLevel,
    StartLevel,
    ModeSelectedBtn,
    ResetCurrentCar
};
Call CallNamed(std::string_view method);

/// What the autopilot reads of a level once per scene (handles stay valid across frames).
struct LevelView {
    // A park point, with what is read of it every frame found once: its controller (whether it
    // took its vehicle in, its progress bar) and its box (how far inside is inside).
    struct Park {
        Ref<SceneObject> object;
        Ref<Component> controller;           // the first PointActivityController
        const FieldInfo* isEnter = nullptr;  // the controller's "IsEnter" (null: read it by name)
        const FieldInfo* slider = nullptr;   // the controller's "ProgressSlider"
        Ref<Component> box;                  // the first BoxCollider (none: null)
    };
    std::vector<Park> parkPoints;           // every object carrying a park point
    std::vector<Ref<SceneObject>> ramps;    // drive-on ramps (solid boxes named "...Ramp")
    std::vector<Ref<SceneObject>> traffic;  // vehicles that move on their own paths
    std::vector<Ref<SceneObject>> doors;    // trucks' boarding zones (a TruckInHandler each)
    std::vector<Vec3> nodes;                // the road graph (empty: no graph, drive direct)
    std::vector<std::vector<int>> links;
    struct Bound {
        Ref<SceneObject> button;
        std::string method;  // the first call its tap makes
        Json arg;
        Call call = Call::Other;  // `method`, when it is one the autopilot looks for
    };
    std::vector<Bound> buttons;  // every button with a click binding
    Ref<SceneObject> driver;     // the on-foot driver (tag "Character")
    Ref<SceneObject> objective;  // the objective panel's controller (its panel covers the level)
    Ref<Component> objectiveController;
    const FieldInfo* objectivePanel = nullptr;  // its "ObjPanel"
};

class Autopilot {
  public:
    enum class Outcome { None, Won, Lost };

    struct Options {
        bool goOn = true;      // tap "next" after a win, "restart" after a loss
        bool attract = false;  // the menu's attract loop: "home" after each level, then the menu
                               // starts the other mode's highest unlocked level
    };

    explicit Autopilot(Harness& harness);
    Autopilot(Harness& harness, Options options);

    /// Look at the running scene and act for the coming frame of `dt` seconds.
    void Step(float dt);
    /// The level's end as last seen (Won while the completion panel shows, Lost on a failure).
    Outcome LastOutcome() const { return outcome_; }
    /// What it is doing now, for replies and logs ("objective", "walk", "drive", "park", ...).
    const std::string& Phase() const { return phase_; }
    /// Forget the current level (the next Step reads the scene afresh).
    void Reset();
    /// Let go of every control it holds (pedals, steering, joystick).
    void Release() { StopFeeding(); }
    /// Tap the shown button whose click calls `method` (with `arg` unless null); false if none.
    bool TapCommand(const char* method, const Json& arg);
    Options& GetOptions() { return options_; }
    /// Where it is going: the target park point, route length left (m), backing and recovery.
    Json Status() const;

  private:
    // Panels and taps (AutopilotPanels.cpp).
    bool HandlePanels(Scene& scene);
    bool HandleMenu(Scene& scene);
    void SeeButtons(const Scene& scene);
    bool Shown(Call call, const Json& arg) const;
    bool Shown(Call call, const char* arg) const;  // a string argument, or any (null)
    bool Tap(SceneObject& button);
    bool TapBound(Scene& scene, const char* method, const Json& arg);
    // Route planning (AutopilotRoute.cpp).
    void ReadLevel(Scene& scene);
    const LevelView::Park* OpenParkPoint(const Vec3& from) const;
    SceneObject* RampNear(const Vec3& at) const;
    std::vector<Vec3> GraphRoute(const Vec3& from, const Vec3& to) const;
    void Plan(VehicleController& vehicle, SceneObject& park);
    // Driving and walking (AutopilotDrive.cpp).
    void Walk(SceneObject& driver);
    void Drive(VehicleController& vehicle);
    void Pedals(float throttle, float brake, float steer, float handbrake);
    float PursuitSteer(VehicleController& vehicle, const Vec3& aim, bool reverse) const;
    bool Holding(const LevelView::Park& park, const Vec3& parkAt, const Vec3& at) const;
    void StopFeeding();

    Harness& harness_;
    Options options_;
    Outcome outcome_ = Outcome::None;
    std::string phase_ = "idle";
    const Scene* scene_ = nullptr;  // the scene the view was read from
    Ref<SceneObject> sceneMark_;    // an object of that scene: dead once it unloads
    LevelView view_;
    std::vector<const LevelView::Bound*> onScreen_;  // buttons shown this frame (SeeButtons)
    unsigned callsOnScreen_ = 0;                     // a bit for each Call among them
    uint64_t argsOnScreen_ = 0;                      // a bit for each call and text argument (ArgBit)
    // The buttons and park points shown, looked at again only when the scene's activity changed:
    // most frames nothing turns on or off, and the level has a hundred of them.
    uint64_t buttonsSeen_ = ~uint64_t(0);
    mutable uint64_t parksSeen_ = ~uint64_t(0);
    mutable std::vector<const LevelView::Park*> shownParks_;
    float dt_ = 1.f / 60;
    int tapCooldown_ = 0;  // frames to wait after a tap, so its panel can close
    int attractRuns_ = 0;  // levels the attract loop has started (it alternates the modes)

    // The route being followed.
    Ref<SceneObject> planFor_;       // park point the route leads to
    Ref<SceneObject> planVehicle_;   // the vehicle it was planned for
    std::vector<RoutePoint> route_;  // dense, ~1 m apart
    size_t progress_ = 0;            // index of the nearest route point passed
    float backup_ = 0;               // m still to reverse straight before following the route
    // Recovery.
    enum class Recovery { None, Reverse, Turn };
    Recovery recovery_ = Recovery::None;
    float recoveryTime_ = 0;
    float recoverySteer_ = 0;
    float stuckTime_ = 0;
    int recoveries_ = 0;  // since the last real progress
    float bestRemaining_ = 1e9f;
    float holdTime_ = 0;
    float push_ = 0;  // extra throttle while the vehicle lags its planned speed
    // Last fed input, so unchanged input is not sent again.
    float fed_[4] = {-1, -1, -1, -1};
    Vec2 fedStick_{1e9f};
};

}  // namespace sim
}  // namespace ah
