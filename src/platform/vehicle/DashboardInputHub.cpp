#include "platform/vehicle/DashboardInputHub.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/vehicle/VehicleController.h"

namespace ah {

namespace {

struct HubState {
    Ref<VehicleController> current;
    std::array<DriveInput, static_cast<size_t>(InputSource::Count)> sources{};
    bool cameraRequest = false;
    std::function<bool(const std::string&)> keyDown;
};

HubState& Hub() {
    static HubState h;
    return h;
}

DriveInput Clamped(const DriveInput& in) {
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.f; };
    return {std::clamp(finite(in.throttle), 0.f, 1.f), std::clamp(finite(in.brake), 0.f, 1.f),
            std::clamp(finite(in.steer), -1.f, 1.f), std::clamp(finite(in.handbrake), 0.f, 1.f)};
}

DriveInput& Slot(InputSource s) { return Hub().sources[static_cast<size_t>(s)]; }

}  // namespace

void DashboardInputHub::SetCurrentVehicle(VehicleController* vehicle) { Hub().current.Reset(vehicle); }
VehicleController* DashboardInputHub::CurrentVehicle() { return Hub().current.Get(); }

void DashboardInputHub::Feed(InputSource source, const DriveInput& input) {
    if (source == InputSource::Count) return;
    Slot(source) = Clamped(input);
}
void DashboardInputHub::SetThrottle(InputSource s, float v) {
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
    in.steer = (right ? 1.f : 0.f) - (left ? 1.f : 0.f);
    in.handbrake = handbrake ? 1.f : 0.f;
    Feed(InputSource::Keyboard, in);
}

DriveInput DashboardInputHub::Combined() {
    DriveInput out;
    for (const DriveInput& in : Hub().sources) {
        out.throttle = std::max(out.throttle, in.throttle);
        out.brake = std::max(out.brake, in.brake);
        out.handbrake = std::max(out.handbrake, in.handbrake);
        if (std::fabs(in.steer) > std::fabs(out.steer)) out.steer = in.steer;
    }
    return out;
}

void DashboardInputHub::RequestCameraChange() { Hub().cameraRequest = true; }
bool DashboardInputHub::TakeCameraChangeRequest() {
    bool r = Hub().cameraRequest;
    Hub().cameraRequest = false;
    return r;
}

void DashboardInputHub::SetKeyQuery(std::function<bool(const std::string&)> keyDown) {
    Hub().keyDown = std::move(keyDown);
}
bool DashboardInputHub::KeyDown(const std::string& key) { return Hub().keyDown && Hub().keyDown(key); }

void DashboardInputHub::Reset() {
    auto keys = std::move(Hub().keyDown);  // the device layer stays wired
    Hub() = HubState{};
    Hub().keyDown = std::move(keys);
}

}  // namespace ah
