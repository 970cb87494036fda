// What a widget that takes taps implements. The pointer router (Ui.h) finds the topmost raycast
// target under the pointer and hands the event to the first handler on it or above it.
#pragma once

#include "platform/engine/Math.h"

namespace ah {

class Component;

/// One pointer event. Pointer ids: 0 and up are touch fingers, -1 is the mouse.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0};       // screen pixels, origin bottom-left
    Vec2 pressPosition{0};  // where the press began
    Vec2 delta{0};          // movement since the last event of this pointer
};

enum class PointerEvent { Down, Up, Enter, Exit, Click, Drag };

class PointerEventHandler {
  public:
    virtual ~PointerEventHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    /// The component that carries this handler.
    virtual Component& HandlerComponent() = 0;
};

}  // namespace ah
