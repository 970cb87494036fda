// The pointer router and the headless UI API. Rules:
// - A pointer event goes to the topmost raycast target under it: canvases by sortingOrder, then
//   hierarchy order (later siblings are on top). Only active, enabled Graphics with raycastTarget
//   count. The target hands it to the first PointerEventHandler on its object or above it; a target
//   without one (a plain panel) swallows it, so a tap on an overlay never reaches the panel below.
// - Press and release form a click when both land on the same handler. Drags go to the handler
//   the press began on. Touches enter on press and exit on release; the mouse hovers.
// - Headless callers (harness, tests) use Click/Pointer/SetToggle/TapAt, which act like a player:
//   they do nothing to a widget that is inactive or not interactable.
#pragma once

#include "platform/engine/Core.h"
#include "platform/ui/PointerEventHandler.h"

namespace ah {

class Button;
class Toggle;
class Slider;
class Graphic;

class Ui {
  public:
    /// Screen size in pixels (the app sets it from the window; default 1920x1080).
    static void SetScreenSize(Vec2 pixels);
    static Vec2 ScreenSize();

    /// Topmost raycast target of the running scene under a screen point, or nullptr.
    static Graphic* Raycast(Vec2 screenPoint);
    /// The handler a hit on `target` goes to, or nullptr (the hit is swallowed).
    static PointerEventHandler* HandlerFor(Graphic* target);

    // Pointer stream (the input module feeds device touches and the mouse through these).
    static void PointerDown(int pointerId, Vec2 screenPoint);
    static void PointerMove(int pointerId, Vec2 screenPoint);
    static void PointerUp(int pointerId, Vec2 screenPoint);
    /// Forget every pointer (scene change).
    static void ResetPointers();

    /// Tap a button as a player would (enter, down, up, click, exit). False, and nothing happens,
    /// when it is inactive in the hierarchy, disabled or not interactable.
    static bool Click(Button& button);
    /// Send one event to a widget directly (no hit test). False when it would not take it.
    static bool Pointer(Component& widget, PointerEvent ev, Vec2 screenPoint = Vec2(-1));
    /// Switch a toggle as a player would; a change fires onValueChanged. False when not operable.
    static bool SetToggle(Toggle& toggle, bool on);
    /// Move a slider as a player would. False when not operable.
    static bool SetSlider(Slider& slider, float value);
    /// Press and release at a screen point (through hit-testing). Returns the component of the
    /// handler that took the tap, or nullptr (nothing there, or a panel swallowed it).
    static Component* TapAt(Vec2 screenPoint);
};

}  // namespace ah
