/*
 * Turns a move to the background or a back key press into what the on-screen buttons do. Both
 * entry points ask RunningLevel first and pause through GameManager::BtnActions; otherwise Back
 * clicks a button found by its object name and returns the result of that click. Nothing is
 * remembered between calls, as each one searches the scene again.
 */
#include "gameplay/AppLifecycle.h"

#include <string_view>

#include "gameplay/GameManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"

namespace ah::app {

namespace {
bool Active(const Ref<SceneObject>& o) {
    return o && o->ActiveInHierarchy();
}

// A level is running when its clock runs and none of its stopping panels is up.
GameManager* RunningLevel(Scene& scene) {
    auto* gm = scene.FindObjectOfType<GameManager>();
    // "pause" sets the time scale to 0, so a second request while paused ends here.
    if (!gm || Time::timeScale() <= 0) return nullptr;
    if (Active(gm->PausePanel) || Active(gm->GameCompletePanel) || Active(gm->GameOverPanel) ||
        Active(gm->TimeUpPanel))
        return nullptr;
    return gm;
}

// The last operable button (the topmost one drawn) whose object has one of `names`.
Button* TopButton(Scene& scene, std::initializer_list<std::string_view> names) {
    Button* found = nullptr;
    // A later match replaces an earlier one, so the order of the buttons decides and the order of
    // `names` does not.
    for (Button* b : scene.FindObjectsOfType<Button>())
        for (std::string_view n : names)
            if (b->IsOperable() && b->Object().Name() == n) found = b;
    return found;
}
}  // namespace

bool PauseForBackground(Scene& scene) {
    GameManager* gm = RunningLevel(scene);
    if (!gm) return false;
    gm->BtnActions("pause");
    return true;
}

bool Back(Scene& scene) {
    if (auto* gm = scene.FindObjectOfType<GameManager>()) {
        if (RunningLevel(scene)) {
            gm->BtnActions("pause");
            return true;
        }
        if (Active(gm->PausePanel))
            for (Button* b : gm->PausePanel->GetComponentsInChildren<Button>())
                if (b->Object().Name() == "Resume") return Ui::Click(*b);
        // While a level controller exists the menu buttons below are not searched.
        return false;
    }
    if (Button* b = TopButton(scene, {"BackBtn", "BackMMBtn", "NoBtn", "NoThanksBtn", "CrossBtn"}))
        return Ui::Click(*b);
    if (Button* b = TopButton(scene, {"ExitBtn"})) return Ui::Click(*b);
    return false;
}

}  // namespace ah::app
