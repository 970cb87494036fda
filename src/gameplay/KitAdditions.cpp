#include "gameplay/KitAdditions.h"

#include <memory>

#include "actors/UiObjectController.h"
#include "core/Settings.h"
#include "gameplay/DrivingCameraHood.h"
#include "gameplay/VehicleResetPoint.h"
#include "level/LevelCatalogue.h"
#include "platform/engine/Core.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/ControlsExtension.h"
#include "platform/vehicle/DrivingCamera.h"
#include "platform/vehicle/KitSettings.h"
#include "platform/vehicle/OnScreenControls.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/VehicleController.h"

namespace ah {

namespace {

constexpr float kHardBrakeFactor = -5000;  // force per m/s of velocity at full forward brake

int StoredMode() {
    return Settings::Get(Settings::ModeNo);
}
int StoredLevel() {
    return Settings::Get(Settings::LevelNoKey(StoredMode()));
}

/// Reset point, hard brake and sound switch, for every vehicle.
class VehicleAdditions : public VehicleExtension {
  public:
    void OnVehicleEnabled(VehicleController& v) override { VehicleResetPoint::Of(v).RecordStart(); }

    void BrakeStep(VehicleController& v) override {
        if (v.direction < 1) return;  // reversing or neutral: the kit's own brake only
        if (v.brakeInput != 1 && v.BrakeInputForDirection() != 1) return;
        RigidBody* body = v.Body();
        if (!body) return;
        body->AddForce(body->Velocity() * kHardBrakeFactor);
        Log::Info("Input Value on Break ");
    }

    bool SoundAllowed(VehicleController&, VehicleSound) override {
        return Settings::Get(Settings::Sound) == 1;
    }
    unsigned SoundsAllowed(VehicleController&, unsigned sounds) override {
        return Settings::Get(Settings::Sound) == 1 ? sounds : 0;
    }

    void AfterFlipCheck(VehicleController& v, bool slowPlayer) override {
        VehicleResetPoint::Of(v).Step(slowPlayer);
    }

    void ResetCarNow(VehicleController& v) override { VehicleResetPoint::Of(v).ResetCarNow(); }
};

/// The hood view shows the dashboard on driving levels; the chase view hides it.
class HoodViewAdditions : public DrivingCameraExtension {
  public:
    void BeforeViewChange(DrivingCamera& camera) override {
        DrivingCameraHood::Of(camera).levelNo = StoredLevel();
    }

    void OnViewTaken(DrivingCamera& camera, CameraView view) override {
        DrivingCameraHood& state = DrivingCameraHood::Of(camera);
        if (view == CameraView::Chase) {
            state.hood = false;
            DashboardImage(false).Object().SetActive(false);
        } else if (view == CameraView::Hood) {
            state.hood = true;
            Log::Info("LevelNo :" + std::to_string(state.levelNo));
            if (LevelCatalogue::IsDriving(StoredMode(), state.levelNo))
                DashboardImage(false).Object().SetActive(true);
        }
    }
};

/// In the hood view of a driving level the dashboard's own wheel steers instead of the normal one.
class DashboardWheelSwap : public ControlsExtension {
  public:
    void OnControlsEnabled(OnScreenControls& controls) override {
        if (!DrivingCamera::instance) return;
        const bool dashboard = OnDrivingLevel(controls) && DrivingCameraHood::InHoodView();
        controls.steeringWheel[dashboard ? 0 : 1]->Object().SetActive(false);
        controls.steeringWheel[dashboard ? 1 : 0]->Object().SetActive(true);
    }

    void ControlsUpdate(OnScreenControls& controls) override {
        if (controls_.Get() != &controls) {  // new controls (a new scene): 0 until their first frame
            controls_ = &controls;
            levelNo_ = 0;
        }
        if (levelNo_ == 0) levelNo_ = StoredLevel();
        if (!KitSettings::useSteeringWheelForSteering || !DrivingCamera::instance) return;
        SceneObject& normal = controls.steeringWheel[0]->Object();
        SceneObject& dashboard = controls.steeringWheel[1]->Object();
        if (!OnDrivingLevel(controls)) {
            dashboard.SetActive(false);
            normal.SetActive(true);
            return;
        }
        SceneObject& shown = DrivingCameraHood::InHoodView() ? dashboard : normal;
        SceneObject& hidden = &shown == &dashboard ? normal : dashboard;
        if (!shown.ActiveSelf()) {
            shown.SetActive(true);
            controls.ResetBrakeButtonPosition();
        }
        hidden.SetActive(false);
    }

    int SteeringWheelIndex(OnScreenControls& controls) override {
        return OnDrivingLevel(controls) && DrivingCameraHood::InHoodView() ? 1 : 0;
    }

  private:
    bool OnDrivingLevel(const OnScreenControls& controls) const {
        return controls_.Get() == &controls && LevelCatalogue::IsDriving(StoredMode(), levelNo_);
    }

    Ref<OnScreenControls> controls_;  // whose level this is
    int levelNo_ = 0;  // the stored level, read before the controls' first frame (0 until then)
};

/// On the ship level every steering wheel shows the ship's wheel picture.
void ShipWheelPicture(SteeringWheel& wheel) {
    if (StoredMode() != 1 || StoredLevel() != 4) return;
    wheel.image->sprite = OnScreenControls::instance->steerSprite;
}

}  // namespace

void ShipSteering(OnScreenControls& controls, int level, int index) {
    if (level != 4) return;
    controls.steeringWheel[index]->image->sprite = controls.steerSprite;
}

namespace {

template <class P>
auto& Required(const P& p, const char* what) {
    if (!p) throw MissingReference(std::string(what) + " is missing");
    return *p;
}

}  // namespace

Image& DashboardImage(bool steeringImage) {
    auto& ui = Required(UiObjectController::Instance(), "UiObjectController.Instance");
    return steeringImage ? ui.steerInsideDBImg.Value() : ui.dashBoardImg.Value();
}

void RemoveKitAdditions() {
    VehicleController::ClearGlobalExtensions();
    DrivingCamera::ClearGlobalExtensions();
    ControlsHooks::extension.reset();
    SteeringWheel::onCreated = nullptr;
}

void InstallKitAdditions() {
    // The game is the kit's only extender: starting from empty hook lists makes this idempotent.
    RemoveKitAdditions();
    VehicleController::AddGlobalExtension(std::make_shared<VehicleAdditions>());
    DrivingCamera::AddGlobalExtension(std::make_shared<HoodViewAdditions>());
    ControlsHooks::extension = std::make_shared<DashboardWheelSwap>();
    SteeringWheel::onCreated = ShipWheelPicture;
}

}  // namespace ah
