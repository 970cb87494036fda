// Hit-testing and the headless player actions: taps stop at the topmost raycast target, buttons
// act only when active and interactable, pointer bindings fire in a tap's order.
#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

namespace ah::test {
namespace {

class PointerRoutingTest : public UiFixture {
  protected:
    // Canvas with a menu panel holding a button at (300, 300), and a full-screen overlay after it.
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas("Canvas");
        menu = &MakePanel("Menu", *canvas);
        SceneObject& b = MakeWidget("Play", *menu, Vec2(300, 300), Vec2(200, 80));
        b.AddComponent<Image>();
        button = &b.AddComponent<Button>();
        Bind(button->onClick, "Note", "play");
        SceneObject& label = MakeWidget("Label", b, Vec2(100, 40), Vec2(180, 60));  // inside the button
        label.AddComponent<Text>().text = "PLAY";
        overlay = &MakePanel("Overlay", *canvas);
    }
    Vec2 AtButton() const { return Vec2(300, 300); }

    SceneObject* canvas = nullptr;
    SceneObject* menu = nullptr;
    SceneObject* overlay = nullptr;
    Button* button = nullptr;
};

TEST_F(PointerRoutingTest, AnOverlayBlocksThePanelBelowUntilItIsHiddenOrTransparentToTaps) {
    Play();
    EXPECT_EQ(Ui::TapAt(AtButton()), nullptr);
    EXPECT_EQ(Ui::Raycast(AtButton())->Object().Name(), "Overlay");
    EXPECT_TRUE(probe->calls.empty());

    overlay->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(Ui::TapAt(AtButton()), button);
    overlay->GetComponent<Image>()->raycastTarget = true;
    probe->calls.clear();

    overlay->SetActive(false);
    // The label is on top of the button; the tap goes up from it to the button.
    EXPECT_EQ(Ui::Raycast(AtButton())->Object().Name(), "Label");
    EXPECT_EQ(Ui::TapAt(AtButton()), button);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Note(play)"});

    // A tap off the button lands on the menu panel, which swallows it.
    EXPECT_EQ(Ui::TapAt(Vec2(1500, 900)), nullptr);
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(PointerRoutingTest, AHigherSortingOrderCanvasIsOnTopWhateverItsPlaceInTheHierarchy) {
    overlay->SetActive(false);
    // Created after the menu's canvas but drawn below it.
    SceneObject& below = MakeCanvas("Below", -1);
    MakePanel("Backdrop", below);
    Play();
    EXPECT_EQ(Ui::TapAt(AtButton()), button);
    below.GetComponent<Canvas>()->sortingOrder = 5;
    EXPECT_EQ(Ui::TapAt(AtButton()), nullptr);
}

struct ClickCase {
    const char* name;
    bool objectActive, parentActive, componentEnabled, interactable;
    bool clicks;
};

TEST_F(PointerRoutingTest, ClickActsOnlyOnAnActiveEnabledInteractableButton) {
    const ClickCase cases[] = {
        {"all on", true, true, true, true, true},
        {"not interactable", true, true, true, false, false},
        {"object inactive", false, true, true, true, false},
        {"parent panel inactive", true, false, true, true, false},
        {"component disabled", true, true, false, true, false},
    };
    Play();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        probe->calls.clear();
        button->Object().SetActive(c.objectActive);
        menu->SetActive(c.parentActive);
        button->SetEnabled(c.componentEnabled);
        button->interactable = c.interactable;
        EXPECT_EQ(Ui::Click(*button), c.clicks);
        EXPECT_EQ(probe->calls.size(), c.clicks ? 1u : 0u);
        // The same holds for a real tap once nothing covers it.
        overlay->SetActive(false);
        probe->calls.clear();
        Ui::TapAt(AtButton());
        EXPECT_EQ(probe->calls.size(), c.clicks ? 1u : 0u);
        overlay->SetActive(true);
        button->Object().SetActive(true);
        menu->SetActive(true);
        button->SetEnabled(true);
    }
}

TEST_F(PointerRoutingTest, PointerBindingsFollowTheFingerAndAClickNeedsTheReleaseOnTheButton) {
    overlay->SetActive(false);
    Bind(button->onPointerEnter, "Note", "enter");
    Bind(button->onPointerDown, "Note", "down");
    Bind(button->onPointerUp, "Note", "up");
    Bind(button->onPointerExit, "Note", "exit");
    Play();

    Ui::PointerDown(0, AtButton());
    EXPECT_TRUE(button->IsPressed());
    Ui::PointerUp(0, AtButton());
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Note(enter)", "Note(down)", "Note(up)", "Note(play)",
                                                      "Note(exit)"}));

    // Pressed, slid off and released elsewhere: up, but no click.
    probe->calls.clear();
    Ui::PointerDown(0, AtButton());
    Ui::PointerMove(0, Vec2(1500, 900));
    Ui::PointerUp(0, Vec2(1500, 900));
    EXPECT_EQ(probe->calls,
              (std::vector<std::string>{"Note(enter)", "Note(down)", "Note(exit)", "Note(up)"}));

    // Ui::Click is a whole tap too.
    probe->calls.clear();
    EXPECT_TRUE(Ui::Click(*button));
    EXPECT_EQ(probe->calls.size(), 5u);

    // A button hidden while held lets go (a pedal never sticks).
    Ui::PointerDown(1, AtButton());
    button->Object().SetActive(false);
    button->Object().SetActive(true);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(PointerRoutingTest, AFaultingBindingIsLoggedAndTheOtherBindingsStillRun) {
    overlay->SetActive(false);
    button->onClick.Clear();
    Bind(button->onClick, "Fault");
    Bind(button->onClick, "Hit");
    Play();
    EXPECT_TRUE(Ui::Click(*button));
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Hit"});
    EXPECT_TRUE(Log::Contains("probe target is missing"));
}

}  // namespace
}  // namespace ah::test
