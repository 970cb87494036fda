#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <set>

#include "platform/ui/Ui.h"

namespace ah {

namespace {

struct FingerRec {
    Vec2 position{0};
    Vec2 latchedPosition{0};
    bool began = true;  // not yet latched
    bool ended = false;
};

struct PointerEvt {
    enum Kind { Down, Move, Up } kind;
    int id;
    Vec2 position;
};

struct State {
    std::set<std::string> keys;        // written
    std::set<std::string> keysFrame;   // latched this frame
    std::set<std::string> keysBefore;  // latched last frame
    Vec2 mouse{0};
    int mouseMask = 0;
    std::map<int, FingerRec> fingers;  // written, by id
    std::vector<Touch> touches;        // latched
    std::vector<PointerEvt> pointerQueue;
    bool padConnected = false;
    std::array<float, static_cast<size_t>(PadAxis::Count)> padAxes{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> padButtons{};
    Vec3 acceleration{0, 0, -1};
    VehicleFeed vehicle;
    std::optional<Vec2> joystick;
    std::map<std::string, float> fedAxes;
    struct Registered {
        AxisSource* source;
        std::shared_ptr<Life> life;
    };
    std::map<std::string, Registered> axisSources;
};

State& S() {
    static State s;
    return s;
}

std::string Lower(std::string k) {
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

float Finite(float v) {
    return std::isfinite(v) ? v : 0.f;
}

constexpr float kPadDeadZone = 0.1f;  // sticks rest a little off centre

float KeyPair(const char* plusA, const char* plusB, const char* minusA, const char* minusB) {
    float plus = (Input::GetKey(plusA) || Input::GetKey(plusB)) ? 1.f : 0.f;
    float minus = (Input::GetKey(minusA) || Input::GetKey(minusB)) ? 1.f : 0.f;
    return plus - minus;
}

}  // namespace

bool Input::GetKey(const std::string& key) {
    return S().keysFrame.count(Lower(key)) > 0;
}
bool Input::GetKeyDown(const std::string& key) {
    std::string k = Lower(key);
    return S().keysFrame.count(k) && !S().keysBefore.count(k);
}
bool Input::GetKeyUp(const std::string& key) {
    std::string k = Lower(key);
    return !S().keysFrame.count(k) && S().keysBefore.count(k);
}
bool Input::GetMouseButton(int button) {
    return button >= 0 && button < 31 && (S().mouseMask >> button) & 1;
}
Vec2 Input::MousePosition() {
    return S().mouse;
}
int Input::TouchCount() {
    return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) return Touch{};
    return S().touches[static_cast<size_t>(index)];
}
float Input::GetPadAxis(PadAxis axis) {
    size_t i = static_cast<size_t>(axis);
    return S().padConnected && i < S().padAxes.size() ? S().padAxes[i] : 0.f;
}
bool Input::GetPadButton(PadButton button) {
    size_t i = static_cast<size_t>(button);
    return S().padConnected && i < S().padButtons.size() && S().padButtons[i];
}
bool Input::PadConnected() {
    return S().padConnected;
}
Vec3 Input::Acceleration() {
    return S().acceleration;
}

float Input::DeviceAxis(const std::string& name) {
    float keys = 0, pad = 0;
    if (name == "Horizontal") {
        keys = KeyPair("right", "d", "left", "a");
        pad = GetPadAxis(PadAxis::LeftX);
    } else if (name == "Vertical") {
        keys = KeyPair("up", "w", "down", "s");
        pad = GetPadAxis(PadAxis::LeftY);
    } else {
        return 0;
    }
    if (std::fabs(pad) < kPadDeadZone) pad = 0;
    return std::fabs(pad) > std::fabs(keys) ? pad : keys;
}

Vec2 Input::DeviceMoveStick() {
    return Vec2(DeviceAxis("Horizontal"), DeviceAxis("Vertical"));
}

Vec2 Input::DeviceLookStick() {
    Vec2 pad(GetPadAxis(PadAxis::RightX), GetPadAxis(PadAxis::RightY));
    if (std::fabs(pad.x) < kPadDeadZone) pad.x = 0;
    if (std::fabs(pad.y) < kPadDeadZone) pad.y = 0;
    if (pad != Vec2(0)) return pad;
    return Vec2((GetKey("e") ? 1.f : 0.f) - (GetKey("q") ? 1.f : 0.f), 0);
}

float Input::GetAxis(const std::string& name) {
    if (AxisSource* s = RegisteredAxis(name); s && s->AxisLive())
        return math::Clamp(Finite(s->AxisValue(name)), -1, 1);
    if (float d = DeviceAxis(name); d != 0) return d;
    return FedAxis(name);
}

void Input::RegisterAxis(const std::string& name, AxisSource* source, std::shared_ptr<Life> life) {
    if (!name.empty() && source) S().axisSources[name] = {source, std::move(life)};
}
void Input::UnregisterAxis(const std::string& name, AxisSource* source) {
    auto it = S().axisSources.find(name);
    if (it != S().axisSources.end() && it->second.source == source) S().axisSources.erase(it);
}
AxisSource* Input::RegisteredAxis(const std::string& name) {
    auto it = S().axisSources.find(name);
    if (it == S().axisSources.end()) return nullptr;
    if (it->second.life && !it->second.life->alive) return nullptr;
    return it->second.source;
}

void Input::SetKey(const std::string& key, bool down) {
    if (down)
        S().keys.insert(Lower(key));
    else
        S().keys.erase(Lower(key));
}

void Input::SetMouse(Vec2 position, int buttonMask) {
    State& s = S();
    bool wasDown = s.mouseMask & 1, isDown = buttonMask & 1;
    if (position != s.mouse) s.pointerQueue.push_back({PointerEvt::Move, -1, position});
    if (isDown && !wasDown) s.pointerQueue.push_back({PointerEvt::Down, -1, position});
    if (!isDown && wasDown) s.pointerQueue.push_back({PointerEvt::Up, -1, position});
    s.mouse = position;
    s.mouseMask = buttonMask;
}

void Input::TouchDown(int id, Vec2 p) {
    FingerRec& f = S().fingers[id];
    f = FingerRec{p, p, true, false};
    S().pointerQueue.push_back({PointerEvt::Down, id, p});
}
void Input::TouchMove(int id, Vec2 p) {
    auto it = S().fingers.find(id);
    if (it == S().fingers.end() || it->second.ended) return;
    it->second.position = p;
    S().pointerQueue.push_back({PointerEvt::Move, id, p});
}
void Input::TouchUp(int id, Vec2 p) {
    auto it = S().fingers.find(id);
    if (it == S().fingers.end() || it->second.ended) return;
    it->second.position = p;
    it->second.ended = true;
    S().pointerQueue.push_back({PointerEvt::Up, id, p});
}

void Input::SetPadConnected(bool connected) {
    S().padConnected = connected;
}
void Input::SetPadAxis(PadAxis axis, float v) {
    size_t i = static_cast<size_t>(axis);
    if (i < S().padAxes.size()) S().padAxes[i] = math::Clamp(Finite(v), -1, 1);
}
void Input::SetPadButton(PadButton button, bool down) {
    size_t i = static_cast<size_t>(button);
    if (i < S().padButtons.size()) S().padButtons[i] = down;
}
void Input::SetAcceleration(Vec3 g) {
    S().acceleration = Vec3(Finite(g.x), Finite(g.y), Finite(g.z));
}

void Input::FeedVehicle(const VehicleFeed& v) {
    S().vehicle = VehicleFeed{math::Clamp01(Finite(v.throttle)), math::Clamp01(Finite(v.brake)),
                              math::Clamp(Finite(v.steer), -1, 1), math::Clamp01(Finite(v.handbrake))};
}
const VehicleFeed& Input::FedVehicle() {
    return S().vehicle;
}

void Input::FeedJoystick(std::optional<Vec2> v) {
    if (v) {
        Vec2 c(Finite(v->x), Finite(v->y));
        float len = glm::length(c);
        if (len > 1) c /= len;
        v = c;
    }
    S().joystick = v;
}
std::optional<Vec2> Input::FedJoystick() {
    return S().joystick;
}

void Input::FeedAxis(const std::string& name, float value) {
    S().fedAxes[name] = math::Clamp(Finite(value), -1, 1);
}
float Input::FedAxis(const std::string& name) {
    auto it = S().fedAxes.find(name);
    return it == S().fedAxes.end() ? 0.f : it->second;
}

void Input::BeginFrame() {
    State& s = S();
    s.keysBefore = s.keysFrame;
    s.keysFrame = s.keys;
    s.touches.clear();
    for (auto it = s.fingers.begin(); it != s.fingers.end();) {
        FingerRec& f = it->second;
        Touch t;
        t.fingerId = it->first;
        t.position = f.position;
        t.deltaPosition = f.began ? Vec2(0) : f.position - f.latchedPosition;
        t.phase = f.ended   ? TouchPhase::Ended
                  : f.began ? TouchPhase::Began
                            : (t.deltaPosition != Vec2(0) ? TouchPhase::Moved : TouchPhase::Stationary);
        s.touches.push_back(t);
        f.latchedPosition = f.position;
        f.began = false;
        // An ended touch is reported for one frame, then forgotten.
        it = f.ended ? s.fingers.erase(it) : std::next(it);
    }
    // Pointer changes reach the UI here, in the order they happened (a handler may queue more).
    std::vector<PointerEvt> queue;
    queue.swap(s.pointerQueue);
    for (const PointerEvt& e : queue) {
        switch (e.kind) {
            case PointerEvt::Down:
                Ui::PointerDown(e.id, e.position);
                break;
            case PointerEvt::Move:
                Ui::PointerMove(e.id, e.position);
                break;
            case PointerEvt::Up:
                Ui::PointerUp(e.id, e.position);
                break;
        }
    }
}

void Input::Reset() {
    S() = State{};
}

}  // namespace ah
