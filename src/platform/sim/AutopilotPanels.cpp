// The autopilot at the level's panels: every tap goes through the harness's "click", the same
// headless tap a player's finger makes. Buttons are found by what they are bound to do, so a
// panel may move or be renamed without the autopilot noticing.
#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Store.h"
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
    onScreen_.clear();
    callsOnScreen_ = 0;
    argsOnScreen_ = 0;
    buttonsSeen_ = parksSeen_ = ~uint64_t(0);
    shownParks_.clear();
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

namespace {

// A bit for a call with a text argument: shown buttons set theirs, so a look for one that no shown
// button can match is a single test (two pairs may share a bit; the full look then decides).
uint64_t ArgBit(Call call, std::string_view arg) {
    const unsigned first = arg.empty() ? 0u : static_cast<unsigned char>(arg[0]);
    return uint64_t(1) << ((static_cast<unsigned>(call) * 31u + first +
                            7u * static_cast<unsigned>(arg.size())) &
                           63u);
}

}  // namespace

void Autopilot::SeeButtons(const Scene& scene) {
    if (scene.ActivityVersion() == buttonsSeen_) return;  // the same as last frame
    buttonsSeen_ = scene.ActivityVersion();
    onScreen_.clear();
    callsOnScreen_ = 0;
    argsOnScreen_ = 0;
    for (auto& b : view_.buttons)
        if (b.button && b.button->ActiveInHierarchy()) {
            onScreen_.push_back(&b);
            callsOnScreen_ |= 1u << static_cast<unsigned>(b.call);
            if (const std::string* text = b.arg.get_ptr<const std::string*>())
                argsOnScreen_ |= ArgBit(b.call, *text);
        }
}

Call CallNamed(std::string_view method) {
    static constexpr std::pair<std::string_view, Call> kCalls[] = {
        {"OK", Call::OK},
        {"BtnActions", Call::BtnActions},
        {"BtnAction", Call::BtnAction},
        {"Cross", Call::Cross},
        {"CloseRewardPanel", Call::CloseRewardPanel},
        {"TapButton", Call::TapButton},
        {"SelectLevel", Call::SelectLevel},
        {"StartLevel", Call::StartLevel},
        {"ModeSelectedBtn", Call::ModeSelectedBtn},
        {"ResetCurrentCar", Call::ResetCurrentCar},
    };
    for (auto [name, call] : kCalls)
        if (name == method) return call;
    return Call::Other;
}

bool Autopilot::Shown(Call call, const Json& arg) const {
    if (!(callsOnScreen_ & (1u << static_cast<unsigned>(call)))) return false;
    for (const LevelView::Bound* b : onScreen_)
        if (b->call == call && b->button && (arg.is_null() || b->arg == arg)) return true;
    return false;
}

bool Autopilot::Shown(Call call, const char* arg) const {
    if (!(callsOnScreen_ & (1u << static_cast<unsigned>(call)))) return false;
    if (arg && !(argsOnScreen_ & ArgBit(call, arg))) return false;
    for (const LevelView::Bound* b : onScreen_) {
        if (b->call != call || !b->button) continue;
        const std::string* text = b->arg.get_ptr<const std::string*>();
        if (!arg || (text && *text == arg)) return true;
    }
    return false;
}

bool Autopilot::HandleMenu(Scene& scene) {
    // The front end, as the attract loop walks it: past any promotion, into the garage, a mode,
    // a level, and on from the loading screen.
    if (scene.Name() != "MainMenu") return false;
    phase_ = "menu";
    Store* store = harness_.GetEngine().HasStore() ? &harness_.GetEngine().GetStore() : nullptr;
    const int mode = attractRuns_ % 2;
    for (auto [call, close] :
         {std::pair{Call::Cross, "Cross"}, std::pair{Call::CloseRewardPanel, "CloseRewardPanel"}})
        if (Shown(call, Json())) return TapBound(scene, close, Json()), true;
    if (Shown(Call::BtnAction, "no")) return TapBound(scene, "BtnAction", "no"), true;  // not leaving
    if (Shown(Call::TapButton, Json())) {
        ++attractRuns_;
        return TapBound(scene, "TapButton", Json()), true;
    }
    if (Shown(Call::SelectLevel, Json())) {
        // The highest level the player has unlocked in this mode.
        int level = store ? store->GetInt(mode == 0 ? "LevelCompleted" : "LevelCompleted1", 1) : 1;
        int count = 0;
        for (const LevelView::Bound* b : onScreen_)
            if (b->button && b->call == Call::SelectLevel) ++count;
        level = std::clamp(level, 1, std::max(count, 1));
        if (Shown(Call::StartLevel, level)) return TapBound(scene, "StartLevel", level), true;
        if (store && store->GetInt("LevelNo" + std::to_string(mode), 1) != level)
            return TapBound(scene, "SelectLevel", level), true;
        if (Shown(Call::BtnAction, "select")) return TapBound(scene, "BtnAction", "select"), true;
        return TapBound(scene, "SelectLevel", level), true;
    }
    if (Shown(Call::ModeSelectedBtn, mode)) return TapBound(scene, "ModeSelectedBtn", mode), true;
    if (Shown(Call::BtnActions, "select")) return TapBound(scene, "BtnActions", "select"), true;
    if (Shown(Call::BtnAction, "play")) return TapBound(scene, "BtnAction", "play"), true;
    return true;  // the splash, the intro or a load under way: wait
}

bool Autopilot::HandlePanels(Scene& scene) {
    SeeButtons(scene);  // what is on screen this frame; every decision below reads it
    if (HandleMenu(scene)) return true;
    // The objective types itself out, then waits for OK with the game stopped; nobody drives
    // before it is read.
    if (Shown(Call::OK, nullptr)) {
        phase_ = "objective";
        TapBound(scene, "OK", Json());
        return true;
    }
    if (view_.objective)
        if (Component* c = view_.objectiveController.Get()) {
            const SceneObject* panel = ObjectOf(view_.objectivePanel ? view_.objectivePanel->target(*c)
                                                                     : GetFieldTarget(*c, "ObjPanel"));
            if (panel && panel->ActiveInHierarchy()) {
                phase_ = "objective";
                return true;
            }
        }
    if (Shown(Call::BtnActions, "later")) {  // the rate request, over the completion panel
        TapBound(scene, "BtnActions", "later");
        return true;
    }
    if (Shown(Call::BtnActions, "next")) {
        StopFeeding();
        if (outcome_ != Outcome::Won) outcome_ = Outcome::Won;
        phase_ = "won";
        if (options_.attract)
            TapBound(scene, "BtnActions", "home");
        else if (options_.goOn)
            TapBound(scene, "BtnActions", "next");
        return true;
    }
    if (Shown(Call::BtnActions, "resume")) {  // paused: play on
        TapBound(scene, "BtnActions", "resume");
        return true;
    }
    if (Shown(Call::BtnActions, "buttons")) {  // the steering choice: the on-screen buttons
        phase_ = "controls";
        TapBound(scene, "BtnActions", "buttons");
        return true;
    }
    // Failed: the time-up or game-over panel offers restart and home only.
    if (Shown(Call::BtnActions, "restart") && Time::timeScale() == 0) {
        StopFeeding();
        outcome_ = Outcome::Lost;
        phase_ = "lost";
        if (options_.attract)
            TapBound(scene, "BtnActions", "home");
        else if (options_.goOn)
            TapBound(scene, "BtnActions", "restart");
        return true;
    }
    return false;
}

}  // namespace ah::sim
