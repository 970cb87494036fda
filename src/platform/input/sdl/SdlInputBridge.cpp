/*
 * Translates each SDL event into calls on the static Input state: keys by name, mouse and fingers
 * in pixels, pad axes and buttons by enum. SetWindowSize has to run before pointer events and
 * again after a resize, since both sizes start at 1 and every pointer position is computed from
 * them. At most one gamepad is held open, found by a scan at construction and again when devices
 * come and go. Mouse buttons are remembered between events because Input::SetMouse takes the whole
 * button mask with each position.
 */
#include "platform/input/sdl/SdlInputBridge.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <string>

#include "platform/input/Input.h"

namespace ah {
namespace {

// Names are lower-cased, so SDL's "Left Shift" reaches Input as "left shift" and "A" as "a".
std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // The cast matters where char is signed: tolower is undefined for negative values, which bytes
    // of non-ASCII key names would be.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Sint16 reaches one step further below zero than above, so each side has its own divisor: -32768
// gives exactly -1 and 32767 exactly 1.
float AxisValue(Sint16 v) {
    return v < 0 ? static_cast<float>(v) / 32768.f : static_cast<float>(v) / 32767.f;
}

}  // namespace

SdlInputBridge::SdlInputBridge() {
    OpenFirstPad();
}

SdlInputBridge::~SdlInputBridge() {
    if (pad_) SDL_GameControllerClose(pad_);
}

// Sizes of zero or less become 1, so the stored size is always positive.
void SdlInputBridge::SetWindowSize(int w, int h) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
}

void SdlInputBridge::OpenFirstPad() {
    // A controller that fails to open leaves pad_ null, so the scan goes on to the next device.
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
        if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
    // Reported even when nothing was found, which is how Input learns that the last pad has gone.
    Input::SetPadConnected(pad_ != nullptr);
}

bool SdlInputBridge::Handle(const SDL_Event& e) {
    // SDL counts y down from the top: in a window 720 high, y = 20 becomes 700.
    auto flip = [&](int x, int y) { return Vec2(static_cast<float>(x), static_cast<float>(height_ - y)); };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is swallowed, so a held key reaches Input as a single press.
            if (e.key.repeat) return true;
            Input::SetKey(KeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // fingers come as finger events
            Input::SetMouse(flip(e.motion.x, e.motion.y), mouseButtons_);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            // Left is bit 0, right bit 1 and any other button bit 2; left and right held together
            // give mask 3.
            int bit = e.button.button == SDL_BUTTON_LEFT ? 0 : (e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                mouseButtons_ |= 1 << bit;
            else
                mouseButtons_ &= ~(1 << bit);
            Input::SetMouse(flip(e.button.x, e.button.y), mouseButtons_);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL finger ids are 64-bit; keeping the low 31 bits makes an int that is never
            // negative.
            int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
            // Finger positions are fractions of the window: (0.25, 0.25) in 1280 x 720 becomes
            // (320, 540).
            Vec2 p(e.tfinger.x * static_cast<float>(width_),
                   (1.f - e.tfinger.y) * static_cast<float>(height_));
            if (e.type == SDL_FINGERDOWN) Input::TouchDown(id, p);
            if (e.type == SDL_FINGERMOTION) Input::TouchMove(id, p);
            if (e.type == SDL_FINGERUP) Input::TouchUp(id, p);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // SDL also announces pads that were present at startup, so one the constructor has
            // already opened must not be opened again.
            if (!pad_) OpenFirstPad();
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Whichever pad went, the held one is closed and the scan starts over. pad_ has to be
            // null by then, or OpenFirstPad would skip its loop.
            if (pad_) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
            }
            OpenFirstPad();
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            PadAxis axis = PadAxis::Count;
            // Triggers rest at 0 and so give 0 to 1, while sticks give -1 to 1.
            float v = AxisValue(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    axis = PadAxis::LeftX;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    axis = PadAxis::LeftY;
                    v = -v;
                    break;  // y up positive
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    axis = PadAxis::RightX;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    axis = PadAxis::RightY;
                    v = -v;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    axis = PadAxis::TriggerLeft;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    axis = PadAxis::TriggerRight;
                    break;
                default:
                    return true;
            }
            Input::SetPadAxis(axis, v);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Count is only a placeholder: buttons without a mapping, such as stick clicks, return
            // before it could reach Input.
            PadButton b = PadButton::Count;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    b = PadButton::A;
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    b = PadButton::B;
                    break;
                case SDL_CONTROLLER_BUTTON_X:
                    b = PadButton::X;
                    break;
                case SDL_CONTROLLER_BUTTON_Y:
                    b = PadButton::Y;
                    break;
                case SDL_CONTROLLER_BUTTON_BACK:
                    b = PadButton::Back;
                    break;
                case SDL_CONTROLLER_BUTTON_START:
                    b = PadButton::Start;
                    break;
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                    b = PadButton::LeftShoulder;
                    break;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                    b = PadButton::RightShoulder;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    b = PadButton::DpadUp;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    b = PadButton::DpadDown;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    b = PadButton::DpadLeft;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    b = PadButton::DpadRight;
                    break;
                default:
                    return true;
            }
            Input::SetPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        default:
            // Window and quit events, among others, are left to the caller.
            return false;
    }
}

}  // namespace ah
