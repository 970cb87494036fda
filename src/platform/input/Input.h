// Device input as the game reads it, and the named axes of the joystick kit.
//
// The app (SDL events) or the harness writes the device state between frames; the input module
// latches it at the start of each frame (step 2 of the frame loop), so "down this frame" edges and
// the pointer stream to the UI happen there. Keys are named as SDL names them, lowercase
// ("left", "a", "space", "left shift", "escape").
//
// GetAxis(name) reads, in order: the on-screen control registered under that name (while one is
// registered and active, its value is the axis, even at rest), else the device (keys, gamepad
// stick) when it is deflected, else the value the harness fed under that name.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ah {

enum class PadAxis { LeftX = 0, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class PadButton {
    A = 0,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};       // screen pixels, origin bottom-left
    Vec2 deltaPosition{0};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

/// Driving input the harness or autopilot feeds (each -1..1 or 0..1).
struct VehicleFeed {
    float throttle = 0;   // 0..1
    float brake = 0;      // 0..1
    float steer = 0;      // -1 (left) .. 1 (right)
    float handbrake = 0;  // 0..1
};

/// An axis name looked up once (Input::Axis), like KeyCode for keys: per-frame readers keep one
/// instead of passing the name each frame. Valid for the whole process.
class AxisCode {
  public:
    AxisCode() = default;
    bool operator==(const AxisCode&) const = default;
    bool Valid() const { return id_ >= 0; }

  private:
    friend class Input;
    explicit AxisCode(int id) : id_(id) {}
    int id_ = -1;  // -1: no axis
};

/// Something on screen that provides a named axis (a joystick registered as "Horizontal").
class AxisSource {
  public:
    virtual ~AxisSource() = default;
    /// The value of one of the axes it registered, now, -1..1.
    virtual float AxisValue(AxisCode axis) const = 0;
    /// Whether it counts now (its object active, component enabled).
    virtual bool AxisLive() const = 0;
};

/// A key name looked up once: per-frame readers keep one (Input::Key) instead of passing the name
/// each frame. Valid for the whole process (Input::Reset forgets which keys are down, not names).
class KeyCode {
  public:
    KeyCode() = default;

  private:
    friend class Input;
    explicit KeyCode(int id) : id_(id) {}
    int id_ = -1;  // -1: no key
};

class Input {
  public:
    // ---- Reading (components) ----
    static bool GetKey(const std::string& key);
    static bool GetKeyDown(const std::string& key);  // went down at this frame's start
    static bool GetKeyUp(const std::string& key);
    /// The code of a key name (case does not matter); the same name always gives the same code.
    static KeyCode Key(std::string_view name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    static Vec2 MousePosition();
    static int TouchCount();
    static Touch GetTouch(int index);       // index out of range: a default Touch
    static float GetPadAxis(PadAxis axis);  // sticks -1..1 (y up positive), triggers 0..1
    static bool GetPadButton(PadButton button);
    static bool PadConnected();
    /// Accelerometer in g; a phone lying flat reads (0, 0, -1), tilted to the right x > 0.
    static Vec3 Acceleration();
    /// The code of an axis name (case matters); the same name always gives the same code. Names
    /// past a generous limit get no code: they read 0 and cannot be registered or fed.
    static AxisCode Axis(std::string_view name);
    /// Named axis, -1..1 (see the order above). Unknown names read the fed value or 0.
    static float GetAxis(AxisCode axis);
    static float GetAxis(const std::string& name);
    /// The device part alone: "Horizontal" (right/d minus left/a, left stick x), "Vertical"
    /// (up/w minus down/s, left stick y); other names 0.
    static float DeviceAxis(const std::string& name);
    /// The device's walking stick: (DeviceAxis("Horizontal"), DeviceAxis("Vertical")).
    static Vec2 DeviceMoveStick();
    /// The device's looking stick: the gamepad's right stick, else Q (left) and E (right).
    static Vec2 DeviceLookStick();

    // ---- On-screen axis controls (joystick kit) ----
    /// `life` is the owner's liveness token: a destroyed owner reads as unregistered, never dangles.
    static void RegisterAxis(AxisCode axis, AxisSource* source, std::shared_ptr<Life> life);
    static void UnregisterAxis(AxisCode axis, AxisSource* source);
    static AxisSource* RegisteredAxis(AxisCode axis);
    static AxisSource* RegisteredAxis(const std::string& name);

    // ---- Writing (app backends, harness) ----
    static void SetKey(const std::string& key, bool down);
    static void SetMouse(Vec2 position, int buttonMask);  // bit i = button i
    static void TouchDown(int fingerId, Vec2 position);
    static void TouchMove(int fingerId, Vec2 position);
    static void TouchUp(int fingerId, Vec2 position);
    static void SetPadConnected(bool connected);
    static void SetPadAxis(PadAxis axis, float value);
    static void SetPadButton(PadButton button, bool down);
    static void SetAcceleration(Vec3 g);

    // ---- Harness feed ----
    static void FeedVehicle(const VehicleFeed& v);
    static const VehicleFeed& FedVehicle();
    /// Joystick vector fed to on-screen joysticks that are not being dragged (length clamped to 1);
    /// nullopt stops feeding.
    static void FeedJoystick(std::optional<Vec2> v);
    static std::optional<Vec2> FedJoystick();
    static void FeedAxis(const std::string& name, float value);
    static float FedAxis(const std::string& name);

    // ---- Frame loop (input module) and tests ----
    /// Latch the written state for this frame and route pointer changes to the UI.
    static void BeginFrame();
    /// Forget all state and registrations (tests, process start).
    static void Reset();
};

}  // namespace ah
