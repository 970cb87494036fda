#include "platform/vehicle/DrivingCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/DashboardInputHub.h"
#include "platform/vehicle/VehicleController.h"

namespace ah {

namespace {
std::vector<std::shared_ptr<DrivingCameraExtension>>& Globals() {
    static std::vector<std::shared_ptr<DrivingCameraExtension>> g;
    return g;
}
constexpr int kViews = static_cast<int>(CameraView::Count);
}  // namespace

void DrivingCamera::AddGlobalExtension(std::shared_ptr<DrivingCameraExtension> ext) {
    if (ext) Globals().push_back(std::move(ext));
}
void DrivingCamera::ClearGlobalExtensions() {
    Globals().clear();
}

void DrivingCamera::AddExtension(DrivingCameraExtension& ext) {
    RemoveExtension(ext);
    auto* obj = dynamic_cast<ah::Object*>(&ext);
    extensions_.push_back({&ext, obj ? obj->LifeToken() : nullptr});
}
void DrivingCamera::RemoveExtension(DrivingCameraExtension& ext) {
    std::erase_if(extensions_, [&](const ExtEntry& e) { return e.ext == &ext; });
}

void DrivingCamera::Awake() {
    instance = this;
}

Camera* DrivingCamera::ViewCamera() const {
    const Transform& t = Xform();
    if (t.ChildCount() > 0 && t.GetChild(0).ChildCount() > 0)
        if (Camera* c = t.GetChild(0).GetChild(0).Object().GetComponent<Camera>()) return c;
    return Object().GetComponentInChildren<Camera>(true);
}

void DrivingCamera::OnEnable() {
    ReAcquireTarget();
}

void DrivingCamera::SetTarget(Transform* car) {
    playerCar = car;
    ReAcquireTarget();
}

void DrivingCamera::ReAcquireTarget() {
    Transform* car = playerCar.Get();
    targetController_ = nullptr;
    if (!car) return;
    VehicleController* vc = car->Object().GetComponent<VehicleController>();
    if (!vc) vc = car->Object().GetComponentInParent<VehicleController>();
    targetController_ = vc;
    if (!ViewAvailable(CurrentView())) cameraMode = 0;
    ResetCamera();
}

bool DrivingCamera::ViewAvailable(CameraView v) const {
    VehicleController* vc = targetController_.Get();
    switch (v) {
        case CameraView::Chase:
            return true;
        case CameraView::Hood:
            return useHoodView && vc && vc->hoodCamera.Get();
        case CameraView::Wheel:
            return useWheelView && vc && vc->wheelCamera.Get();
        case CameraView::Fixed:
            return useFixedView &&
                   std::any_of(fixedPoints.begin(), fixedPoints.end(), [](auto& p) { return p.Get(); });
        case CameraView::Cinematic:
            return useCinematicView;
        case CameraView::Top:
            return useTopView;
        case CameraView::Orbit:
            return useOrbitView;
        case CameraView::Count:
            break;
    }
    return false;
}

void DrivingCamera::ChangeCamera() {
    auto globals = Globals();
    auto local = extensions_;
    auto each = [&](auto&& f) {
        for (auto& g : globals) f(*g);
        for (auto& e : local)
            if (!e.life || e.life->alive) f(*e.ext);
    };
    each([&](DrivingCameraExtension& e) { e.BeforeViewChange(*this); });
    // Views that are off (or have no mount) are stepped over; the chase view always takes.
    for (int i = 0; i < kViews; ++i) {
        cameraMode = (cameraMode + 1) % kViews;
        CameraView v = CurrentView();
        if (!ViewAvailable(v)) continue;
        each([&](DrivingCameraExtension& e) { e.OnViewTaken(*this, v); });
        ResetCamera();
        return;
    }
}

void DrivingCamera::ResetCamera() {
    if (CurrentView() == CameraView::Orbit || CurrentView() == CameraView::Cinematic) {
        if (Transform* car = playerCar.Get()) orbitAngle = car->EulerAngles().y + 180;
    }
    cinematicPoint_.reset();
    PlaceView(0, true);
}

void DrivingCamera::Update() {
    if (changeKeyName_ != cameraChangeKey) [[unlikely]] {  // resolved once per name, not every frame
        changeKeyName_ = cameraChangeKey;
        changeKey_ = Input::Key(cameraChangeKey);
    }
    if (DashboardInputHub::TakeCameraChangeRequest() || Input::GetKeyDown(changeKey_)) ChangeCamera();
}

void DrivingCamera::LateUpdate() {
    PlaceView(Time::deltaTime(), false);
}

namespace {

// Boom shapes the chase view tries, best first: how far it drops toward the height of the
// vehicle's centre (0 none, 1 all the way) and how far it swings aside (degrees).
struct BoomShape {
    float lower, swing;
};
constexpr BoomShape kShapes[] = {{0, 0}, {0.5f, 0}, {1, 0}, {0.5f, 50}, {0.5f, -50}, {1, 80}, {1, -80}};
constexpr int kShapeCount = static_cast<int>(std::size(kShapes));
constexpr float kMeasureEvery = 0.5f;    // s between two measures of the target (its load changes rarely)
constexpr float kMargin = 0.05f;         // m kept in front of a hit, beyond the sphere's radius
constexpr float kThinClearance = 0.12f;  // m: the sphere cast again when the full one cannot start
// A shape is kept while its line is mostly clear; the usual one is taken back once fully clear.
constexpr float kKeepShare = 0.8f;
constexpr float kBackShare = 0.95f;
constexpr float kSearchEvery = 0.2f;  // s between two looks for a better shape once one was needed

// The heading of a vehicle turned by `rot` (its forward, +Z), flat on the ground.
Vec3 FlatForward(Quat rot) {
    Vec3 f = rot * Vec3(0, 0, 1);
    f.y = 0;
    return glm::length(f) > 1e-3f ? glm::normalize(f) : Vec3(0, 0, 1);
}

}  // namespace

void DrivingCamera::Measure() {
    sinceMeasure_ = 0;
    Transform* car = playerCar.Get();
    if (!car) return;
    box_ = MeasureVehicle(*car, &seeThrough_);
    if (box_.empty) {  // nothing to measure: a car-sized box on the origin
        box_.Add(Vec3(-1, 0, -2.25f));
        box_.Add(Vec3(1, 1.5f, 2.25f));
    }
}

Vec3 DrivingCamera::TargetCenter() const {
    Transform* car = playerCar.Get();
    return car ? car->Position() + car->Rotation() * box_.Center() : Vec3(0);
}

PhysicsWorld* DrivingCamera::World() const {
    // Looked up by type in the scene's extensions; a scene keeps its world until it unloads,
    // which destroys this camera first.
    Scene& scene = GetScene();
    if (!world_ || worldScene_ != &scene) {
        world_ = scene.FindExtension<PhysicsWorld>();
        worldScene_ = &scene;
    }
    return world_;
}

float DrivingCamera::FreeReach(Vec3 from, Vec3 to) const {
    Vec3 d = to - from;
    float len = glm::length(d);
    if (len < 1e-3f) return len;
    RayFilter filter;
    filter.ignoreBodies = seeThrough_;
    RaycastHit hit;
    PhysicsWorld* world = World();
    if (!world) [[unlikely]]
        return len;
    auto cast = [&](float r) { return world->SphereCast(from, r, d, len, hit, filter, &near_); };
    if (!cast(clearance)) return len;
    if (hit.distance >= clearance) return std::max(hit.distance - kMargin, 0.f);
    // The full sphere is stuck at the start (the vehicle's centre sits close to a deck or a wall):
    // a thin one keeps the line of sight, the near plane may graze the surface.
    if (!cast(kThinClearance)) return len;
    return std::max(hit.distance - kMargin, 0.f);
}

void DrivingCamera::PlaceChase(const Transform& car, float dt, bool snap) {
    Transform& self = Xform();
    // The vehicle's pose read once for the centre, the heading and the inside test.
    const Vec3 carAt = car.Position();
    const Quat carRot = car.Rotation();
    const Vec3 size = box_.Size();
    const Vec3 centre = carAt + carRot * box_.Center();  // TargetCenter()
    const Vec3 look = centre + Vec3(0, chaseLookLift * size.y, 0);
    const Vec3 fwd = FlatForward(carRot);
    const float back = size.z / 2 + chaseDistance + chaseDistancePerLength * size.z;
    const float up = size.y / 2 + chaseHeight + chaseHeightPerLength * size.z;
    auto spot = [&](float lower, float swing) {
        Vec3 dir = glm::angleAxis(swing * math::kDeg2Rad, Vec3(0, 1, 0)) * -fwd;
        return centre + dir * back + Vec3(0, up * (1 - lower), 0);
    };
    auto clear = [&](int k, float need) {
        Vec3 at = spot(kShapes[k].lower, kShapes[k].swing);
        return FreeReach(centre, at) >= need * glm::length(at - centre);
    };
    // The boom shape to head for: the first whose line is clear, else the one that gets farthest.
    // Each try costs a cast, so it is looked for when the boom's own line is blocked, at most every
    // kSearchEvery (pressed against a wall none may be clear), and at once when the camera would
    // end up inside the vehicle.
    auto choose = [&] {
        searchIn_ = kSearchEvery;
        int best = 0;
        float bestReach = -1;
        for (int k = 0; k < kShapeCount; ++k) {
            Vec3 at = spot(kShapes[k].lower, kShapes[k].swing);
            float full = glm::length(at - centre), reach = FreeReach(centre, at);
            if (reach >= kKeepShare * full) {
                best = k;
                break;
            }
            if (reach > bestReach) bestReach = reach, best = k;
        }
        shape_ = best;
    };
    auto ease = [&](bool jump) {
        lower_ = jump ? kShapes[shape_].lower : math::MoveTowards(lower_, kShapes[shape_].lower, dt * 1.5f);
        swing_ = jump ? kShapes[shape_].swing : math::MoveTowards(swing_, kShapes[shape_].swing, dt * 90);
    };
    const Vec3 boomBefore = boom_;
    const float reachBefore = reach_;
    float share = 1;  // of the boom's length that is clear
    auto place = [&] {
        const Vec3 desired = spot(lower_, swing_);
        boom_ = snap ? desired : boomBefore + (desired - boomBefore) * math::Clamp01(dt * chaseDamping);
        // In front of the first thing in the way at once; back out gently once it has gone.
        const Vec3 d = boom_ - centre;
        const float len = glm::length(d);
        const float free = FreeReach(centre, boom_);
        share = len > 1e-3f ? free / len : 1;
        reach_ = snap || free < reachBefore
                     ? free
                     : reachBefore + (free - reachBefore) * math::Clamp01(dt * pullOutRate);
        return len > 1e-3f ? centre + d / len * reach_ : boom_;
    };
    searchIn_ -= dt;
    if (snap) choose();
    ease(snap);
    Vec3 at = place();
    if (!snap) {
        const bool inside = InsideBox(glm::inverse(carRot) * (at - carAt));
        const bool again = searchIn_ <= 0 && (share < kKeepShare || (shape_ != 0 && clear(0, kBackShare)));
        if (inside || again) {
            const int was = shape_;
            choose();
            // Inside the vehicle there is no easing: the new shape is taken at once.
            if (inside &&
                (shape_ != was || lower_ != kShapes[shape_].lower || swing_ != kShapes[shape_].swing)) {
                ease(true);
                snap = true;
                at = place();
            }
        }
    }
    self.SetPosition(at);
    if (glm::length(look - at) > 1e-3f) self.SetRotation(math::LookRotation(look - at));
}

bool DrivingCamera::InsideBox(Vec3 local) const {
    return glm::all(glm::greaterThan(local, box_.min)) && glm::all(glm::lessThan(local, box_.max));
}

void DrivingCamera::PlaceView(float dt, bool snap) {
    Transform* car = playerCar.Get();
    if (!car) return;
    sinceMeasure_ += dt;
    if (snap || box_.empty || sinceMeasure_ >= kMeasureEvery) Measure();
    if (CurrentView() == CameraView::Chase || CurrentView() == CameraView::Count) {
        PlaceChase(*car, dt, snap);  // works out its own centre and heading
        return;
    }
    Transform& self = Xform();
    const Vec3 size = box_.Size();
    const Vec3 centre = TargetCenter();
    const Vec3 look = centre + Vec3(0, chaseLookLift * size.y, 0);
    const Vec3 fwd = FlatForward(car->Rotation());
    // A spot pulled in to the first obstacle between it and the vehicle.
    auto inSight = [&](Vec3 at) {
        Vec3 d = at - centre;
        float len = glm::length(d);
        return len > 1e-3f ? centre + d / len * FreeReach(centre, at) : at;
    };
    auto lookFrom = [&](Vec3 at) {
        self.SetPosition(at);
        if (glm::length(look - at) > 1e-3f) self.SetRotation(math::LookRotation(look - at));
    };
    VehicleController* vc = targetController_.Get();
    switch (CurrentView()) {
        case CameraView::Chase:
        case CameraView::Count:
            break;  // placed above
        case CameraView::Hood:
        case CameraView::Wheel: {
            Transform* mount = CurrentView() == CameraView::Hood ? (vc ? vc->hoodCamera.Get() : nullptr)
                                                                 : (vc ? vc->wheelCamera.Get() : nullptr);
            if (!mount) return;
            self.SetPosition(mount->Position());
            self.SetRotation(mount->Rotation());
            break;
        }
        case CameraView::Fixed: {
            const Vec3 pos = car->Position();
            Transform* best = nullptr;
            for (auto& p : fixedPoints)
                if (Transform* t = p.Get(); t && (!best || math::Distance(t->Position(), pos) <
                                                               math::Distance(best->Position(), pos)))
                    best = t;
            if (!best) return;
            lookFrom(best->Position());
            break;
        }
        case CameraView::Cinematic: {
            // A spot beside the road ahead; once the vehicle has passed well beyond it, a new one.
            const float ahead = cinematicDistance + size.z;
            if (!cinematicPoint_ || math::Distance(*cinematicPoint_, centre) > ahead * 2)
                cinematicPoint_ =
                    inSight(centre + fwd * ahead + glm::cross(Vec3(0, 1, 0), fwd) * (4 + 0.3f * size.z) +
                            Vec3(0, 1.5f, 0));
            lookFrom(*cinematicPoint_);
            break;
        }
        case CameraView::Top: {
            self.SetPosition(centre + Vec3(0, topHeight + size.z / 2, 0));
            self.SetRotation(math::LookRotation(Vec3(0, -1, 0), fwd));
            break;
        }
        case CameraView::Orbit: {
            orbitAngle += orbitSpeed * dt;
            float a = orbitAngle * math::kDeg2Rad;
            const float up = size.y / 2 + chaseHeight + chaseHeightPerLength * size.z;
            lookFrom(inSight(centre + Vec3(std::sin(a), 0, std::cos(a)) * (orbitDistance + 0.7f * size.z) +
                             Vec3(0, up, 0)));
            break;
        }
    }
}

void DrivingCamera::Reflect(TypeBuilder<DrivingCamera>& t) {
    t.Field<&DrivingCamera::playerCar>("playerCar")
        .Field<&DrivingCamera::useChaseView>("useChaseView")
        .Field<&DrivingCamera::useHoodView>("useHoodView")
        .Field<&DrivingCamera::useWheelView>("useWheelView")
        .Field<&DrivingCamera::useFixedView>("useFixedView")
        .Field<&DrivingCamera::useCinematicView>("useCinematicView")
        .Field<&DrivingCamera::useTopView>("useTopView")
        .Field<&DrivingCamera::useOrbitView>("useOrbitView")
        .Field<&DrivingCamera::fixedPoints>("fixedPoints")
        .Field<&DrivingCamera::chaseDistance>("chaseDistance")
        .Field<&DrivingCamera::chaseDistancePerLength>("chaseDistancePerLength")
        .Field<&DrivingCamera::chaseHeight>("chaseHeight")
        .Field<&DrivingCamera::chaseHeightPerLength>("chaseHeightPerLength")
        .Field<&DrivingCamera::chaseLookLift>("chaseLookLift")
        .Field<&DrivingCamera::chaseDamping>("chaseDamping")
        .Field<&DrivingCamera::clearance>("clearance")
        .Field<&DrivingCamera::pullOutRate>("pullOutRate")
        .Field<&DrivingCamera::topHeight>("topHeight")
        .Field<&DrivingCamera::orbitDistance>("orbitDistance")
        .Field<&DrivingCamera::orbitSpeed>("orbitSpeed")
        .Field<&DrivingCamera::cinematicDistance>("cinematicDistance")
        .Field<&DrivingCamera::cameraChangeKey>("cameraChangeKey")
        .Field<&DrivingCamera::cameraMode>("cameraMode")
        .Method<&DrivingCamera::ChangeCamera>("ChangeCamera")
        .Method<&DrivingCamera::ReAcquireTarget>("ReAcquireTarget");
}

}  // namespace ah
