// The driving camera: follows the player's vehicle in one of seven views - chase, hood, wheel,
// fixed, cinematic, top and orbit - stepped by ChangeCamera() (the camera-change button) or the
// camera-change key (DashboardInputHub::RequestCameraChange). Views not enabled, or without
// their mount (hood and wheel on the vehicle, fixed points in the scene), are skipped. The views
// stand back by the vehicle's size (VehicleBounds: a loaded transporter is longer and taller than
// an empty one, a ship longer still). The chase view keeps the vehicle in sight: a sphere cast from
// the vehicle's centre toward the wanted spot stops it in front of whatever is in between (the
// vehicle, what it carries and trigger volumes do not count); it pulls in at once and eases back
// out, and when the spot behind and above is walled in (a car under a transporter's upper deck) it
// drops lower or swings aside to a clear line. The rig is this object; the Camera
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
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/VehicleBounds.h"

namespace ah {

class VehicleController;
class DrivingCamera;
class Camera;
class RigidBody;
class PhysicsWorld;
class Scene;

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
    Array<Ref<Transform>> fixedPoints;    // fixed view: the nearest one watches the vehicle
    float chaseDistance = 3.5f;           // m behind the vehicle's rear ...
    float chaseDistancePerLength = 0.2f;  // ... and this much more per metre of its length
    float chaseHeight = 0.6f;             // m above the vehicle's top ...
    float chaseHeightPerLength = 0.1f;    // ... and this much more per metre of its length
    float chaseLookLift = 0.25f;          // share of its height above its centre that the views look at
    float chaseDamping = 6;               // how fast the chase view catches up (1/s)
    float clearance = 0.5f;               // radius of the cast sphere: the near plane stays out of walls
    float pullOutRate = 1.5f;             // how fast the view eases back out once clear (1/s)
    float topHeight = 25;                 // m above the vehicle in the top view, plus half its length
    float orbitDistance = 5;              // m from the vehicle's centre, plus 0.7 of its length
    float orbitSpeed = 20;                // degrees per second around the vehicle
    float cinematicDistance = 12;         // m ahead of the vehicle, plus its length
    std::string cameraChangeKey = "c";    // keyboard key of the view cycle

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
    /// The target's measured size (vehicle frame) and the point the views keep in sight.
    const VehicleBox& TargetBox() const { return box_; }
    Vec3 TargetCenter() const;
    /// The bodies the views see through: the target's own and those it carries.
    const std::vector<const RigidBody*>& SeeThrough() const { return seeThrough_; }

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
    void Measure();
    void PlaceChase(const Transform& car, float dt, bool snap);
    void PlaceView(float dt, bool snap);
    /// The scene's physics world (nullptr while it has none).
    PhysicsWorld* World() const;
    /// How far a sphere gets from `from` toward `to` before it would touch something.
    float FreeReach(Vec3 from, Vec3 to) const;
    /// Whether a point in the target's frame lies inside its measured box.
    bool InsideBox(Vec3 local) const;

    struct ExtEntry {
        DrivingCameraExtension* ext;
        std::shared_ptr<Life> life;
    };
    std::vector<ExtEntry> extensions_;
    Ref<VehicleController> targetController_;
    std::optional<Vec3> cinematicPoint_;
    // The target as last measured.
    VehicleBox box_;
    std::vector<const RigidBody*> seeThrough_;
    float sinceMeasure_ = 0;  // s
    // The chase boom: where the camera would be with nothing in the way (smoothed), how far along
    // it the camera stands now, and the boom shape it is easing toward.
    Vec3 boom_{0};
    float reach_ = 0;  // m from the target's centre
    int shape_ = 0;
    float searchIn_ = 0;  // s until the shapes may be tried again
    float lower_ = 0;     // eased: 0 the spot above, 1 level with the centre
    float swing_ = 0;     // eased, degrees aside
    // The scenery resting around the vehicle, remembered between the casts of one frame and the
    // next: the casts skip the walk through all of it.
    mutable SweepCache near_;
    std::string changeKeyName_;  // cameraChangeKey as resolved into changeKey_
    KeyCode changeKey_;
    mutable PhysicsWorld* world_ = nullptr;
    mutable const Scene* worldScene_ = nullptr;  // whose world_ is
};

}  // namespace ah
