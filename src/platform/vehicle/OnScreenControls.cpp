/*
 * Gathers the pedals and whichever steering is chosen (buttons, wheel or tilt) into one DriveInput
 * and feeds it to the hub's on-screen slot. Update works in a fixed order: it settles the steering
 * mode, shows or hides the widgets, lets the installed extension act, and only then reads the
 * controls. What the extension changes therefore counts in the same frame. The mode is read afresh
 * from KitSettings each time, so a changed setting takes effect with the next Update.
 */
#include "platform/vehicle/OnScreenControls.h"

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/ControlsExtension.h"
#include "platform/vehicle/DashboardInputHub.h"
#include "platform/vehicle/KitSettings.h"
#include "platform/vehicle/SteeringWheel.h"

namespace ah {

namespace {

template <class T>
void Show(const Ref<T>& widget, bool on) {
    // Switches the widget's whole scene object, not just the component; a reference that is not
    // set is passed over, so a scene may leave widgets out.
    if (T* w = widget.Get()) w->Object().SetActive(on);
}

// A button that is missing, hidden or disabled counts as released, whatever its pressed state
// says.
bool Held(const Ref<Button>& b) {
    Button* p = b.Get();
    return p && p->IsActiveAndEnabled() && p->IsPressed();
}

}  // namespace

void OnScreenControls::Awake() {
    instance.Reset(this);
}

void OnScreenControls::OnEnable() {
    if (auto ext = ControlsHooks::extension) ext->OnControlsEnabled(*this);
}

void OnScreenControls::Start() {
    if (KitSettings::controllerType != ControllerType::Mobile) return;
    if (Button* b = brakeButton.Get())
        if (auto* rt = b->GetComponent<RectTransform>()) brakeButtonInitialPosition = rt->anchoredPosition;
}

void OnScreenControls::ShowMode() {
    bool mobile = KitSettings::controllerType == ControllerType::Mobile;
    bool wheel = KitSettings::useSteeringWheelForSteering;
    bool tilt = KitSettings::useAccelerometerForSteering;
    // Left and right buttons show only when neither wheel nor tilt steers; the pedals stay in
    // every mobile mode.
    bool buttons = mobile && !wheel && !tilt;
    Show(gasButton, mobile);
    Show(brakeButton, mobile);
    Show(leftButton, buttons);
    Show(rightButton, buttons);
    if (SceneObject* panel = steeringWheelPanel.Get()) {
        panel->SetActive(mobile && wheel);
    } else if (!ControlsHooks::extension) {
        // Without the game's choice the normal wheel is the one shown, and only for wheel steering.
        for (int i = 0; i < steeringWheel.Length(); ++i) Show(steeringWheel[i], mobile && wheel && i == 0);
    }
}

void OnScreenControls::Update() {
    // The wheel and tilt exclude each other; the wheel wins.
    if (KitSettings::useSteeringWheelForSteering) KitSettings::useAccelerometerForSteering = false;
    ShowMode();
    auto ext = ControlsHooks::extension;
    // Runs after ShowMode, so the extension can override the visibility just set.
    if (ext) ext->ControlsUpdate(*this);

    DriveInput in;
    if (KitSettings::controllerType == ControllerType::Mobile) {
        in.throttle = Held(gasButton) ? 1.f : 0.f;
        in.brake = Held(brakeButton) ? 1.f : 0.f;
        in.handbrake = Held(handbrakeButton) ? 1.f : 0.f;
        if (KitSettings::useSteeringWheelForSteering) {
            // An index outside the array or an unset wheel gives straight steering.
            int index = ext ? ext->SteeringWheelIndex(*this) : 0;
            SteeringWheel* w = steeringWheel.InRange(index) ? steeringWheel[index].Get() : nullptr;
            steer_ = w ? w->Input() : 0.f;
        } else if (KitSettings::useAccelerometerForSteering) {
            // With a full lock of 0.5, a tilt of 0.25 steers 0.5 and one of 0.8 is held at 1. A
            // full lock of zero or less steers straight instead of dividing.
            steer_ = tiltFullLock > 0 ? math::Clamp(Input::Acceleration().x / tiltFullLock, -1, 1) : 0.f;
        } else {
            // Both buttons held cancel out to 0.
            steer_ = (Held(rightButton) ? 1.f : 0.f) - (Held(leftButton) ? 1.f : 0.f);
        }
    } else {
        steer_ = 0;
    }
    in.steer = steer_;
    // Fed with the keyboard type too, with nothing pressed, so a pedal held when the type changed
    // does not stay down.
    DashboardInputHub::Feed(InputSource::OnScreen, in);
}

// Hidden controls (the player walks) let go of every pedal.
void OnScreenControls::OnDisable() {
    // No Update follows while disabled, so the last input has to be cleared here.
    steer_ = 0;
    DashboardInputHub::Feed(InputSource::OnScreen, DriveInput{});
}

void OnScreenControls::ResetBrakeButtonPosition() {
    Button& b = brakeButton.Value();
    if (auto* rt = b.GetComponent<RectTransform>()) rt->anchoredPosition = brakeButtonInitialPosition;
}

void OnScreenControls::ChangeCamera() {
    // Goes through the hub like the camera-change key, so the button needs no reference to the
    // camera.
    DashboardInputHub::RequestCameraChange();
}

void OnScreenControls::Reflect(TypeBuilder<OnScreenControls>& t) {
    t.Field<&OnScreenControls::gasButton>("gasButton")
        .Field<&OnScreenControls::brakeButton>("brakeButton")
        .Field<&OnScreenControls::leftButton>("leftButton")
        .Field<&OnScreenControls::rightButton>("rightButton")
        .Field<&OnScreenControls::handbrakeButton>("handbrakeButton")
        .Field<&OnScreenControls::steeringWheel>("steeringWheel")
        .Field<&OnScreenControls::steeringWheelPanel>("steeringWheelPanel")
        .Field<&OnScreenControls::steerSprite>("steerSprite")
        .Field<&OnScreenControls::tiltFullLock>("tiltFullLock")
        .Field<&OnScreenControls::brakeButtonInitialPosition>("brakeButtonInitialPosition")
        .Property<&OnScreenControls::Steer>("steer")
        .Method<&OnScreenControls::ResetBrakeButtonPosition>("ResetBrakeButtonPosition")
        .Method<&OnScreenControls::ChangeCamera>("ChangeCamera");
}

void RegisterOnScreenControlTypes() {
    Registry::Get().Add<SteeringWheel>("SteeringWheel");
    Registry::Get().Add<OnScreenControls>("OnScreenControls");
}

}  // namespace ah
