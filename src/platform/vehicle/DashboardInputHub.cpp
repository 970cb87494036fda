/*
 * Keeps one slot of driving input per source and merges the slots, together with the harness feed,
 * into a single command on request. Writes pass through Feed, which brings the values into range,
 * so the merge can compare slots directly. A slot holds its last value until it is written again
 * or Reset runs, so a source that lets go has to feed zeros.
 */
#include "platform/vehicle/DashboardInputHub.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/vehicle/DrivingCamera.h"
#include "platform/vehicle/KitSettings.h"
#include "platform/vehicle/VehicleController.h"

namespace ah {

namespace {

// Sized by InputSource::Count, so a new source has to be listed before Count to get a slot.
struct HubState {
    std::array<DriveInput, static_cast<size_t>(InputSource::Count)> sources{};
    bool cameraRequest = false;
};

// Constant-initialised, so no first-use guard on every look.
constinit HubState hub;

HubState& Hub() {
    return hub;
}

DriveInput Clamped(const DriveInput& in) {
    // std::clamp would let NaN through, as its comparisons are all false. An infinite value also
    // becomes 0 here, not the end of the range.
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.f; };
    return {std::clamp(finite(in.throttle), 0.f, 1.f), std::clamp(finite(in.brake), 0.f, 1.f),
            std::clamp(finite(in.steer), -1.f, 1.f), std::clamp(finite(in.handbrake), 0.f, 1.f)};
}

DriveInput& Slot(InputSource s) {
    // Does no range check: callers have to rule out Count first, which would index one past the
    // end.
    return Hub().sources[static_cast<size_t>(s)];
}

}  // namespace

void DashboardInputHub::SetCurrentVehicle(VehicleController* vehicle) {
    current_.Reset(vehicle);
}

void DashboardInputHub::Feed(InputSource source, const DriveInput& input) {
    if (source == InputSource::Count) return;
    Slot(source) = Clamped(input);
}
void DashboardInputHub::SetThrottle(InputSource s, float v) {
    // Starts from a copy of the slot, so the other three values survive the Feed below.
    DriveInput in = SourceInput(s);
    in.throttle = v;
    Feed(s, in);
}
void DashboardInputHub::SetBrake(InputSource s, float v) {
    DriveInput in = SourceInput(s);
    in.brake = v;
    Feed(s, in);
}
void DashboardInputHub::SetSteer(InputSource s, float v) {
    DriveInput in = SourceInput(s);
    in.steer = v;
    Feed(s, in);
}
void DashboardInputHub::SetHandbrake(InputSource s, float v) {
    DriveInput in = SourceInput(s);
    in.handbrake = v;
    Feed(s, in);
}
const DriveInput& DashboardInputHub::SourceInput(InputSource s) {
    static const DriveInput none;
    return s == InputSource::Count ? none : Slot(s);
}

void DashboardInputHub::SetKeys(bool up, bool down, bool left, bool right, bool handbrake) {
    DriveInput in;
    in.throttle = up ? 1.f : 0.f;
    in.brake = down ? 1.f : 0.f;
    // Left and right held together cancel out: 1 - 1 = 0.
    in.steer = (right ? 1.f : 0.f) - (left ? 1.f : 0.f);
    in.handbrake = handbrake ? 1.f : 0.f;
    Feed(InputSource::Keyboard, in);
}

DriveInput DashboardInputHub::Combined() {
    DriveInput out;
    const VehicleFeed& fed = Input::FedVehicle();
    // The harness feed has no slot and so has not passed through Feed; it is clamped here instead.
    DriveInput harness = Clamped({fed.throttle, fed.brake, fed.steer, fed.handbrake});
    for (const DriveInput& in : Hub().sources) {
        out.throttle = std::max(out.throttle, in.throttle);
        out.brake = std::max(out.brake, in.brake);
        out.handbrake = std::max(out.handbrake, in.handbrake);
        // Deflections are not added up. The comparison is strict, so on a tie the earlier source
        // wins: -0.5 on screen against 0.5 on the gamepad steers -0.5.
        if (std::fabs(in.steer) > std::fabs(out.steer)) out.steer = in.steer;
    }
    out.throttle = std::max(out.throttle, harness.throttle);
    out.brake = std::max(out.brake, harness.brake);
    out.handbrake = std::max(out.handbrake, harness.handbrake);
    if (std::fabs(harness.steer) > std::fabs(out.steer)) out.steer = harness.steer;
    return out;
}

bool DashboardInputHub::PlayerAtWheel() {
    // A scene without a driving camera (tests, tools) drives its current vehicle as before.
    DrivingCamera* camera = DrivingCamera::instance.Get();
    return !camera || camera->IsActiveAndEnabled();
}

void DashboardInputHub::RequestCameraChange() {
    Hub().cameraRequest = true;
}
bool DashboardInputHub::TakeCameraChangeRequest() {
    // Reading clears the flag, so several requests made between two polls cause one camera change.
    bool r = Hub().cameraRequest;
    Hub().cameraRequest = false;
    return r;
}

void DashboardInputHub::PollDevices() {
    if (KitSettings::keyboardAlwaysDrives || KitSettings::controllerType == ControllerType::Keyboard) {
        struct Keys {
            KeyCode up = Input::Key("up"), w = Input::Key("w"), down = Input::Key("down"),
                    s = Input::Key("s"), left = Input::Key("left"), a = Input::Key("a"),
                    right = Input::Key("right"), d = Input::Key("d"), space = Input::Key("space");
        };
        static const Keys k;  // one first-use guard for all of them
        SetKeys(Input::GetKey(k.up) || Input::GetKey(k.w), Input::GetKey(k.down) || Input::GetKey(k.s),
                Input::GetKey(k.left) || Input::GetKey(k.a), Input::GetKey(k.right) || Input::GetKey(k.d),
                Input::GetKey(k.space));
    }
    // Stays all zero without a pad and is fed anyway, so a pad unplugged at full throttle does not
    // leave its slot pressed.
    DriveInput pad;
    if (Input::PadConnected()) {
        pad.throttle = Input::GetPadAxis(PadAxis::TriggerRight);
        pad.brake = Input::GetPadAxis(PadAxis::TriggerLeft);
        float x = Input::GetPadAxis(PadAxis::LeftX);
        // Not rescaled beyond the zone: 0.08 gives 0, while 0.12 stays 0.12.
        pad.steer = std::fabs(x) > 0.1f ? x : 0;  // dead zone
        pad.handbrake = Input::GetPadButton(PadButton::A) ? 1.f : 0.f;
    }
    Feed(InputSource::Gamepad, pad);
}

void DashboardInputHub::Reset() {
    current_.Reset();
    // Replacing the whole state also drops a pending camera request.
    Hub() = HubState{};
}

}  // namespace ah
