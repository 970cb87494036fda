// The autopilot at the level's panels: every tap goes through the harness's "click", the same
// headless tap a player's finger makes. Buttons are found by what they are bound to do, so a
// panel may move or be renamed without the autopilot noticing.
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/sim/Autopilot.h"
#include "platform/sim/Harness.h"
#include "platform/ui/Button.h"

namespace ah::sim {

Autopilot::Autopilot(Harness& harness) : Autopilot(harness, Options{}) {}
Autopilot::Autopilot(Harness& harness, Options options) : harness_(harness), options_(options) {}

void Autopilot::Reset() {
    scene_ = nullptr;
    sceneMark_ = nullptr;
    view_ = LevelView{};
    outcome_ = Outcome::None;
    phase_ = "idle";
    planFor_ = nullptr;
    planVehicle_ = nullptr;
    route_.clear();
    recovery_ = Recovery::None;
    stuckTime_ = 0;
    recoveries_ = 0;
    holdTime_ = 0;
    for (float& f : fed_) f = -1;
    fedStick_ = Vec2(1e9f);
}

bool Autopilot::Tap(SceneObject& button) {
    Json reply = harness_.Execute({{"cmd", "click"}, {"path", button.Path()}});
    tapCooldown_ = 3;
    return reply.value("clicked", false);
}

bool Autopilot::TapBound(Scene&, const char* method, const Json& arg) {
    for (auto& b : view_.buttons) {
        if (!b.button || !b.button->ActiveInHierarchy() || b.method != method) continue;
        if (!arg.is_null() && b.arg != arg) continue;
        auto* button = b.button->GetComponent<Button>();
        if (!button || !button->interactable || !button->IsEnabled()) continue;
        return Tap(*b.button);
    }
    return false;
}

bool Autopilot::TapCommand(const char* method, const Json& arg) {
    Scene* scene = harness_.GetEngine().ActiveScene();
    if (!scene) return false;
    if (scene != scene_ || !sceneMark_) ReadLevel(*scene);
    return TapBound(*scene, method, arg);
}

bool Autopilot::HandlePanels(Scene& scene) {
    if (tapCooldown_ > 0) {
        --tapCooldown_;
        return true;
    }
    auto shown = [&](const char* method, const char* arg) {
        for (auto& b : view_.buttons)
            if (b.button && b.button->ActiveInHierarchy() && b.method == method && (!arg || b.arg == arg))
                return true;
        return false;
    };
    // The objective types itself out, then waits for OK with the game stopped; nobody drives
    // before it is read.
    if (shown("OK", nullptr)) {
        phase_ = "objective";
        TapBound(scene, "OK", Json());
        return true;
    }
    if (view_.objective)
        if (Component* c = view_.objective->GetComponentByType("ObjectivePanelController")) {
            Json panel = GetFieldValue(*c, "ObjPanel");
            if (panel.is_object() && panel.value("activeInHierarchy", false)) {
                phase_ = "objective";
                return true;
            }
        }
    if (shown("BtnActions", "later")) {  // the rate request, over the completion panel
        TapBound(scene, "BtnActions", "later");
        return true;
    }
    if (shown("BtnActions", "next")) {
        StopFeeding();
        if (outcome_ != Outcome::Won) outcome_ = Outcome::Won;
        phase_ = "won";
        if (options_.goOn) TapBound(scene, "BtnActions", "next");
        return true;
    }
    if (shown("BtnActions", "resume")) {  // paused: play on
        TapBound(scene, "BtnActions", "resume");
        return true;
    }
    if (shown("BtnActions", "buttons")) {  // the steering choice: the on-screen buttons
        phase_ = "controls";
        TapBound(scene, "BtnActions", "buttons");
        return true;
    }
    // Failed: the time-up or game-over panel offers restart and home only.
    if (shown("BtnActions", "restart") && Time::timeScale() == 0) {
        StopFeeding();
        outcome_ = Outcome::Lost;
        phase_ = "lost";
        if (options_.goOn) TapBound(scene, "BtnActions", "restart");
        return true;
    }
    return false;
}

}  // namespace ah::sim
