// The truck garage (on VSPanel): one truck shown at a time with its stat bars and price, browse
// with wrap, buy with cash behind a confirmation, equip an owned truck and go on to the mode
// selection, a rewarded video for cash, and a finger on the view hiding the controls.
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Core.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ah {

class TruckSelectionController : public Component {
  public:
    static constexpr int kRewardCash = 300;        // paid for a rewarded video watched to the end
    static constexpr float kParticlesSeconds = 1;  // scaled time the purchase particles show

    Array<Ref<SceneObject>> Trucks;       // truck models; the shown one is the only active one
    Ref<SceneObject> BuyBtn;              // shown while the shown truck is not owned
    Ref<SceneObject> SelectBtn;           // shown while it is owned
    Ref<SceneObject> AreSurePanel;        // purchase confirmation ("yes", "no")
    Ref<SceneObject> NotEnoughCashPanel;  // balance below the price ("back")
    Ref<Slider> FuelSlider;               // the four stat bars
    Ref<Slider> SpeedSlider;
    Ref<Slider> TiresSlider;
    Ref<Slider> BrakesSlider;
    Array<int> Fuel;  // stat values per truck
    Array<int> Speed;
    Array<int> Tires;
    Array<int> Brakes;
    Array<int> CashToBuy;                // price per truck
    Ref<Text> TruckCashText;             // price of the shown truck
    Ref<Text> TotalCash;                 // the balance
    Ref<SceneObject> LockedImage;        // shown while the shown truck is not owned
    Ref<SceneObject> UIContainerObject;  // the garage's on-screen controls
    Ref<SceneObject> nextVehicleBtn;
    Ref<SceneObject> prevVehicleBtn;
    Ref<SceneObject> unlockTruckParticles;  // purchase effect
    Ref<AudioSource> unlockTruckSound;      // purchase sound

    /// The garage controller of the loaded scene; set before its first frame.
    static inline Ref<TruckSelectionController> instance;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    /// Garage commands: "next", "previous", "select", "buy", "back", "backmm", "yes", "no".
    void BtnActions(std::string name);
    /// Show truck `index`.
    void PressTruck(int index);
    /// Ownership display of the shown truck: buy button and lock image, or the select button.
    void SetLock();
    void WatchVideo();
    /// A finger on the garage view hides the controls until it lifts.
    void PointerDown();
    void PointerUp();

    int Pointer() const { return pointer; }

    static void Reflect(TypeBuilder<TruckSelectionController>& t);

  private:
    void CompleteMethod(bool completed, const std::string& advertiser);
    void ShowTruck();
    void ShowBalance();
    Sequence UnlockTruckParticlesONOFF();
    int pointer = 0;                 // index of the shown truck
    bool particlesShowing_ = false;  // the purchase effect is up and its timer runs
};

}  // namespace ah
