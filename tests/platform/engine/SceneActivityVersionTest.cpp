// The scene's activity version moves whenever an object turns active or inactive in the
// hierarchy, however that happens, and stays put when nothing shown changes: a reader that looks
// again only when it moves (the autopilot's view of the park points and buttons) sees every change.
#include <gtest/gtest.h>

#include <functional>

#include "EngineTestSupport.h"

using namespace ah;

namespace {

//   Root
//     Panel
//       Button
//   Spare        (inactive)
struct Tree {
    Engine engine;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("T");
    SceneObject& root = scene->CreateObject("Root");
    SceneObject& panel = scene->CreateObject("Panel", &root.Xform());
    SceneObject& button = scene->CreateObject("Button", &panel.Xform());
    SceneObject& spare = scene->CreateObject("Spare");
    Tree() { spare.SetActive(false); }
};

TEST(SceneActivityVersionTest, MovesExactlyWhenSomethingTurnsOnOrOff) {
    struct Case {
        const char* what;
        std::function<void(Tree&)> act;
        bool moves;
        bool buttonShown;  // afterwards
    };
    const Case cases[] = {
        {"the object itself off", [](Tree& t) { t.button.SetActive(false); }, true, false},
        {"a parent off", [](Tree& t) { t.root.SetActive(false); }, true, false},
        {"moved under an inactive object", [](Tree& t) { t.button.Xform().SetParent(&t.spare.Xform()); },
         true, false},
        {"moved between active parents", [](Tree& t) { t.button.Xform().SetParent(&t.root.Xform()); }, false,
         true},
        {"set active when already active", [](Tree& t) { t.button.SetActive(true); }, false, true},
        {"switched off under a parent already off",
         [](Tree& t) {
             t.button.Xform().SetParent(&t.spare.Xform());
             const uint64_t before = t.scene->ActivityVersion();
             t.button.SetActive(false);  // shown neither before nor after
             EXPECT_EQ(t.scene->ActivityVersion(), before);
         },
         true, false},
        {"an inactive parent turned on",
         [](Tree& t) {
             t.button.Xform().SetParent(&t.spare.Xform());
             t.spare.SetActive(true);
         },
         true, true},
    };
    for (const Case& c : cases) {
        Tree t;
        const uint64_t before = t.scene->ActivityVersion();
        c.act(t);
        EXPECT_EQ(t.scene->ActivityVersion() != before, c.moves) << c.what;
        EXPECT_EQ(t.button.ActiveInHierarchy(), c.buttonShown) << c.what;
    }
}

}  // namespace
