// The on-screen driving controls of the vehicle kit: accelerator, brake, left and right buttons,
// two steering wheels (index 0 the normal one, 1 the one drawn in the dashboard) and tilt
// steering. Which of them steer follows KitSettings: buttons, wheel or accelerometer; with the
// keyboard controller type the on-screen controls are hidden. The kit shows the wheel panel only
// for wheel steering; which wheel is shown is the game's choice when it installs its hooks (the
// kit then never switches the wheels themselves), else wheel 0. Every frame it feeds the
// DashboardInputHub's on-screen slot (keyboard, gamepad and scripted input have their own slots,
// which the hub reads from the devices itself). The game hooks in through ControlsHooks.
#pragma once

#include <memory>

#include "platform/engine/Core.h"
#include "platform/ui/Sprite.h"

namespace ah {

class Button;
class SteeringWheel;

class OnScreenControls : public Component {
  public:
    static inline Ref<OnScreenControls> instance;  // the controls of the loaded scene

    Ref<Button> gasButton;                    // accelerator (held)
    Ref<Button> brakeButton;                  // brake / reverse (held)
    Ref<Button> leftButton;                   // steer left (held)
    Ref<Button> rightButton;                  // steer right (held)
    Ref<Button> handbrakeButton;              // optional
    Array<Ref<SteeringWheel>> steeringWheel;  // [0] normal wheel, [1] dashboard wheel
    Ref<SceneObject> steeringWheelPanel;      // optional: holds the wheels, shown only for wheel steering
    std::shared_ptr<Sprite> steerSprite;      // the ship's wheel picture (game data)
    float tiltFullLock = 0.5f;                // sideways tilt in g that gives full lock
    Vec2 brakeButtonInitialPosition{0};       // brake button's anchored position, recorded at start (mobile)

    /// Move the brake button back to where it started.
    void ResetBrakeButtonPosition();
    /// Ask the driving camera for the next view (the camera-change button).
    void ChangeCamera();
    /// The steering value the controls give now, -1..1.
    float Steer() const { return steer_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<OnScreenControls>& t);

  private:
    void ShowMode();
    float steer_ = 0;
};

/// Registers OnScreenControls and SteeringWheel (called from the UI folder's registration).
void RegisterOnScreenControlTypes();

}  // namespace ah
