/*
 * Runs the garage around one index, pointer: browsing changes it, ShowTruck redraws model, stats,
 * price and ownership from it, and buying or selecting acts on it. Trucks, the stat arrays and
 * CashToBuy are parallel, so each needs an entry for every truck. Ownership, balance and the
 * equipped truck live in Settings, while the displays are refreshed by hand after a change.
 * Leaving the garage hands over to the panels and cameras of MainMenuController, whose instance
 * must be set by then.
 */
#include "frontend/TruckSelectionController.h"

#include "ads/RewardedLog.h"
#include "core/Settings.h"
#include "frontend/MainMenuController.h"
#include "frontend/StepGuard.h"
#include "platform/ads/AdService.h"
#include "platform/engine/SafeInt.h"

namespace ah {

void TruckSelectionController::Start() {
    Settings::Set(Settings::BigTruckUnlockedKey(0), 1);  // truck 0 is always owned
    instance = this;
    RunStep(*this, "Start.TotalCash", [this] { ShowBalance(); });
    RunStep(*this, "Start.Trucks", [this] {
        for (auto& t : Trucks) t->SetActive(false);
        Trucks[pointer]->SetActive(true);
    });
    // Start splits the work of ShowTruck into separate steps, so a missing slider or a short stat
    // array doesn't keep the model or the buttons from being set.
    RunStep(*this, "Start.stats", [this] {
        FuelSlider->SetValue(static_cast<float>(Fuel[pointer]));
        SpeedSlider->SetValue(static_cast<float>(Speed[pointer]));
        TiresSlider->SetValue(static_cast<float>(Tires[pointer]));
        BrakesSlider->SetValue(static_cast<float>(Brakes[pointer]));
        TruckCashText->text = std::to_string(CashToBuy[pointer]);
    });
    // Shows the owned state without reading it, which fits pointer's default of 0, the truck
    // stored as owned above.
    RunStep(*this, "Start.owned", [this] {
        BuyBtn->SetActive(false);
        LockedImage->SetActive(false);
        SelectBtn->SetActive(true);
    });
}

void TruckSelectionController::Update() {
    // With 5 trucks the next button disappears at index 4 and the previous button at index 0.
    // SatAdd keeps the sum from overflowing at the largest int.
    nextVehicleBtn->SetActive(SatAdd(pointer, 1) != Trucks.Length());
    prevVehicleBtn->SetActive(pointer != 0);
}

// Closing the garage stops the particle timer with the object; hide the effect with it, or it
// would stay up for good.
void TruckSelectionController::OnDisable() {
    // The flag is true only while UnlockTruckParticlesONOFF is waiting, so the effect is left
    // alone at other times.
    if (!particlesShowing_) return;
    particlesShowing_ = false;
    if (SceneObject* p = unlockTruckParticles.Get()) p->SetActive(false);
}

void TruckSelectionController::ShowBalance() {
    TotalCash->text = std::to_string(Settings::Get(Settings::TotalCash));
}

// Callers set pointer first. All models are hidden before the chosen one is shown, so the previous
// index needn't be known.
void TruckSelectionController::ShowTruck() {
    for (auto& t : Trucks) t->SetActive(false);
    Trucks[pointer]->SetActive(true);
    FuelSlider->SetValue(static_cast<float>(Fuel[pointer]));
    SpeedSlider->SetValue(static_cast<float>(Speed[pointer]));
    TiresSlider->SetValue(static_cast<float>(Tires[pointer]));
    BrakesSlider->SetValue(static_cast<float>(Brakes[pointer]));
    TruckCashText->text = std::to_string(CashToBuy[pointer]);
    SetLock();
}

void TruckSelectionController::SetLock() {
    // One stored value drives all three objects, so the buy and select buttons aren't shown
    // together.
    const bool owned = Settings::Get(Settings::BigTruckUnlockedKey(pointer)) != 0;
    BuyBtn->SetActive(!owned);
    LockedImage->SetActive(!owned);
    SelectBtn->SetActive(owned);
}

void TruckSelectionController::PressTruck(int index) {
    // A truck that is not there is refused before the shown one is hidden.
    if (!Trucks.InRange(index)) {
        Log::Error("TruckSelectionController.PressTruck: no truck " + std::to_string(index) + " (" +
                   std::to_string(Trucks.Length()) + " trucks); nothing changed");
        return;
    }
    pointer = index;
    ShowTruck();
}

void TruckSelectionController::BtnActions(std::string name) {
    // The menu is looked up only inside a matching command, so an unknown name does nothing and
    // needs no menu controller.
    auto menu = []() -> MainMenuController& { return *MainMenuController::instance; };
    auto click = [&] { menu().ClickPlay(); };
    if (name == "next") {
        click();
        // With 5 trucks, 2 becomes 3 and 4 wraps to 0. A negative or too large index also restarts
        // at 0.
        pointer = SatAdd(pointer, 1) >= Trucks.Length() || pointer < 0 ? 0 : pointer + 1;
        ShowTruck();
    } else if (name == "previous") {
        click();
        // With 5 trucks, 3 becomes 2 and 0 wraps to 4; an index beyond the end, such as 7, also
        // lands on 4. With no trucks the result is -1, which ShowTruck can't index.
        pointer = pointer <= 0 || pointer > Trucks.Length() ? Trucks.Length() - 1 : pointer - 1;
        ShowTruck();
    } else if (name == "select") {
        click();
        // MaterialSetForTruck uses this value as an index into its materials, so both arrays must
        // list the trucks in the same order.
        Settings::Set(Settings::Equiped, pointer);
        AdService::Get().ShowBanner(BannerPosition::TopLeft, BannerType::Banner);
        menu().bannerBg->SetActive(true);
        menu().vsCam->SetActive(false);
        menu().mmCam->SetActive(true);
        menu().MSPanel->SetActive(true);
        // This closes the garage and so leads to OnDisable, which hides a purchase effect that is
        // still up. The method itself runs on, so the ad request below is still made.
        Object().SetActive(false);
        AdService::Get().ShowInterstitial(Advertiser::EngineNetwork);
    } else if (name == "buy") {
        click();
        // A balance equal to the price is enough.
        if (Settings::Get(Settings::TotalCash) < CashToBuy[pointer])
            NotEnoughCashPanel->SetActive(true);
        else
            AreSurePanel->SetActive(true);
    } else if (name == "back") {
        click();
        NotEnoughCashPanel->SetActive(false);
    } else if (name == "backmm") {
        click();
        Object().SetActive(false);
        menu().vsCam->SetActive(false);
        menu().mmCam->SetActive(true);
        // Brings the menu back in its parked form, with the intro car and plane1 off before mm3D
        // is shown. MMPanel must be active again for MainMenuController::BtnAction to accept the
        // main menu commands.
        menu().carAnim->SetActive(false);
        menu().carWithoutAnim->SetActive(true);
        menu().plane1->SetActive(false);
        menu().mm3D->SetActive(true);
        menu().MMPanel->SetActive(true);
        menu().bannerBg->SetActive(true);
        AdService::Get().ShowBanner(BannerPosition::TopLeft, BannerType::Banner);
    } else if (name == "yes") {
        // The balance was tested by "buy", the only way to this confirmation.
        click();
        unlockTruckSound->Play();
        StartSequence(UnlockTruckParticlesONOFF());
        // The price is booked as negative cash: 1000 with a price of 800 leaves 200. ShowBalance
        // has to come afterwards, as it prints the stored value.
        Settings::AddCash(-CashToBuy[pointer]);
        ShowBalance();
        Settings::Set(Settings::BigTruckUnlockedKey(pointer), 1);
        AreSurePanel->SetActive(false);
        // Sets the same display SetLock gives for an owned truck, matching the key just stored.
        BuyBtn->SetActive(false);
        LockedImage->SetActive(false);
        SelectBtn->SetActive(true);
    } else if (name == "no") {
        click();
        AreSurePanel->SetActive(false);
    }
}

Sequence TruckSelectionController::UnlockTruckParticlesONOFF() {
    unlockTruckParticles->SetActive(true);
    // Raised before the wait so that OnDisable can tell that the effect is up and must be hidden
    // if the garage closes within that second.
    particlesShowing_ = true;
    co_await Seconds{kParticlesSeconds};
    particlesShowing_ = false;
    unlockTruckParticles->SetActive(false);
}

void TruckSelectionController::WatchVideo() {
    // The lambda pays the reward without using this object, while CompleteMethod also refreshes
    // the balance text. Each adds kRewardCash itself, so one video must end in only one of them,
    // and a change to the reward rule belongs in both.
    AdService::Get().ShowRewardedVideo(
        RewardedLog::To(*this, &TruckSelectionController::CompleteMethod, [](bool completed) {
            if (completed) Settings::AddCash(kRewardCash);
        }));
}

void TruckSelectionController::CompleteMethod(bool completed, const std::string& advertiser) {
    RewardedLog::Write(completed, advertiser);
    // A video that wasn't completed is still logged but pays nothing.
    if (!completed) return;
    Settings::AddCash(kRewardCash);
    ShowBalance();
}

void TruckSelectionController::PointerDown() {
    UIContainerObject->SetActive(false);
}
void TruckSelectionController::PointerUp() {
    UIContainerObject->SetActive(true);
}

// The private pointer is registered too, so its value may be accessed by name as well as through
// the buttons.
void TruckSelectionController::Reflect(TypeBuilder<TruckSelectionController>& t) {
    t.Field<&TruckSelectionController::Trucks>("Trucks")
        .Field<&TruckSelectionController::BuyBtn>("BuyBtn")
        .Field<&TruckSelectionController::SelectBtn>("SelectBtn")
        .Field<&TruckSelectionController::AreSurePanel>("AreSurePanel")
        .Field<&TruckSelectionController::NotEnoughCashPanel>("NotEnoughCashPanel")
        .Field<&TruckSelectionController::FuelSlider>("FuelSlider")
        .Field<&TruckSelectionController::SpeedSlider>("SpeedSlider")
        .Field<&TruckSelectionController::TiresSlider>("TiresSlider")
        .Field<&TruckSelectionController::BrakesSlider>("BrakesSlider")
        .Field<&TruckSelectionController::Fuel>("Fuel")
        .Field<&TruckSelectionController::Speed>("Speed")
        .Field<&TruckSelectionController::Tires>("Tires")
        .Field<&TruckSelectionController::Brakes>("Brakes")
        .Field<&TruckSelectionController::CashToBuy>("CashToBuy")
        .Field<&TruckSelectionController::TruckCashText>("TruckCashText")
        .Field<&TruckSelectionController::TotalCash>("TotalCash")
        .Field<&TruckSelectionController::LockedImage>("LockedImage")
        .Field<&TruckSelectionController::pointer>("pointer")
        .Field<&TruckSelectionController::UIContainerObject>("UIContainerObject")
        .Field<&TruckSelectionController::nextVehicleBtn>("nextVehicleBtn")
        .Field<&TruckSelectionController::prevVehicleBtn>("prevVehicleBtn")
        .Field<&TruckSelectionController::unlockTruckParticles>("unlockTruckParticles")
        .Field<&TruckSelectionController::unlockTruckSound>("unlockTruckSound")
        .Method<&TruckSelectionController::BtnActions>("BtnActions")
        .Method<&TruckSelectionController::PressTruck>("PressTruck")
        .Method<&TruckSelectionController::SetLock>("SetLock")
        .Method<&TruckSelectionController::WatchVideo>("WatchVideo")
        .Method<&TruckSelectionController::PointerDown>("PointerDown")
        .Method<&TruckSelectionController::PointerUp>("PointerUp");
}

}  // namespace ah
