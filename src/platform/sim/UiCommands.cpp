// Harness commands that act as the player on UI widgets: click, pointer, toggle. Each goes
// through the UI's headless player API, so an inactive or non-interactable widget ignores it.
#include "platform/engine/Log.h"
#include "platform/sim/CommandArgs.h"
#include "platform/sim/Harness.h"
#include "platform/sim/Targets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Ui.h"

namespace ah {

using namespace sim;

namespace {
/// Error lines logged since `from`: faults the widget's bindings hit (each was contained).
Json FaultsSince(int from) {
    Json out = Json::array();
    for (const LogLine& l : Log::Since(from))
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

PointerEvent ParseEvent(const std::string& e) {
    if (e == "down") return PointerEvent::Down;
    if (e == "up") return PointerEvent::Up;
    if (e == "enter") return PointerEvent::Enter;
    if (e == "exit") return PointerEvent::Exit;
    throw CommandError("\"event\" must be down, up, enter or exit, not \"" + e + "\"");
}

/// The first component of the target that takes pointer events.
Component& PointerTarget(Scene& scene, const Json& c) {
    auto handles = [](Component& comp) { return dynamic_cast<PointerEventHandler*>(&comp) != nullptr; };
    if (c.contains("type")) {
        Component& comp = TargetWidget(scene, c, NeedString(c, "type"));
        if (!handles(comp)) throw CommandError(comp.Describe() + " takes no pointer events");
        return comp;
    }
    SceneObject& o = TargetObject(scene, c);
    for (auto& comp : o.Components())
        if (handles(*comp)) return *comp;
    throw CommandError("nothing on " + o.Path() + " takes pointer events");
}
}  // namespace

Json Harness::Click(const Json& c) {
    auto* button = dynamic_cast<Button*>(&TargetWidget(RunningScene(), c, "Button"));
    if (!button) throw CommandError("the target is not a Button");
    int from = Log::NextIndex();
    bool clicked = Ui::Click(*button);
    return {{"clicked", clicked}, {"faults", FaultsSince(from)}};
}

Json Harness::Pointer(const Json& c) {
    PointerEvent ev = ParseEvent(NeedString(c, "event"));
    Component& widget = PointerTarget(RunningScene(), c);
    int from = Log::NextIndex();
    bool handled = Ui::Pointer(widget, ev);
    return {{"handled", handled}, {"faults", FaultsSince(from)}};
}

Json Harness::Toggle(const Json& c) {
    bool on = NeedBool(c, "on");
    auto* toggle = dynamic_cast<ah::Toggle*>(&TargetWidget(RunningScene(), c, "Toggle"));
    if (!toggle) throw CommandError("the target is not a Toggle");
    int from = Log::NextIndex();
    bool toggled = Ui::SetToggle(*toggle, on);
    return {{"toggled", toggled}, {"isOn", toggle->IsOn()}, {"faults", FaultsSince(from)}};
}

}  // namespace ah
