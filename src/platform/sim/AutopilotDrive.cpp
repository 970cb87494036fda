// The autopilot at the controls: the on-foot joystick toward the truck's door, and for a vehicle
// pure pursuit along the route with the planned speed, a still hold inside the park point, and
// recovery when it stops getting anywhere (reverse out, a turn in three moves, the reset button).
#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/sim/Autopilot.h"
#include "platform/sim/Harness.h"
#include "platform/vehicle/DashboardInputHub.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace ah::sim {

namespace {

constexpr float kStuckSpeed = 0.4f;   // m/s: below this with the pedal down counts as stuck
constexpr float kStuckTime = 2.5f;    // s of that before backing out
constexpr float kReverseTime = 2.2f;  // s of backing out
constexpr int kResetAfter = 4;        // backing-outs without progress before the reset button
constexpr float kProgressStep = 3;    // m of route that count as progress

Vec3 Flat(Vec3 v) {
    v.y = 0;
    return v;
}

float FlatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Flat(b - a));
}

/// Signed angle (radians, right positive) from the vehicle's heading to `to`.
float Bearing(const Transform& t, const Vec3& to) {
    Vec3 local = t.InverseTransformPoint(to);
    return std::atan2(local.x, local.z);
}

}  // namespace

void Autopilot::Step(float dt) {
    dt_ = dt;
    Scene* scene = harness_.GetEngine().ActiveScene();
    if (!scene) return;
    if (tapCooldown_ > 0) {  // after a tap its panel closes, or the scene it loads comes in: wait
        --tapCooldown_;
        return;
    }
    if (scene != scene_ || !sceneMark_) ReadLevel(*scene);
    if (HandlePanels(*scene)) return;
    if (Time::timeScale() == 0) return;  // a panel that is not ours to answer, or a fade
    if (view_.driver && view_.driver->ActiveInHierarchy()) {
        Pedals(0, 0, 0, 0);  // on foot: the truck waits where it stands for the driver to board
        Walk(*view_.driver);
        return;
    }
    VehicleController* vehicle = DashboardInputHub::CurrentVehicle();
    if (vehicle && vehicle->Object().ActiveInHierarchy() && vehicle->canControl) {
        if (fedStick_ != Vec2(1e9f)) {
            harness_.Execute({{"cmd", "input"}, {"joystick", nullptr}});
            fedStick_ = Vec2(1e9f);
        }
        Drive(*vehicle);
    }
}

Json Autopilot::Status() const {
    Json s = {{"phase", phase_}};
    if (planFor_) s["target"] = planFor_->Path();
    if (planVehicle_) {
        Vec3 p = planVehicle_->Xform().Position();
        s["vehicle"] = planVehicle_->Path();
        s["position"] = {std::round(p.x * 10) / 10, std::round(p.y * 10) / 10, std::round(p.z * 10) / 10};
    }
    if (!route_.empty()) {
        s["remaining"] = static_cast<int>(route_.size() - 1 - progress_);
        const Vec3& a = route_[std::min(route_.size() - 1, progress_)].p;
        s["routeAt"] = {std::round(a.x * 10) / 10, std::round(a.z * 10) / 10};
        s["speedCap"] = std::round(route_[progress_].speed * 10) / 10;
    }
    s["backup"] = backup_;
    return s;
}

void Autopilot::StopFeeding() {
    Pedals(0, 0, 0, 0);
    if (fedStick_ != Vec2(1e9f)) harness_.Execute({{"cmd", "input"}, {"joystick", nullptr}});
    fedStick_ = Vec2(1e9f);
}

void Autopilot::Pedals(float throttle, float brake, float steer, float handbrake) {
    // Quantised, so a replay file holds few changes and reads back exactly.
    auto q = [](float v) { return std::round(v * 1000) / 1000; };
    float in[4] = {q(std::clamp(throttle, 0.f, 1.f)), q(std::clamp(brake, 0.f, 1.f)),
                   q(std::clamp(steer, -1.f, 1.f)), q(std::clamp(handbrake, 0.f, 1.f))};
    if (std::equal(in, in + 4, fed_)) return;
    std::copy(in, in + 4, fed_);
    harness_.FeedVehicle(in[0], in[1], in[2], in[3]);
}

void Autopilot::Walk(SceneObject& driver) {
    phase_ = "walk";
    // The door of the nearest truck: the boarding zone that hands the truck over.
    SceneObject* door = nullptr;
    float best = 1e9f;
    for (auto& o : view_.doors) {
        if (!o || !o->ActiveInHierarchy()) continue;
        float d = FlatDistance(driver.Xform().Position(), o->Xform().Position());
        if (d < best) best = d, door = o.Get();
    }
    if (!door) return;
    Vec3 local =
        driver.Xform().InverseTransformDirection(Flat(door->Xform().Position() - driver.Xform().Position()));
    float b = std::atan2(local.z, local.x);
    // The stick's response bends diagonals toward the axes; aim so the walk comes out straight.
    float c = std::cos(b), s = std::sin(b);
    Vec2 stick(std::copysign(std::sqrt(std::fabs(c)), c), std::copysign(std::sqrt(std::fabs(s)), s));
    stick /= std::max(glm::length(stick), 1e-4f);
    stick = glm::round(stick * 1000.f) / 1000.f;
    if (stick == fedStick_) return;
    fedStick_ = stick;
    harness_.Execute({{"cmd", "input"}, {"joystick", {stick.x, stick.y}}});
}

float Autopilot::PursuitSteer(VehicleController& v, const Vec3& aim, bool reverse) const {
    const Transform& t = v.Xform();
    if (v.floating) {
        // A rudder turns the hull only under way: steer on the heading error, damped by the turn rate.
        float err = Bearing(t, aim);
        float rate = v.Body() ? v.Body()->AngularVelocity().y : 0;
        return std::clamp(2.5f * err - 4.f * rate, -1.f, 1.f);
    }
    float front = -1e9f, rear = 1e9f;
    const Mat4& toVehicle = t.WorldToLocal();  // kept by the transform, shared with InverseTransformPoint
    for (VehicleWheel* w : v.Wheels()) {
        float z = Vec3(toVehicle * Vec4(w->Xform().Position(), 1)).z;
        front = std::max(front, z);
        rear = std::min(rear, z);
    }
    float base = front > rear ? front - rear : 2.6f;
    Vec3 axle = t.TransformPoint(Vec3(0, 0, reverse ? front : rear));
    Vec3 local = t.InverseTransformDirection(Flat(aim - axle));
    if (reverse) local = -local;  // backing: the aim is judged from the other end, steering mirrored
    float ld = std::max(glm::length(Vec2(local.x, local.z)), 0.5f);
    float alpha = std::atan2(local.x, local.z);
    float delta = std::atan(2 * base * std::sin(alpha) / ld) * math::kRad2Deg;
    float kmh = std::fabs(v.ForwardSpeed()) * 3.6f;
    float limit = math::Lerp(v.maxSteerAngle, v.highSpeedSteerAngle, kmh / std::max(v.maxSpeed, 1.f));
    float steer = delta / std::max(limit, 1.f);
    return std::clamp(reverse ? -steer : steer, -1.f, 1.f);
}

bool Autopilot::Holding(const LevelView::Park& park, const Vec3& parkAt, const Vec3& at) const {
    // The bar shows at the first touch; stop only once well inside, so the vehicle stays in.
    float inside = 1.5f;
    if (auto* box = static_cast<BoxCollider*>(park.box.Get()))
        inside = std::max(inside, 0.45f * std::min(box->Size().x, box->Size().z));
    if (FlatDistance(at, parkAt) >= inside && (route_.empty() || route_.size() - 1 - progress_ >= 2))
        return false;
    Component* c = park.controller.Get();
    const Object* bar = !c            ? nullptr
                        : park.slider ? park.slider->target(*c)
                                      : GetFieldTarget(*c, "ProgressSlider");
    const SceneObject* slider = ObjectOf(bar);
    return slider && slider->ActiveInHierarchy();
}

void Autopilot::Drive(VehicleController& vehicle) {
    const Transform& t = vehicle.Xform();
    const Vec3 pos = t.Position();
    const LevelView::Park* open = OpenParkPoint(pos);
    if (!open) {
        phase_ = "wait";
        Pedals(0, 0, 0, 1);
        return;
    }
    SceneObject* park = open->object.Get();
    const Vec3 parkAt = park->Xform().Position();
    const float v = vehicle.ForwardSpeed();

    if (Holding(*open, parkAt, pos)) {
        // Inside: stop and stay still until the bar is full (the pedals alone would creep back).
        phase_ = "park";
        holdTime_ += dt_;
        if (std::fabs(v) > 0.6f)
            Pedals(0, v > 0 ? 0.6f : 0, 0, 1);
        else
            Pedals(0, 0, 0, 1);
        return;
    }
    holdTime_ = 0;

    // Recovery manoeuvres run to their end before the route is followed again.
    if (recovery_ != Recovery::None) {
        phase_ = recovery_ == Recovery::Reverse ? "reverse" : "turn";
        recoveryTime_ -= dt_;
        bool done = recoveryTime_ <= 0;
        if (recovery_ == Recovery::Turn && std::fabs(Bearing(t, parkAt)) < 0.8f) done = true;
        if (done) {
            recovery_ = Recovery::None;
            planFor_ = nullptr;  // plan again from here
            stuckTime_ = 0;
            Pedals(0, 0, 0, 0);
            return;
        }
        // Backing: a forward direction first has to stop, then the brake pedal drives backwards.
        Pedals(0, 1, recoverySteer_, 0);
        return;
    }

    if (planFor_.Get() != park || planVehicle_.Get() != &vehicle.Object() || route_.empty())
        Plan(vehicle, *park);

    // Straight back first when the line-up needs the room.
    if (backup_ > 0) {
        phase_ = "backup";
        if (v > 0.3f) {
            Pedals(0, 1, 0, 0);
            return;
        }
        backup_ -= std::max(-v, 0.f) * dt_;
        float hold = 0;  // keep the heading while backing
        Pedals(0, 0.6f, hold, 0);
        if (backup_ <= 0) Pedals(0, 0, 0, 1);
        return;
    }

    // Where along the route the vehicle is: the nearest point a little ahead of the last one.
    size_t from = progress_, to = std::min(route_.size(), progress_ + 40);
    float bestD = 1e9f;
    for (size_t i = from; i < to; ++i) {
        float d = FlatDistance(pos, route_[i].p);
        if (d < bestD) bestD = d, progress_ = i;
    }
    const RoutePoint& here = route_[progress_];
    float remaining = static_cast<float>(route_.size() - 1 - progress_);
    if (remaining < bestRemaining_ - kProgressStep) {
        bestRemaining_ = remaining;
        recoveries_ = 0;
    }
    if (bestD > 15) {  // pushed far off the route: plan again from here
        planFor_ = nullptr;
        return;
    }

    // Pure pursuit on a look-ahead that grows with speed.
    float speed = std::fabs(v);
    float base = vehicle.floating ? 60.f : here.ramp ? 3.f : 4.f;
    float ld = base + (vehicle.floating ? 3.f : 0.6f) * speed;
    size_t aimAt = progress_;
    float along = 0;
    while (aimAt + 1 < route_.size() && along < ld) {
        along += FlatDistance(route_[aimAt].p, route_[aimAt + 1].p);
        ++aimAt;
    }
    Vec3 aim = route_[aimAt].p;
    if (aimAt + 1 == route_.size() && along < ld) aim = parkAt;
    float steer = PursuitSteer(vehicle, aim, false);

    // The planned speed, a creep at the goal until the park point takes the vehicle in, and room
    // for traffic ahead.
    float want = std::max(here.speed, vehicle.floating ? 1.5f : 1.2f);
    Vec3 fwd = Flat(t.Forward());
    for (auto& car : view_.traffic) {
        if (!car || !car->ActiveInHierarchy()) continue;
        Vec3 rel = Flat(car->Xform().Position() - pos);
        float ahead = glm::dot(rel, fwd);
        float side = glm::length(rel - fwd * ahead);
        if (ahead > 0 && ahead < 35 && side < 4.5f) want = std::min(want, std::max(0.f, (ahead - 12) * 0.4f));
    }
    // The goal straight behind and close: a turn in three moves rather than a wide circle.
    float goalBearing = Bearing(t, parkAt);
    float goalDistance = FlatDistance(pos, parkAt);
    if (!vehicle.floating && goalDistance < 14 && std::fabs(goalBearing) > 1.9f && speed < 3 &&
        remaining < 20) {
        recovery_ = Recovery::Turn;
        recoveryTime_ = 4;
        recoverySteer_ = goalBearing > 0 ? -1.f : 1.f;
        return;
    }

    float throttle = 0, brake = 0, handbrake = 0;
    float err = want - v;
    // A slope or a kerb holds the vehicle back: the pedal goes down further the longer it does.
    push_ = err > 0.5f ? std::min(push_ + 0.6f * dt_, 1.f) : std::max(push_ - 1.5f * dt_, 0.f);
    if (err > 0.2f)
        throttle = std::clamp(0.15f + 0.35f * err + push_, 0.f, 1.f);
    else if (err < -0.6f && v > 0.5f)
        brake = std::clamp(-0.25f * err, 0.f, 1.f);
    if (want < 0.3f && std::fabs(v) < 0.5f) throttle = 0, brake = 0, handbrake = 1;
    phase_ = vehicle.floating ? "sail" : "drive";
    Pedals(throttle, brake, steer, handbrake);

    // Stuck: the pedal is down and nothing moves.
    if (throttle > 0.9f && speed < kStuckSpeed)
        stuckTime_ += dt_;
    else
        stuckTime_ = std::max(0.f, stuckTime_ - dt_);
    if (!vehicle.floating && stuckTime_ > kStuckTime) {
        stuckTime_ = 0;
        if (++recoveries_ >= kResetAfter) {
            recoveries_ = 0;
            Scene& scene = *harness_.GetEngine().ActiveScene();
            if (TapBound(scene, "ResetCurrentCar", Json())) {
                planFor_ = nullptr;
                return;
            }
        }
        recovery_ = Recovery::Reverse;
        recoveryTime_ = kReverseTime;
        recoverySteer_ = steer > 0 ? -1.f : 1.f;
    }
}

}  // namespace ah::sim
