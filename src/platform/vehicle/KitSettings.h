// Process-wide settings of the vehicle kit: how the player steers and which controls are shown.
// Not stored: they keep their value for the rest of the process (the game sets them per level).
#pragma once

namespace ah {

enum class ControllerType {
    Mobile,    // on-screen controls (touch)
    Keyboard,  // keyboard and gamepad; on-screen controls hidden
};

struct KitSettings {
    static inline bool useAccelerometerForSteering = false;  // tilt steering
    static inline bool useSteeringWheelForSteering = false;  // on-screen steering wheel
    static inline ControllerType controllerType = ControllerType::Mobile;
    /// Keyboard and gamepad input reach the current vehicle also with the mobile type.
    static inline bool keyboardAlwaysDrives = true;

    /// Back to the kit's defaults (tests).
    static void Reset() {
        useAccelerometerForSteering = false;
        useSteeringWheelForSteering = false;
        controllerType = ControllerType::Mobile;
        keyboardAlwaysDrives = true;
    }
};

}  // namespace ah
