// Routes every driving input to the current vehicle: the on-screen controls, the keyboard, the
// gamepad and scripts (harness, autopilot) each feed their own slot; the current vehicle reads
// the combination every frame (pedals: the strongest source; steering: the source with the
// largest deflection). The harness's vehicle feed (Input::FeedVehicle) counts as one more source.
// Only the current vehicle is steered; the others get no input.
#pragma once

#include "platform/engine/Ref.h"

namespace ah {

class VehicleController;

enum class InputSource { OnScreen, Keyboard, Gamepad, Script, Count };

struct DriveInput {
    float throttle = 0;   // 0..1
    float brake = 0;      // 0..1
    float steer = 0;      // -1..1
    float handbrake = 0;  // 0..1
};

class DashboardInputHub {
  public:
    /// Make `vehicle` the one the controls drive (nullptr: none). The previous one lets go.
    static void SetCurrentVehicle(VehicleController* vehicle);
    /// The vehicle the controls drive; empty when none is set or it was destroyed.
    static VehicleController* CurrentVehicle() { return current_.Get(); }  // every vehicle, every frame
    static bool IsCurrent(const VehicleController& v) { return CurrentVehicle() == &v; }

    /// Replace the input of one source (values are clamped into range).
    static void Feed(InputSource source, const DriveInput& input);
    static void SetThrottle(InputSource source, float v);
    static void SetBrake(InputSource source, float v);
    static void SetSteer(InputSource source, float v);
    static void SetHandbrake(InputSource source, float v);
    static const DriveInput& SourceInput(InputSource source);
    /// Keyboard keys held now (arrows or WASD, space for the handbrake): turned into input.
    static void SetKeys(bool up, bool down, bool left, bool right, bool handbrake);
    /// What the current vehicle receives now.
    static DriveInput Combined();
    /// Whether the player sits at the wheel: false while the scene's driving camera is switched
    /// off (the driver walks on foot), so no control drives the parked vehicle then.
    static bool PlayerAtWheel();

    /// The camera-change request of the controls or the keyboard (the driving camera polls it).
    static void RequestCameraChange();
    static bool TakeCameraChangeRequest();

    /// Read the keyboard (arrows or WASD, space) and the gamepad (triggers, left stick, A) into
    /// their sources; the current vehicle calls it once per frame.
    static void PollDevices();

    /// Forget every source and the current vehicle (tests, scene tear-down).
    static void Reset();

  private:
    static inline Ref<VehicleController> current_;
};

}  // namespace ah
