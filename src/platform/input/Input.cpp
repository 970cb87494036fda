#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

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

// Names numbered in the order they are first met, up to `max` of them (-1: unknown, or the
// table is full), so outside input cannot grow a table without end.
struct NameTable {
    std::map<std::string, int, std::less<>> ids;
    int count = 0;
    int Id(std::string_view name, bool add, int max) {
        auto it = ids.find(name);
        if (it != ids.end()) return it->second;
        if (!add || count >= max) return -1;
        ids.emplace(std::string(name), count);
        return count++;
    }
};

// Key names get a number each the first time they are named (written, read or looked up) and
// keep it for the process, so a KeyCode stays valid across Input::Reset.
struct KeyNames {
    NameTable table;  // by lowercase name
    struct Recent {
        bool used = false;
        std::string name;  // as the reader spelled it
        int id = -1;
    };
    std::array<Recent, 4> recent{};
    unsigned nextRecent = 0;
};

KeyNames& Names() {
    static KeyNames n;
    return n;
}

std::string Lower(std::string_view k) {
    std::string out(k);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Far more than any keyboard has: names past it (a stream of made-up ones) get no code and read
// as up, so outside input cannot grow the table without end.
constexpr int kMaxKeyNames = 1024;

// The name's code, numbering a new name when `add` (-1: unknown, or the table is full).
int KeyId(std::string_view name, bool add) {
    KeyNames& n = Names();
    const int known = n.table.count;
    const int id = n.table.Id(Lower(name), add, kMaxKeyNames);
    if (n.table.count != known) n.recent = {};  // a name read before as unknown has a code now
    return id;
}

// The code of a name read by name (-1: never written); the last few names read are remembered
// as given, so a component reading its key by name each frame skips the lowercasing and search.
int ReadId(const std::string& name) {
    KeyNames& n = Names();
    for (const KeyNames::Recent& r : n.recent)
        if (r.used && r.name == name) return r.id;
    const int id = KeyId(name, false);
    KeyNames::Recent& slot = n.recent[n.nextRecent++ % n.recent.size()];
    slot = {true, name, id};
    return id;
}

// Axis names, numbered like key names but apart from them (axis names are case-sensitive). The
// two device axes come first, so the device part of an axis is a comparison of numbers.
constexpr int kHorizontal = 0, kVertical = 1;

// Far more than any scene names; a stream of made-up names (harness input) stops getting codes.
constexpr int kMaxAxisNames = 256;

int AxisId(std::string_view name, bool add) {
    static NameTable n = [] {
        NameTable a;
        a.Id("Horizontal", true, kMaxAxisNames);  // kHorizontal
        a.Id("Vertical", true, kMaxAxisNames);    // kVertical
        return a;
    }();
    return n.Id(name, add && !name.empty(), kMaxAxisNames);
}

struct State {
    // Held keys by code (0/1); a code past the end is up.
    std::vector<unsigned char> keys;        // written
    std::vector<unsigned char> keysFrame;   // latched this frame
    std::vector<unsigned char> keysBefore;  // latched last frame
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
    std::vector<float> fedAxes;  // by axis code; 0 past the end
    struct Registered {
        AxisSource* source = nullptr;
        std::shared_ptr<Life> life;
    };
    std::vector<Registered> axisSources;  // by axis code
    bool anyKeyHeld = false;              // some key is held this frame (latched)
};

State& S() {
    static State s;
    return s;
}

float Finite(float v) {
    return std::isfinite(v) ? v : 0.f;
}

constexpr float kPadDeadZone = 0.1f;  // sticks rest a little off centre

bool Held(const std::vector<unsigned char>& keys, int id) {
    return id >= 0 && static_cast<size_t>(id) < keys.size() && keys[static_cast<size_t>(id)];
}

float KeyPair(KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
    float plus = (Input::GetKey(plusA) || Input::GetKey(plusB)) ? 1.f : 0.f;
    float minus = (Input::GetKey(minusA) || Input::GetKey(minusB)) ? 1.f : 0.f;
    return plus - minus;
}

// One stick axis: the keys' -1, 0 or +1 unless the pad, past its dead zone, leans further.
float DeviceAxis(KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB, PadAxis axis) {
    float keys = KeyPair(plusA, plusB, minusA, minusB);
    float pad = Input::GetPadAxis(axis);
    if (std::fabs(pad) < kPadDeadZone) pad = 0;
    return std::fabs(pad) > std::fabs(keys) ? pad : keys;
}

// The value fed for an axis code; 0 for one never fed or no code.
float FedValue(int code) {
    const std::vector<float>& fed = S().fedAxes;
    return code >= 0 && static_cast<size_t>(code) < fed.size() ? fed[static_cast<size_t>(code)] : 0.f;
}

// Nothing on the device leans a stick: no key held, no pad. The common case, checked before
// the keys and pad axes are read one by one.
bool DeviceIdle() {
    return !S().anyKeyHeld && !S().padConnected;
}

float DeviceHorizontal() {
    if (DeviceIdle()) return 0;
    static const KeyCode right = Input::Key("right"), d = Input::Key("d"), left = Input::Key("left"),
                         a = Input::Key("a");
    return DeviceAxis(right, d, left, a, PadAxis::LeftX);
}

float DeviceVertical() {
    if (DeviceIdle()) return 0;
    static const KeyCode up = Input::Key("up"), w = Input::Key("w"), down = Input::Key("down"),
                         s = Input::Key("s");
    return DeviceAxis(up, w, down, s, PadAxis::LeftY);
}

}  // namespace

KeyCode Input::Key(std::string_view name) {
    return KeyCode(KeyId(name, true));
}
bool Input::GetKey(KeyCode key) {
    return Held(S().keysFrame, key.id_);
}
bool Input::GetKeyDown(KeyCode key) {
    return Held(S().keysFrame, key.id_) && !Held(S().keysBefore, key.id_);
}
bool Input::GetKeyUp(KeyCode key) {
    return !Held(S().keysFrame, key.id_) && Held(S().keysBefore, key.id_);
}
bool Input::GetKey(const std::string& key) {
    return GetKey(KeyCode(ReadId(key)));
}
bool Input::GetKeyDown(const std::string& key) {
    return GetKeyDown(KeyCode(ReadId(key)));
}
bool Input::GetKeyUp(const std::string& key) {
    return GetKeyUp(KeyCode(ReadId(key)));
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
    if (name == "Horizontal") return DeviceHorizontal();
    if (name == "Vertical") return DeviceVertical();
    return 0;
}

Vec2 Input::DeviceMoveStick() {
    return Vec2(DeviceHorizontal(), DeviceVertical());
}

Vec2 Input::DeviceLookStick() {
    if (DeviceIdle()) return Vec2(0);
    Vec2 pad(GetPadAxis(PadAxis::RightX), GetPadAxis(PadAxis::RightY));
    if (std::fabs(pad.x) < kPadDeadZone) pad.x = 0;
    if (std::fabs(pad.y) < kPadDeadZone) pad.y = 0;
    if (pad != Vec2(0)) return pad;
    static const KeyCode e = Key("e"), q = Key("q");
    return Vec2((GetKey(e) ? 1.f : 0.f) - (GetKey(q) ? 1.f : 0.f), 0);
}

AxisCode Input::Axis(std::string_view name) {
    return AxisCode(AxisId(name, true));
}

float Input::GetAxis(AxisCode axis) {
    if (AxisSource* s = RegisteredAxis(axis); s && s->AxisLive())
        return math::Clamp(Finite(s->AxisValue(axis)), -1, 1);
    const float d = axis.id_ == kHorizontal ? DeviceHorizontal()
                    : axis.id_ == kVertical ? DeviceVertical()
                                            : 0.f;
    return d != 0 ? d : FedValue(axis.id_);
}

float Input::GetAxis(const std::string& name) {
    return GetAxis(AxisCode(AxisId(name, false)));
}

void Input::RegisterAxis(AxisCode axis, AxisSource* source, std::shared_ptr<Life> life) {
    if (!axis.Valid() || !source) return;
    std::vector<State::Registered>& all = S().axisSources;
    const auto id = static_cast<size_t>(axis.id_);
    if (id >= all.size()) all.resize(id + 1);
    all[id] = {source, std::move(life)};
}
void Input::UnregisterAxis(AxisCode axis, AxisSource* source) {
    std::vector<State::Registered>& all = S().axisSources;
    const auto id = static_cast<size_t>(axis.id_);
    if (axis.Valid() && id < all.size() && all[id].source == source) all[id] = {};
}
AxisSource* Input::RegisteredAxis(AxisCode axis) {
    const std::vector<State::Registered>& all = S().axisSources;
    const auto id = static_cast<size_t>(axis.id_);
    if (!axis.Valid() || id >= all.size()) return nullptr;
    const State::Registered& r = all[id];
    if (r.life && !r.life->alive) return nullptr;
    return r.source;
}
AxisSource* Input::RegisteredAxis(const std::string& name) {
    return RegisteredAxis(AxisCode(AxisId(name, false)));
}

void Input::SetKey(const std::string& key, bool down) {
    const int code = KeyId(key, down);
    if (code < 0) return;
    const auto id = static_cast<size_t>(code);
    std::vector<unsigned char>& keys = S().keys;
    if (id >= keys.size()) {
        if (!down) return;
        keys.resize(id + 1, 0);
    }
    keys[id] = down ? 1 : 0;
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
    const int code = AxisId(name, true);
    if (code < 0) return;
    std::vector<float>& fed = S().fedAxes;
    const auto id = static_cast<size_t>(code);
    if (id >= fed.size()) fed.resize(id + 1, 0.f);
    fed[id] = math::Clamp(Finite(value), -1, 1);
}
float Input::FedAxis(const std::string& name) {
    return FedValue(AxisId(name, false));
}

namespace {

// The fingers latched for this frame, and the pointer changes delivered to the UI.
[[gnu::noinline]] void LatchPointers(State& s) {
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

}  // namespace

void Input::BeginFrame() {
    State& s = S();
    // Same-sized copies after the first frames: no allocation.
    s.keysBefore = s.keysFrame;
    s.keysFrame = s.keys;
    s.anyKeyHeld = std::find(s.keysFrame.begin(), s.keysFrame.end(), 1) != s.keysFrame.end();
    s.touches.clear();
    // Nothing touched and nothing pointed: the common frame stops here.
    if (!s.fingers.empty() || !s.pointerQueue.empty()) [[unlikely]]
        LatchPointers(s);
}

void Input::Reset() {
    S() = State{};
}

}  // namespace ah
