// The driving camera: follows the player's vehicle in one of seven views - chase, hood, wheel,
// fixed, cinematic, top and orbit - stepped by ChangeCamera() (the camera-change button) or the
// camera-change key (DashboardInputHub::RequestCameraChange). Views not enabled, or without
// their mount (hood and wheel on the vehicle, fixed points in the scene), are skipped. The chase
// view is smoothed and kept out of the ground by a ray cast. The rig is this object; the Camera
// component sits on a child (child 0 of child 0 by the scene's convention), so the game can set
// its far clip plane.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"

namespace ah {

class VehicleController;
class DrivingCamera;
class Camera;

enum class CameraView { Chase = 0, Hood, Wheel, Fixed, Cinematic, Top, Orbit, Count };

/// Hooks the game adds to the view cycle.
class DrivingCameraExtension {
  public:
    virtual ~DrivingCameraExtension() = default;
    /// A view change step begins (before the counter moves).
    virtual void BeforeViewChange(DrivingCamera&) {}
    /// `view` is about to become the current view (the camera resets itself for it right after).
    /// Throwing MissingReference stops the view change there.
    virtual void OnViewTaken(DrivingCamera&, CameraView view) { (void)view; }
};

class DrivingCamera : public Component {
  public:
    /// The driving camera of the loaded scene (published on Awake; reads missing after unload).
    static inline Ref<DrivingCamera> instance;

    Ref<Transform> playerCar;  // the vehicle to follow
    bool useChaseView = true;  // kept for scenes; the chase view is always available
    bool useHoodView = true;
    bool useWheelView = true;
    bool useFixedView = true;
    bool useCinematicView = true;
    bool useTopView = true;
    bool useOrbitView = true;
    Array<Ref<Transform>> fixedPoints;  // fixed view: the nearest one watches the vehicle
    float chaseDistance = 6.5f;         // m behind the vehicle
    float chaseHeight = 2.2f;           // m above it
    float chaseLookHeight = 1.0f;       // m above its origin that the camera looks at
    float chaseDamping = 6;             // how fast the chase view catches up (1/s)
    float groundClearance = 0.4f;       // m the camera keeps above any surface
    float topHeight = 25;               // m above the vehicle in the top view
    float orbitDistance = 8;
    float orbitSpeed = 20;  // degrees per second around the vehicle
    float cinematicDistance = 12;
    std::string cameraChangeKey = "c";  // keyboard key of the view cycle

    // State.
    int cameraMode = 0;    // the view counter (CameraView as int)
    float orbitAngle = 0;  // degrees

    /// One step of the view cycle.
    void ChangeCamera();
    /// Take up `playerCar` again (after it changed): find its controller, jump behind it.
    void ReAcquireTarget();
    /// Set the target and take it up.
    void SetTarget(Transform* car);
    CameraView CurrentView() const { return static_cast<CameraView>(cameraMode); }
    /// Place the camera for the current view at once (no smoothing).
    void ResetCamera();
    VehicleController* TargetController() const { return targetController_.Get(); }
    /// The Camera component of the rig (child 0 of child 0 by convention, else the first below).
    Camera* ViewCamera() const;

    void AddExtension(DrivingCameraExtension& ext);
    void RemoveExtension(DrivingCameraExtension& ext);
    static void AddGlobalExtension(std::shared_ptr<DrivingCameraExtension> ext);
    static void ClearGlobalExtensions();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<DrivingCamera>& t);

  private:
    bool ViewAvailable(CameraView v) const;
    void PlaceChase(float dt, bool snap);
    void PlaceView(float dt, bool snap);
    Vec3 KeepOutOfGround(Vec3 from, Vec3 to) const;

    struct ExtEntry {
        DrivingCameraExtension* ext;
        std::shared_ptr<Life> life;
    };
    std::vector<ExtEntry> extensions_;
    Ref<VehicleController> targetController_;
    Vec3 chaseVelocity_{0};
    std::optional<Vec3> cinematicPoint_;
};

}  // namespace ah
