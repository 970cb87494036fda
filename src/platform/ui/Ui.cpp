/*
 * Turns pointer positions into widget events: a hit test finds the front graphic, a walk up its
 * parents finds the handler, and a dispatcher calls the hook that matches the event. One shared
 * state holds the screen size and, per pointer id, the pressed and hovered handlers and the last
 * positions. A release needs an earlier press or move with the same id, otherwise it is dropped.
 * The direct widget calls skip the hit test, while TapAt runs the full press and release path.
 */
#include "platform/ui/Ui.h"

#include <algorithm>
#include <map>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace ah {

namespace {

// Handlers are held through Ref, so one destroyed between two events of a pointer reads as empty.
struct PointerState {
    Ref<Component> pressed;  // handler the press began on
    Ref<Component> hovered;  // handler under the pointer
    Vec2 pressPosition{0};
    Vec2 lastPosition{0};
};

struct UiState {
    Vec2 screen{1920, 1080};
    std::map<int, PointerState> pointers;
};

UiState& State() {
    static UiState s;
    return s;
}

// Not negative, so PointerUp treats it as a finger and erases its entry after a tap.
constexpr int kHarnessFinger = 1000;  // TapAt's own pointer id, apart from real fingers

Scene* RunningScene() {
    return Engine::Exists() ? Engine::Current().ActiveScene() : nullptr;
}

// Depth first in hierarchy order: the last hit wins, as later siblings draw on top.
void TopmostIn(SceneObject& o, Vec2 p, Graphic*& hit) {
    // An inactive object cuts off its whole subtree.
    if (!o.ActiveInHierarchy()) return;
    for (Graphic* g : o.GetComponents<Graphic>()) {
        if (!g->raycastTarget || !g->IsEnabled()) continue;
        RectTransform* rt = g->Rect();
        if (rt && rt->ContainsScreenPoint(p)) hit = g;
    }
    // Children come after the object's own graphics, so a hit child replaces its parent as the
    // result.
    for (Transform* c : o.Xform().Children()) TopmostIn(c->Object(), p, hit);
}

PointerEventHandler* AsHandler(Component* c) {
    return c ? dynamic_cast<PointerEventHandler*>(c) : nullptr;
}

// Widgets take events only while they could be seen and used.
bool Takes(Component* c) {
    // Whether a Selectable is interactable is not asked here: such a widget still receives events
    // and has to check for itself, as Toggle does on a click.
    if (!c || !c->IsActiveAndEnabled()) return false;
    return AsHandler(c) != nullptr;
}

Component* HandlerAt(Vec2 p) {
    PointerEventHandler* h = Ui::HandlerFor(Ui::Raycast(p));
    return h ? &h->HandlerComponent() : nullptr;
}

void Send(Component* c, PointerEvent ev, const PointerEventData& d) {
    // Checked for each event, since an earlier handler in the same sequence may have switched this
    // widget off.
    if (!Takes(c)) return;
    PointerEventHandler* h = AsHandler(c);
    const char* hook = "pointer";
    switch (ev) {
        case PointerEvent::Down:
            hook = "OnPointerDown";
            break;
        case PointerEvent::Up:
            hook = "OnPointerUp";
            break;
        case PointerEvent::Enter:
            hook = "OnPointerEnter";
            break;
        case PointerEvent::Exit:
            hook = "OnPointerExit";
            break;
        case PointerEvent::Click:
            hook = "OnPointerClick";
            break;
        case PointerEvent::Drag:
            hook = "OnDrag";
            break;
    }
    Scene::Guard(*c, hook, [&] {
        switch (ev) {
            case PointerEvent::Down:
                h->OnPointerDown(d);
                break;
            case PointerEvent::Up:
                h->OnPointerUp(d);
                break;
            case PointerEvent::Enter:
                h->OnPointerEnter(d);
                break;
            case PointerEvent::Exit:
                h->OnPointerExit(d);
                break;
            case PointerEvent::Click:
                h->OnPointerClick(d);
                break;
            case PointerEvent::Drag:
                h->OnDrag(d);
                break;
        }
    });
}

PointerEventData Data(int id, const PointerState& st, Vec2 p) {
    PointerEventData d;
    d.pointerId = id;
    d.position = p;
    d.pressPosition = st.pressPosition;
    // Measured from the last stored position, so callers choose when to overwrite it: a move from
    // (100, 50) to (110, 50) gives (10, 0) only if the data is built first.
    d.delta = p - st.lastPosition;
    return d;
}

Vec2 CenterOf(Component& c) {
    if (auto* rt = c.GetComponent<RectTransform>()) return rt->ScreenCenter();
    return Vec2(0);
}

}  // namespace

void Ui::SetScreenSize(Vec2 pixels) {
    State().screen = pixels;
}
Vec2 Ui::ScreenSize() {
    return State().screen;
}

Graphic* Ui::Raycast(Vec2 p) {
    Scene* scene = RunningScene();
    if (!scene) return nullptr;
    std::vector<Canvas*> roots;
    // Nested canvases are left out because the walk from their root reaches their graphics anyway.
    for (Canvas* c : scene->FindObjectsOfType<Canvas>())
        if (c->IsEnabled() && Canvas::RootOf(c->Object()) == c) roots.push_back(c);
    // Stable: equal orders keep hierarchy order, later on top.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Front to back: with orders 0 and 10, the canvas of order 10 is searched first and a hit
    // there ends the search.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Graphic* hit = nullptr;
        TopmostIn((*it)->Object(), p, hit);
        if (hit) return hit;
    }
    return nullptr;
}

PointerEventHandler* Ui::HandlerFor(Graphic* target) {
    if (!target) return nullptr;
    // Starts on the target's own object; a disabled handler is passed over and the search goes on
    // upwards.
    for (Transform* t = &target->Xform(); t; t = t->Parent())
        for (auto& c : t->Object().Components())
            if (Takes(c.get())) return AsHandler(c.get());
    return nullptr;
}

// The pointer's state is settled before any handler runs: a handler may start or end pointers.
void Ui::PointerDown(int id, Vec2 p) {
    PointerState& st = State().pointers[id];
    st.pressPosition = st.lastPosition = p;
    Component* h = HandlerAt(p);
    Component* before = st.hovered.Get();
    st.hovered.Reset(h);
    st.pressed.Reset(h);
    // The event data is a copy, so nothing below reads the map entry, which a handler may erase.
    PointerEventData d = Data(id, st, p);
    if (before != h) {
        Send(before, PointerEvent::Exit, d);
        Send(h, PointerEvent::Enter, d);
    }
    Send(h, PointerEvent::Down, d);
}

void Ui::PointerMove(int id, Vec2 p) {
    PointerState& st = State().pointers[id];
    PointerEventData d = Data(id, st, p);
    st.lastPosition = p;
    Component* pressed = st.pressed.Get();
    Component* now = HandlerAt(p);
    Component* before = st.hovered.Get();
    st.hovered.Reset(now);
    // Goes to the handler of the press even when the pointer has left it, which lets a drag
    // continue outside the widget.
    if (pressed) Send(pressed, PointerEvent::Drag, d);
    if (before != now) {
        Send(before, PointerEvent::Exit, d);
        Send(now, PointerEvent::Enter, d);
    }
}

void Ui::PointerUp(int id, Vec2 p) {
    auto found = State().pointers.find(id);
    // An unknown id, for instance after ResetPointers, ends here, so no stray click is made.
    if (found == State().pointers.end()) return;
    // Copied because the entry is erased or changed just below; the copy keeps the old last
    // position, from which the delta is worked out.
    PointerState st = found->second;
    if (id >= 0) {
        State().pointers.erase(found);  // a lifted finger is gone
    } else {
        found->second.pressed.Reset();  // the mouse stays, hovering
        found->second.lastPosition = p;
    }
    PointerEventData d = Data(id, st, p);
    Component* pressed = st.pressed.Get();
    // Looked up before Up is sent, so whatever that handler shows or hides does not alter the
    // click test. A press on A released over B gives A an Up and no Click.
    Component* under = HandlerAt(p);
    Send(pressed, PointerEvent::Up, d);
    if (pressed && pressed == under) Send(pressed, PointerEvent::Click, d);
    // A lifted finger leaves whatever it was over.
    if (id >= 0) Send(st.hovered.Get(), PointerEvent::Exit, d);
}

void Ui::ResetPointers() {
    // No Exit or Up is sent to the handlers that were hovered or pressed.
    State().pointers.clear();
}

bool Ui::Click(Button& button) {
    if (!button.IsOperable()) return false;
    PointerEventData d;
    d.pointerId = kHarnessFinger;
    d.position = d.pressPosition = CenterOf(button);
    for (PointerEvent ev :
         {PointerEvent::Enter, PointerEvent::Down, PointerEvent::Up, PointerEvent::Click, PointerEvent::Exit})
        Send(&button, ev, d);
    return true;
}

bool Ui::Pointer(Component& widget, PointerEvent ev, Vec2 p) {
    if (!Takes(&widget)) return false;
    // Refused here because Send does not look at the interactable flag.
    if (auto* s = dynamic_cast<Selectable*>(&widget); s && !s->interactable) return false;
    PointerEventData d;
    d.pointerId = kHarnessFinger;
    // Vec2(-1) stands for the widget's centre, so the point (-1, -1) itself cannot be passed.
    d.position = d.pressPosition = (p == Vec2(-1)) ? CenterOf(widget) : p;
    Send(&widget, ev, d);
    return true;
}

bool Ui::SetToggle(Toggle& toggle, bool on) {
    if (!toggle.IsOperable()) return false;
    // A toggle that already has this value calls no listener, yet the result is still true.
    toggle.SetIsOn(on);
    return true;
}

bool Ui::SetSlider(Slider& slider, float value) {
    if (!slider.IsOperable()) return false;
    slider.SetValue(value);
    return true;
}

Component* Ui::TapAt(Vec2 p) {
    // Found before the tap, whose handlers may change what lies under the point.
    Component* h = HandlerAt(p);
    PointerDown(kHarnessFinger, p);
    PointerUp(kHarnessFinger, p);
    if (auto* s = dynamic_cast<Selectable*>(h); s && !s->interactable) return nullptr;
    return h;
}

}  // namespace ah
