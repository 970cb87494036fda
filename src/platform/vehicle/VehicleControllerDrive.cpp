// The vehicle controller's physics side: the raycast vehicle, engine, gearbox, brakes, steering,
// and the boat hull.
#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRig.h"
#include "platform/vehicle/VehicleSounds.h"
#include "platform/vehicle/VehicleWheel.h"

namespace ah {

namespace {
constexpr float kRpmPerRadS = 60.f / (2 * math::kPi);
constexpr float kG = 9.81f;
}  // namespace

void* KitRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
        Ray(const btVector3& f, const btVector3& t, const btRigidBody& self)
            : ClosestRayResultCallback(f, t), self_(self) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!o || o == &self_ || !o->hasContactResponse()) return false;
            // Meshes riding on the vehicle itself are not ground either.
            if (o->getUserIndex() == kKindCollider) {
                auto* c = static_cast<const ColliderState*>(o->getUserPointer());
                if (c->owner && c->owner->rb.get() == &self_) return false;
            }
            return true;
        }
        const btRigidBody& self_;
    } ray(from, to, chassis_);
    RayTestWorld(world_, from, to, ray);
    if (!ray.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    // Bullet wants a rigid body to push against; static scenery stands in with its fixed body.
    if (body) return const_cast<btRigidBody*>(body);
    return &btTypedConstraint::getFixedBody();
}

void VehicleController::BuildRig() {
    rig_.reset();
    wheelLooks_.clear();  // new mounts (a new centre of mass): every model is set again
    RigidBody* rb = Body();
    if (!rb || !rb->IsSimulated()) return;
    PhysicsWorld& pw = WorldOf(GetScene());
    PhysicsWorld::Impl& w = pw.GetImpl();
    btRigidBody* chassis = w.BulletBody(*rb);
    if (!chassis) return;
    wheels_ = Object().GetComponentsInChildren<VehicleWheel>(true);
    wheelLives_.clear();
    for (VehicleWheel* wh : wheels_) wheelLives_.push_back(wh->LifeToken());
    auto rig = std::make_unique<VehicleRig>();
    rig->world = &w;
    rig->body = rb;
    rig->bodyLife = rb->LifeToken();
    rig->state = rb->State();
    rig->chassis = chassis;
    rig->mass = rb->mass;
    rig->com = rb->centerOfMass;
    rb->SetNeverSleep(true);  // a parked car must still answer the pedals
    if (!wheels_.empty()) {
        float mass = std::max(rb->mass, 0.001f);
        rig->tuning.m_suspensionStiffness = suspensionStiffness;
        rig->tuning.m_suspensionDamping = suspensionDamping;
        rig->tuning.m_suspensionCompression = suspensionCompression;
        rig->tuning.m_frictionSlip = frictionSlip;
        rig->tuning.m_maxSuspensionForce = mass * kG * 4;  // Bullet's default would let a truck sink
        rig->raycaster = std::make_unique<KitRaycaster>(*w.world, *chassis);
        rig->vehicle = std::make_unique<btRaycastVehicle>(rig->tuning, chassis, rig->raycaster.get());
        rig->vehicle->setCoordinateSystem(0, 1, 2);  // X right, Y up, Z forward
        const Transform& self = Xform();
        float steerZ = 0, fixedZ = 0;
        int steered = 0, fixed = 0;
        for (VehicleWheel* wh : wheels_) {
            Vec3 centre = self.InverseTransformPoint(wh->Xform().Position());
            (wh->steer ? steerZ : fixedZ) += centre.z;
            ++(wh->steer ? steered : fixed);
            Vec3 mount = centre + Vec3(0, wh->suspensionRestLength, 0) - rb->centerOfMass;
            btWheelInfo& info =
                rig->vehicle->addWheel(ToBt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                       wh->suspensionRestLength, wh->radius, rig->tuning, wh->steer);
            info.m_maxSuspensionTravelCm = wh->suspensionTravel * 100;
            info.m_rollInfluence = rollInfluence;
        }
        w.AddAction(*rb->State(), rig->vehicle.get());
        wheelbase_ = steered && fixed ? std::fabs(steerZ / steered - fixedZ / fixed) : 0;
    }
    rig_ = std::move(rig);
}

void VehicleController::DropRig() {
    rig_.reset();
}

namespace {

// Share of the peak torque at `rpm`: rises to the peak, falls off toward the limiter.
float TorqueShare(float rpm, float idle, float peak, float limit) {
    rpm = std::max(rpm, idle);
    float f;
    if (rpm <= peak) {
        float x = (peak - rpm) / std::max(peak - idle, 1.f);
        f = 1 - 0.45f * x * x;
    } else {
        float x = (rpm - peak) / std::max(limit - peak, 1.f);
        f = 1 - 0.6f * x * x;
    }
    return std::clamp(f, 0.f, 1.f);
}

}  // namespace

void VehicleController::UpdateGearbox(float dt) {
    int gears = gearRatios.Length();
    if (gears == 0) return;
    currentGear = std::clamp(currentGear, 0, gears - 1);
    if (changingGear) {
        shiftTimer_ -= dt;
        if (shiftTimer_ <= 0) changingGear = false;
        return;
    }
    if (!automaticGear || direction != 1) {
        if (direction != 1) currentGear = 0;
        return;
    }
    int next = currentGear;
    if (engineRPM > gearShiftUpRPM && currentGear < gears - 1 && ThrottleForDirection() > 0.05f)
        next++;
    else if (engineRPM < gearShiftDownRPM && currentGear > 0)
        next--;
    if (next == currentGear) return;
    currentGear = next;
    changingGear = true;
    shiftTimer_ = gearShiftTime;
    if (SoundStep(VehicleSound::GearShift) && sounds_)
        sounds_->PlayOneShot(VehicleSound::GearShift, 0.6f, gearShiftClip);
}

void VehicleController::DriveWheels(float dt, Vec3 vel, Quat rot) {
    btRaycastVehicle& v = *rig_->vehicle;
    RigidBody& rb = *rig_->body;
    const float mass = std::max(rb.mass, 0.001f);
    const float fwd = glm::dot(vel, rot * Vec3(0, 0, 1));  // ForwardSpeed()

    // Reverse engages with the brake pedal at a standstill, forward again with the accelerator.
    const float stopped = 1.f / 3.6f;
    if (direction == 1 && fwd < stopped && brakeInput > 0.1f && throttleInput < 0.1f)
        direction = -1;
    else if (direction == -1 && fwd > -stopped && throttleInput > 0.1f && brakeInput < 0.1f)
        direction = 1;

    int powered = 0;
    float wheelSpin = 0;
    for (int i = 0; i < v.getNumWheels(); ++i) {
        if (!wheels_[i]->power) continue;
        ++powered;
        wheelSpin += std::fabs(fwd) / std::max(wheels_[i]->radius, 0.05f);
    }
    if (powered) wheelSpin /= powered;
    const float ratio = direction == -1 ? reverseRatio
                        : direction == 1 && gearRatios.Length()
                            ? gearRatios[std::clamp(currentGear, 0, gearRatios.Length() - 1)]
                            : 0;
    const float thr = ThrottleForDirection();
    const float brk = BrakeInputForDirection();
    float rpm = wheelSpin * ratio * finalDriveRatio * kRpmPerRadS;
    // Pulling away the clutch (or torque converter) slips: the engine runs up toward launchRPM with
    // the throttle instead of following the wheels down to idle, so its torque is there at walking
    // pace, multiplied by the converter while the wheels are slow.
    float converter = 1;
    if (ratio == 0 || changingGear) {
        rpm = math::Lerp(engineRPM, minEngineRPM + thr * (maxEngineRPM - minEngineRPM), dt * 3);
    } else if (launchRPM > minEngineRPM) {
        // Held short of the upshift and the limiter, so a slipping start neither shifts nor cuts out.
        float launch = std::min({launchRPM, gearShiftUpRPM * 0.9f, maxEngineRPM * 0.9f});
        float slipping = math::Lerp(minEngineRPM, std::max(launch, minEngineRPM), thr);
        if (rpm < slipping) {
            converter = 1 + (std::max(launchTorqueRatio, 1.f) - 1) * (1 - rpm / slipping);
            rpm = slipping;
        }
    }
    engineRPM = std::clamp(std::max(rpm, minEngineRPM), 0.f, maxEngineRPM * 1.05f);
    UpdateGearbox(dt);

    const float kmh = fwd * 3.6f;
    bool limited = direction == 1 ? kmh >= maxSpeed : -kmh >= maxReverseSpeed;
    float torque =
        maxEngineTorque * TorqueShare(engineRPM, minEngineRPM, peakTorqueRPM, maxEngineRPM) * thr * converter;
    if (engineRPM >= maxEngineRPM) torque = 0;  // limiter
    float drive = 0;
    if (engineRunning && !changingGear && !limited && direction != 0 && powered && brk < 0.05f)
        drive = torque * ratio * finalDriveRatio * drivetrainEfficiency * static_cast<float>(direction);

    float limit = math::Lerp(maxSteerAngle, highSpeedSteerAngle, std::fabs(kmh) / std::max(maxSpeed, 1.f));
    if (steerLateralAccel > 0 && wheelbase_ > 0 && std::fabs(fwd) > 1) {
        // The angle whose circle at this speed gives that lateral acceleration.
        float gentle = std::atan(steerLateralAccel * wheelbase_ / (fwd * fwd)) * math::kRad2Deg;
        limit = std::clamp(gentle, std::min(highSpeedSteerAngle, maxSteerAngle), maxSteerAngle);
    }
    smoothedSteer_ = math::MoveTowards(smoothedSteer_, std::clamp(steerInput, -1.f, 1.f), steerSpeed * dt);
    steerAngle = smoothedSteer_ * limit;

    const int n = v.getNumWheels();
    const float weightShare = mass * kG / std::max(n, 1);
    for (int i = 0; i < n; ++i) {
        VehicleWheel& wh = *wheels_[i];
        float r = std::max(wh.radius, 0.05f);
        float engine = wh.power ? drive / r / powered : 0;
        float brake = brk * brakeTorque / r * dt;
        if (wh.handbrake) brake = std::max(brake, handbrakeInput * handbrakeTorque / r * dt);
        if (brake > 0) engine = 0;  // Bullet ignores the brake of a driven wheel
        if (engine == 0 && brake == 0) {
            // Rolling resistance, and a held brake at a standstill so it does not creep on a slope.
            brake = rollingResistance * weightShare * dt;
            if (thr < 0.05f && std::fabs(fwd) < 0.5f) brake += 0.8f * weightShare * dt;
        }
        // The wheel's own fields, as Bullet's setters write them (each a call into the library).
        btWheelInfo& info = v.m_wheelInfo[i];
        info.m_engineForce = engine;
        info.m_brake = brake;
        // Bullet's steering turns the other way round with our axle: right is positive for us.
        info.m_steering = wh.steer ? steerAngle * math::kDeg2Rad : 0;
        wh.grounded = info.m_raycastInfo.m_isInContact;
        wh.rpm = fwd / r * kRpmPerRadS;
        wh.slip = 1 - std::clamp(info.m_skidInfo, 0.f, 1.f);
        // How fast the tyre's contact patch moves along the axle: a wheel sliding sideways.
        if (wh.grounded) {
            const btVector3& at = info.m_raycastInfo.m_contactPointWS;
            btVector3 patch =
                rig_->chassis->getVelocityInLocalPoint(at - rig_->chassis->getCenterOfMassPosition());
            wh.sideSlip = std::fabs(patch.dot(info.m_raycastInfo.m_wheelAxleWS));
        } else {
            wh.sideSlip = 0;
        }
        float travel = std::max(info.m_maxSuspensionTravelCm * 0.01f, 0.01f);
        wh.compression = std::clamp(
            (info.m_suspensionRestLength1 - info.m_raycastInfo.m_suspensionLength) / travel, 0.f, 1.f);
    }

    const float sp = glm::length(vel);
    const Vec3 up = rot * Vec3(0, 1, 0);
    rb.AddForce(-vel * sp * airResistance);
    rb.AddForce(-up * downforce * (sp * 3.6f) * (sp * 3.6f) * 0.01f);
}

void VehicleController::DriveHull(float dt) {
    (void)dt;
    RigidBody& rb = *rig_->body;
    const float mass = std::max(rb.mass, 0.001f);
    const Transform& t = Xform();
    const float fwd = ForwardSpeed();
    const float stopped = 1.f / 3.6f;
    if (direction == 1 && fwd < stopped && brakeInput > 0.1f && throttleInput < 0.1f)
        direction = -1;
    else if (direction == -1 && fwd > -stopped && throttleInput > 0.1f && brakeInput < 0.1f)
        direction = 1;

    // Buoyancy at four hull points: the origin floats on the surface, each point a damped spring.
    const float hl = hullLength * 0.5f, hw = hullWidth * 0.5f;
    const Vec3 points[4] = {{-hw, 0, hl}, {hw, 0, hl}, {-hw, 0, -hl}, {hw, 0, -hl}};
    const float draft = std::max(hullDraft, 0.05f);
    const float damping = 2 * std::sqrt(kG / draft);
    for (const Vec3& lp : points) {
        Vec3 wp = t.TransformPoint(lp);
        float depth = waterLevel - wp.y;
        float lift = std::clamp(1 + depth / draft, 0.f, 3.f);
        float vy = rb.PointVelocity(wp).y;
        float f = mass * 0.25f * (kG * lift - (lift > 0 ? damping * vy : 0));
        rb.AddForceAtPosition(Vec3(0, f, 0), wp);
    }
    // Propeller, rudder and water drag.
    const float thrustMax = maxThrust > 0 ? maxThrust : 0.05f * mass * kG;
    const float vmax = std::max(maxSpeed / 3.6f, 1.f);
    float thr = ThrottleForDirection();
    float thrust = engineRunning ? thr * thrustMax *
                                       (direction == -1  ? -0.5f
                                        : direction == 1 ? 1.f
                                                         : 0.f)
                                 : 0;
    Vec3 f = t.Forward(), r = t.Right();
    Vec3 vel = rb.Velocity();
    rb.AddForce(f * thrust);
    rb.AddForce(-f * fwd * std::fabs(fwd) * (thrustMax / (vmax * vmax)));
    rb.AddForce(-r * glm::dot(vel, r) * mass * 1.5f);  // the keel resists sideways motion
    float brake = BrakeInputForDirection();
    if (brake > 0) rb.AddForce(-f * fwd * mass * 0.3f * brake);
    smoothedSteer_ = math::MoveTowards(smoothedSteer_, std::clamp(steerInput, -1.f, 1.f), steerSpeed * dt);
    steerAngle = smoothedSteer_ * maxSteerAngle;
    const float yawPerSpeed = rudderTorque > 0 ? rudderTorque / mass : 0.004f;
    rb.AddTorque(Vec3(0, smoothedSteer_ * fwd * yawPerSpeed, 0), ForceMode::Acceleration);
    rb.AddTorque(-rb.AngularVelocity() * 1.5f, ForceMode::Acceleration);
    engineRPM = minEngineRPM + thr * (maxEngineRPM - minEngineRPM);
}

}  // namespace ah
