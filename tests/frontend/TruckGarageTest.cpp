// The truck garage: first visit, browsing with wrap, buying with the balance test, equipping,
// the rewarded video, the purchase effect and the finger on the view.
#include "MenuRig.h"
#include "frontend/TruckSelectionController.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace ah;
using namespace ah::test;

namespace {

// Garage panel paths. The buy and cash dialogs sit directly under VS and not under UI, so UI can
// be hidden on its own and Press, which prefixes UI, cannot reach their buttons.
const std::string VS = "/Canvas/VSPanel";
const std::string UI = VS + "/UI";

class GarageTest : public MenuRig {
  protected:
    // Runs one frame with the panel as the fixture scene has it, then one after switching it on.
    // Preferences a test depends on are stored before this call.
    void Open() {
        Load("GarageFixture");
        Frames(1);
        Obj(VS).SetActive(true);  // as the main menu's "play" does
        Frames(1);
    }
    TruckSelectionController& Garage() { return Comp<TruckSelectionController>(VS); }
    // Takes a path relative to UI. A failed ASSERT returns only from this helper, so the calling
    // test carries on and may report follow-up failures.
    void Press(const std::string& button) {
        ASSERT_TRUE(Click(UI + button)) << button;
        Frames(1);  // the per-frame button visibility
    }
    // Gives the index of the visible truck, or -1 when none is. Two visible trucks record a
    // failure and the higher index is returned.
    int ShownTruck() {
        int shown = -1;
        for (int i = 0; i < 3; ++i)
            if (Shown("/Trucks/Truck" + std::to_string(i))) {
                EXPECT_EQ(shown, -1) << "two trucks shown";
                shown = i;
            }
        return shown;
    }
    // Answers from the Select button, but first checks that the controls agree: exactly one of Buy
    // and Select is visible, and the lock image goes with Buy. A mismatch fails the test without
    // stopping it.
    bool ShowsOwned() {
        EXPECT_NE(Shown(UI + "/BuyBtn"), Shown(UI + "/SelectBtn"));
        EXPECT_EQ(Shown(UI + "/BuyBtn"), Shown(UI + "/LockedImage"));
        return Shown(UI + "/SelectBtn");
    }
    std::string TextOf(const std::string& path) { return Comp<Text>(path).text; }
};

TEST_F(GarageTest, FirstVisitShowsTruckZeroOwnedWithItsStatsAndTheDefaultBalance) {
    Open();
    // The fallback of -1 tells a stored 1 from a key nobody wrote, so this proves the first visit
    // itself records truck 0 as owned.
    EXPECT_EQ(Pref("BigTruckUnlocked0", -1), 1);
    EXPECT_EQ(ShownTruck(), 0);
    EXPECT_TRUE(ShowsOwned());
    EXPECT_EQ(TextOf(UI + "/Cash"), "200");
    EXPECT_EQ(TextOf(UI + "/Price"), "0");
    EXPECT_FLOAT_EQ(Comp<Slider>(UI + "/Fuel").Value(), 3);
    EXPECT_FLOAT_EQ(Comp<Slider>(UI + "/Brakes").Value(), 2);
    EXPECT_FALSE(Shown(UI + "/PrevBtn"));
    EXPECT_TRUE(Shown(UI + "/NextBtn"));
}

TEST_F(GarageTest, BrowsingShowsEachTruckAndItsOwnershipAndTheCommandsWrapAround) {
    // Truck 2 is owned and truck 1 is not, so one walk through the trucks passes both button
    // states.
    SetPref("BigTruckUnlocked2", 1);
    Open();
    Press("/NextBtn");
    EXPECT_EQ(ShownTruck(), 1);
    EXPECT_FALSE(ShowsOwned());
    EXPECT_EQ(TextOf(UI + "/Price"), "150");
    EXPECT_FLOAT_EQ(Comp<Slider>(UI + "/Speed").Value(), 6);
    EXPECT_TRUE(Shown(UI + "/PrevBtn"));
    Press("/NextBtn");
    EXPECT_EQ(ShownTruck(), 2);
    EXPECT_TRUE(ShowsOwned());
    EXPECT_FALSE(Shown(UI + "/NextBtn"));  // hidden on the last truck

    // Calls BtnActions through the harness, because at either end of the row the matching button
    // is hidden and cannot be clicked.
    auto command = [&](const char* c) {
        Run({{"cmd", "call"},
             {"path", VS},
             {"component", "TruckSelectionController"},
             {"method", "BtnActions"},
             {"arg", c}});
    };
    command("next");  // only a direct command reaches the wrap
    EXPECT_EQ(ShownTruck(), 0);
    command("previous");
    EXPECT_EQ(ShownTruck(), 2);
    // Commands are case sensitive: were "Next" accepted, truck 2 would wrap round to truck 0.
    command("Next");
    EXPECT_EQ(ShownTruck(), 2);
}

TEST_F(GarageTest, BuyingNeedsABalanceAtLeastThePriceAndOnlyYesPays) {
    struct Case {
        int balance;  // < 0: never stored (the default 200)
        int truck;
        bool affordable;
        int after;
    };
    // Truck 1 costs 150, so the default 200 leaves 50. Truck 2 costs 250: a balance of 250 is just
    // enough and leaves 0, 249 is one short, and the default 200 is refused too.
    const Case cases[] = {{-1, 1, true, 50}, {250, 2, true, 0}, {249, 2, false, 249}, {-1, 2, false, 200}};
    for (const Case& c : cases) {
        // Each case starts from an empty store, otherwise the truck bought and the balance left by
        // the previous case would decide this one.
        store = MemoryStore();
        if (c.balance >= 0) SetPref("TotalCash", c.balance);
        Open();
        // The garage opens on truck 0, so this many presses bring up the truck under test.
        for (int i = 0; i < c.truck; ++i) Press("/NextBtn");
        Press("/BuyBtn");
        EXPECT_EQ(Shown(VS + "/AreSurePanel"), c.affordable) << c.balance << " " << c.truck;
        EXPECT_EQ(Shown(VS + "/NotEnoughCashPanel"), !c.affordable);
        if (!c.affordable) {
            ASSERT_TRUE(Click(VS + "/NotEnoughCashPanel/BackBtn"));
            EXPECT_FALSE(Shown(VS + "/NotEnoughCashPanel"));
            EXPECT_FALSE(store.HasKey("BigTruckUnlocked" + std::to_string(c.truck)));
            // The fallback is the default balance, so the row that never stored one passes whether
            // or not the refusal writes it. After a purchase the fallback is -1 instead, because
            // there the new balance must have been written.
            EXPECT_EQ(Pref("TotalCash", 200), c.after);
            continue;
        }
        ASSERT_TRUE(Click(VS + "/AreSurePanel/YesBtn"));
        EXPECT_EQ(Pref("TotalCash", -1), c.after);
        EXPECT_EQ(TextOf(UI + "/Cash"), std::to_string(c.after));
        EXPECT_EQ(Pref("BigTruckUnlocked" + std::to_string(c.truck), -1), 1);
        EXPECT_FALSE(Shown(VS + "/AreSurePanel"));
        EXPECT_TRUE(ShowsOwned());
        EXPECT_EQ(Comp<AudioSource>(VS).plays, 1);
        EXPECT_FALSE(store.HasKey("Equiped"));  // a purchase does not equip
    }
}

TEST_F(GarageTest, ThePurchaseEffectShowsForOneSecond) {
    Open();
    Press("/NextBtn");
    Press("/BuyBtn");
    ASSERT_TRUE(Click(VS + "/AreSurePanel/YesBtn"));
    EXPECT_TRUE(Shown("/Particles"));
    // The checks stand either side of the limit, at 0.9 s and at 0.9 + 0.2 = 1.1 s, so frame
    // rounding at exactly one second cannot decide the result.
    Seconds(0.9);
    EXPECT_TRUE(Shown("/Particles"));
    Seconds(0.2);
    EXPECT_FALSE(Shown("/Particles"));
}

TEST_F(GarageTest, LeavingTheGarageInsideThatSecondTakesTheEffectDownWithIt) {
    Open();
    Press("/NextBtn");
    Press("/BuyBtn");
    ASSERT_TRUE(Click(VS + "/AreSurePanel/YesBtn"));
    // The purchase made truck 1 owned, so Select is available at once. Only the single frame
    // inside Press follows, far short of a second, so the effect must go down because the panel
    // closed and not because its time ran out.
    Press("/SelectBtn");
    EXPECT_FALSE(Shown(VS));
    EXPECT_FALSE(Shown("/Particles"));
}

TEST_F(GarageTest, NoCancelsThePurchase) {
    Open();
    Press("/NextBtn");
    Press("/BuyBtn");
    ASSERT_TRUE(Click(VS + "/AreSurePanel/NoBtn"));
    EXPECT_FALSE(Shown(VS + "/AreSurePanel"));
    // Tests for the key and not its value: neither opening the garage nor cancelling may write the
    // default balance.
    EXPECT_FALSE(store.HasKey("TotalCash"));
    EXPECT_FALSE(ShowsOwned());
}

TEST_F(GarageTest, SelectEquipsTheShownTruckAndOpensTheModesWithBannerThenInterstitial) {
    SetPref("BigTruckUnlocked2", 1);
    Open();
    Press("/NextBtn");
    Press("/NextBtn");
    // Marks the end of the ad record so far, so that the comparison below sees only what Select
    // asks for. That comparison is of the whole list, so an extra request or a swapped order fails
    // it.
    const size_t from = AdCount();
    Press("/SelectBtn");
    EXPECT_EQ(Pref("Equiped", -1), 2);
    EXPECT_FALSE(Shown(VS));
    EXPECT_TRUE(Shown("/Canvas/MSPanel"));
    EXPECT_TRUE(Shown("/Canvas/bannerBg"));
    EXPECT_TRUE(Shown("/mmCam"));
    EXPECT_FALSE(Shown("/vsCam"));
    EXPECT_EQ(AdKinds(from), (std::vector<std::string>{"banner top_left", "interstitial EngineNetwork"}));

    // The panel is switched back on without reloading the scene, so the garage must come back on
    // truck 2 and not start again from truck 0.
    Obj(VS).SetActive(true);  // back through the mode panel: the garage is as it was left
    Frames(1);
    EXPECT_EQ(ShownTruck(), 2);
    EXPECT_EQ(Pref("BigTruckUnlocked0", -1), 1);
}

TEST_F(GarageTest, BackToTheMenuShowsTheParkedViewAndAsksTheBanner) {
    Open();
    const size_t from = AdCount();
    Press("/BackMMBtn");
    EXPECT_FALSE(Shown(VS));
    for (const char* on : {"/mmCam", "/mm3D", "/mm3D/carWithoutAnim", "/Canvas/MMPanel", "/Canvas/bannerBg"})
        EXPECT_TRUE(Shown(on)) << on;
    for (const char* off : {"/vsCam", "/mm3D/carAnim", "/mm3D/plane1"}) EXPECT_FALSE(Shown(off)) << off;
    EXPECT_EQ(AdKinds(from), std::vector<std::string>{"banner top_left"});
}

TEST_F(GarageTest, ARewardedVideoPaysThreeHundredOnlyWhenWatchedToTheEnd) {
    Open();
    AdsConfig({{"rewarded", "close_early"}, {"rewarded_advertiser", "AppLovin"}});
    Press("/WatchBtn");
    Frames(1);
    EXPECT_EQ(Log::Count("Closed rewarded from: AppLovin -> Completed False"), 1);
    // An unfinished video must not even store the unchanged balance, while the label goes on
    // showing the default 200.
    EXPECT_FALSE(store.HasKey("TotalCash"));
    EXPECT_EQ(TextOf(UI + "/Cash"), "200");

    // Only the outcome is changed here. The advertiser set earlier stays in force, which is why
    // the log line below still names AppLovin.
    AdsConfig({{"rewarded", "complete"}});
    Press("/WatchBtn");
    Frames(1);
    EXPECT_EQ(Log::Count("Closed rewarded from: AppLovin -> Completed True"), 1);
    // The default 200 plus the reward of 300 gives 500, although no balance had been stored
    // before.
    EXPECT_EQ(Pref("TotalCash", -1), 500);
    EXPECT_EQ(TextOf(UI + "/Cash"), "500");
}

TEST_F(GarageTest, AVideoThatClosesAfterTheMenuIsGoneStillPaysItsCash) {
    Open();
    // The video stays open for half a second, so the scene change below happens while it is
    // showing. The one second run afterwards outlasts it.
    AdsConfig({{"rewarded", "complete"}, {"show_seconds", 0.5}});
    Press("/WatchBtn");
    Load("GamePlay");
    Seconds(1);
    EXPECT_EQ(Log::Count("Closed rewarded from: Admob -> Completed True"), 1);
    // The garage scene has been replaced by now, so the payment cannot depend on its panel or
    // labels still being there.
    EXPECT_EQ(Pref("TotalCash", -1), 500);
}

TEST_F(GarageTest, AFingerOnTheViewHidesTheControlsUntilItLifts) {
    Open();
    // The view lies beside UI and not inside it, so it can still receive the lift after the press
    // has hidden UI.
    auto& view = Comp<Button>(VS + "/View");
    ASSERT_TRUE(Ui::Pointer(view, PointerEvent::Down));
    EXPECT_FALSE(Shown(UI));
    ASSERT_TRUE(Ui::Pointer(view, PointerEvent::Up));
    EXPECT_TRUE(Shown(UI));
}

TEST_F(GarageTest, PressTruckShowsATruckAndRefusesOneThatIsNotThere) {
    Open();
    auto press = [&](int i) {
        Run({{"cmd", "call"},
             {"path", VS},
             {"component", "TruckSelectionController"},
             {"method", "PressTruck"},
             {"arg", i}});
    };
    press(1);
    EXPECT_EQ(ShownTruck(), 1);
    EXPECT_FALSE(ShowsOwned());
    // The garage has trucks 0 to 2. An index outside that range must be logged and leave the state
    // alone.
    press(7);
    EXPECT_EQ(ShownTruck(), 1);
    // The controller's own index is checked as well as the visible truck: if it moved to 7 while
    // truck 1 stayed on view, the next browse or purchase would work from the wrong truck.
    EXPECT_EQ(Garage().Pointer(), 1);
    EXPECT_EQ(Log::Count("no truck 7"), 1);
}

}  // namespace
