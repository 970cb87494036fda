#include "platform/vehicle/DrivingCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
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
    chaseVelocity_ = Vec3(0);
    if (CurrentView() == CameraView::Orbit || CurrentView() == CameraView::Cinematic) {
        if (Transform* car = playerCar.Get()) orbitAngle = car->EulerAngles().y + 180;
    }
    cinematicPoint_.reset();
    PlaceView(0, true);
}

void DrivingCamera::Update() {
    if (DashboardInputHub::TakeCameraChangeRequest() || Input::GetKeyDown(cameraChangeKey)) ChangeCamera();
}

void DrivingCamera::LateUpdate() {
    PlaceView(Time::deltaTime(), false);
}

Vec3 DrivingCamera::KeepOutOfGround(Vec3 from, Vec3 to) const {
    RayFilter filter;
    if (VehicleController* vc = targetController_.Get()) filter.ignoreBody = vc->Body();
    RaycastHit hit;
    // Line of sight from the look point: stop in front of whatever is in between.
    Vec3 d = to - from;
    float len = glm::length(d);
    if (len > 1e-3f && Physics::Raycast(GetScene(), from, d, len + groundClearance, hit, filter))
        to = from + d / len * std::max(hit.distance - groundClearance, 0.f);
    // And never below the surface under the camera.
    if (Physics::Raycast(GetScene(), to + Vec3(0, 50, 0), Vec3(0, -1, 0), 50 + groundClearance, hit, filter))
        to.y = std::max(to.y, hit.point.y + groundClearance);
    return to;
}

void DrivingCamera::PlaceView(float dt, bool snap) {
    Transform* car = playerCar.Get();
    if (!car) return;
    Transform& self = Xform();
    const Vec3 pos = car->Position();
    const Vec3 look = pos + Vec3(0, chaseLookHeight, 0);
    Vec3 fwd = car->Forward();
    fwd.y = 0;
    fwd = glm::length(fwd) > 1e-3f ? glm::normalize(fwd) : Vec3(0, 0, 1);
    VehicleController* vc = targetController_.Get();
    switch (CurrentView()) {
        case CameraView::Chase:
        case CameraView::Count: {
            Vec3 desired = pos - fwd * chaseDistance + Vec3(0, chaseHeight, 0);
            Vec3 at = snap ? desired
                           : self.Position() + (desired - self.Position()) * math::Clamp01(dt * chaseDamping);
            at = KeepOutOfGround(look, at);
            self.SetPosition(at);
            self.SetRotation(math::LookRotation(look - at));
            break;
        }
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
            Transform* best = nullptr;
            for (auto& p : fixedPoints)
                if (Transform* t = p.Get(); t && (!best || math::Distance(t->Position(), pos) <
                                                               math::Distance(best->Position(), pos)))
                    best = t;
            if (!best) return;
            self.SetPosition(best->Position());
            self.SetRotation(math::LookRotation(look - best->Position()));
            break;
        }
        case CameraView::Cinematic: {
            // A spot beside the road ahead; once the vehicle has passed well beyond it, a new one.
            if (!cinematicPoint_ || math::Distance(*cinematicPoint_, pos) > cinematicDistance * 2)
                cinematicPoint_ =
                    KeepOutOfGround(look, pos + fwd * cinematicDistance +
                                              glm::cross(Vec3(0, 1, 0), fwd) * 4.f + Vec3(0, 1.5f, 0));
            self.SetPosition(*cinematicPoint_);
            self.SetRotation(math::LookRotation(look - *cinematicPoint_));
            break;
        }
        case CameraView::Top: {
            Vec3 at = pos + Vec3(0, topHeight, 0);
            self.SetPosition(at);
            self.SetRotation(math::LookRotation(Vec3(0, -1, 0), fwd));
            break;
        }
        case CameraView::Orbit: {
            orbitAngle += orbitSpeed * dt;
            float a = orbitAngle * math::kDeg2Rad;
            Vec3 at = pos + Vec3(std::sin(a), 0, std::cos(a)) * orbitDistance + Vec3(0, chaseHeight, 0);
            at = KeepOutOfGround(look, at);
            self.SetPosition(at);
            self.SetRotation(math::LookRotation(look - at));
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
        .Field<&DrivingCamera::chaseHeight>("chaseHeight")
        .Field<&DrivingCamera::chaseLookHeight>("chaseLookHeight")
        .Field<&DrivingCamera::chaseDamping>("chaseDamping")
        .Field<&DrivingCamera::groundClearance>("groundClearance")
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
