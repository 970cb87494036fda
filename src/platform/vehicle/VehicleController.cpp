#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/DashboardInputHub.h"
#include "platform/vehicle/VehicleRig.h"
#include "platform/vehicle/VehicleSoundMap.h"
#include "platform/vehicle/VehicleSounds.h"
#include "platform/vehicle/VehicleWheel.h"

namespace ah {

namespace {
// The process-wide hooks. They are walked several times a frame per vehicle, from a snapshot of
// plain pointers: hooks cleared during a walk are kept in `retired` until the last walk ends, so
// the snapshot never points at a destroyed hook.
struct GlobalHooks {
    std::vector<std::shared_ptr<VehicleExtension>> list;
    std::vector<std::shared_ptr<VehicleExtension>> retired;
    int walks = 0;  // walks under way (a hook may drive another vehicle's step)
};
GlobalHooks& Globals() {
    static GlobalHooks g;
    return g;
}

class GlobalWalk {
  public:
    explicit GlobalWalk(GlobalHooks& g) : g_(g) { ++g_.walks; }
    ~GlobalWalk() {
        if (--g_.walks == 0) g_.retired.clear();
    }
    GlobalWalk(const GlobalWalk&) = delete;
    GlobalWalk& operator=(const GlobalWalk&) = delete;

  private:
    GlobalHooks& g_;
};
}  // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

void VehicleController::AddGlobalExtension(std::shared_ptr<VehicleExtension> ext) {
    if (ext) Globals().list.push_back(std::move(ext));
}
void VehicleController::ClearGlobalExtensions() {
    GlobalHooks& g = Globals();
    if (g.walks > 0)
        for (auto& e : g.list) g.retired.push_back(std::move(e));
    g.list.clear();
}

void VehicleController::AddExtension(VehicleExtension& ext) {
    RemoveExtension(ext);
    auto* obj = dynamic_cast<ah::Object*>(&ext);
    extensions_.push_back({&ext, obj ? obj->LifeToken() : nullptr});
}
void VehicleController::RemoveExtension(VehicleExtension& ext) {
    std::erase_if(extensions_, [&](const ExtEntry& e) { return e.ext == &ext; });
}

namespace {
// Calls `g` on a copy of `list` (a hook may add or remove hooks), kept on the stack for the usual
// handful: this runs several times a frame per vehicle.
template <class T, class G>
void ForSnapshot(const std::vector<T>& list, G&& g) {
    constexpr size_t kInline = 8;
    if (list.empty()) return;  // the usual vehicle has no hooks of its own: no snapshot to build
    if (list.size() > kInline) {
        std::vector<T> copy = list;
        for (auto& e : copy) g(e);
        return;
    }
    const size_t n = list.size();
    std::array<T, kInline> copy;
    std::copy(list.begin(), list.end(), copy.begin());
    for (size_t i = 0; i < n; ++i) g(copy[i]);
}
}  // namespace

// One walker for every hook call of the frame: its code is fetched once a frame, not once per
// kind of call; `call` is the small per-call thunk.
void VehicleController::WalkHooks(HookCall call, void* context) {
    if (GlobalHooks& g = Globals(); !g.list.empty()) {
        GlobalWalk walk(g);
        const auto& globals = g.list;
        constexpr size_t kInline = 8;
        std::array<VehicleExtension*, kInline> inlineCopy{};
        std::vector<VehicleExtension*> bigCopy;
        const size_t n = globals.size();
        VehicleExtension** copy = inlineCopy.data();
        if (n > kInline) [[unlikely]] {
            bigCopy.resize(n);
            copy = bigCopy.data();
        }
        for (size_t i = 0; i < n; ++i) copy[i] = globals[i].get();
        for (size_t i = 0; i < n; ++i) call(*copy[i], context);
    }
    if (extensions_.empty()) return;
    ForSnapshot(extensions_, [&](const ExtEntry& e) {
        if (!e.life || e.life->alive) call(*e.ext, context);
    });
    if (!extensions_.empty())
        std::erase_if(extensions_, [](const ExtEntry& e) { return e.life && !e.life->alive; });
}

template <class F>
void VehicleController::ForEachExtension(F&& f) {
    using Fn = std::remove_reference_t<F>;
    WalkHooks([](VehicleExtension& e, void* f) { (*static_cast<Fn*>(f))(e); }, &f);
}

bool VehicleController::SoundStep(VehicleSound s) {
    bool allowed = true;
    ForEachExtension([&](VehicleExtension& e) { allowed = allowed && e.SoundAllowed(*this, s); });
    return allowed;
}

unsigned VehicleController::SoundSteps(std::initializer_list<VehicleSound> sounds) {
    // One walk over the hooks for all of them; a sound one hook refuses is not asked of the next.
    unsigned allowed = 0;
    for (VehicleSound s : sounds) allowed |= 1u << static_cast<unsigned>(s);
    ForEachExtension([&](VehicleExtension& e) {
        if (allowed) allowed &= e.SoundsAllowed(*this, allowed);
    });
    return allowed;
}

RigidBody* VehicleController::FindBody() const {
    // A body added later comes after the first one, so the look-up would find this one again.
    RigidBody* rb = Object().GetComponent<RigidBody>();
    body_.Reset(rb);
    bodyOwner_ = rb ? &rb->Object() : nullptr;
    return rb;
}

float VehicleController::ForwardSpeed() const {
    RigidBody* rb = Body();
    return rb ? glm::dot(rb->Velocity(), Xform().Forward()) : 0;
}

void VehicleController::Awake() {
    sounds_ = std::make_unique<VehicleSounds>(Object());
}

void VehicleController::OnEnable() {
    // The rig is built at the next physics step: while an object activates, its children (the
    // wheels and their colliders) are not active yet.
    DropRig();
    ForEachExtension([&](VehicleExtension& e) { e.OnVehicleEnabled(*this); });
}

void VehicleController::OnDisable() {
    DropRig();
}
void VehicleController::OnDestroy() {
    DropRig();
}

void VehicleController::StartEngine() {
    if (engineRunning) return;
    engineRunning = true;
    if (SoundStep(VehicleSound::EngineStart) && sounds_)
        sounds_->Play(VehicleSound::EngineStart, engineStartClip);
}
void VehicleController::KillEngine() {
    engineRunning = false;
    if (sounds_) sounds_->Stop(VehicleSound::Engine);
}

namespace {
// Inputs come from scenes, scripts and the harness: anything not finite counts as released.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.f;
}
}  // namespace

void VehicleController::FixedUpdate() {
    throttleInput = Finite(throttleInput);
    brakeInput = Finite(brakeInput);
    steerInput = Finite(steerInput);
    handbrakeInput = Finite(handbrakeInput);
    RigidBody* rb = Body();
    if (!rb) throw MissingReference("RigidBody of the vehicle is missing");
    // A new mass or centre of mass (a load taken on) moves the wheel mounts and the spring limits.
    if (!rig_ || !rig_->Valid() || !WheelsAlive() || rig_->mass != rb->mass || rig_->com != rb->centerOfMass)
        BuildRig();
    if (!rig_) return;
    float dt = Time::fixedDeltaTime;
    // The body's velocity and the vehicle's turn, read once for the whole step (nothing in it
    // moves the body: forces act in Bullet's step).
    const Vec3 vel = rb->Velocity();
    const Quat rot = Xform().Rotation();
    speed = glm::length(vel) * 3.6f;
    if (rig_->vehicle)
        DriveWheels(dt, vel, rot);
    else if (floating)
        DriveHull(dt);
    // Acceleration in the vehicle's frame, smoothed, for the body lean.
    Vec3 a = glm::inverse(rot) * ((vel - lastVelocity_) / dt);  // InverseTransformDirection
    accel_ = math::Lerp(accel_, a, dt * 8);
    lastVelocity_ = vel;
}

void VehicleController::ReadHub() {
    if (externalController) return;
    DriveInput in;
    if (canControl && DashboardInputHub::IsCurrent(*this) && DashboardInputHub::PlayerAtWheel()) {
        DashboardInputHub::PollDevices();
        in = DashboardInputHub::Combined();
    }
    throttleInput = in.throttle;
    brakeInput = in.brake;
    steerInput = in.steer;
    handbrakeInput = in.handbrake;
}

void VehicleController::Update() {
    ReadHub();
    ForEachExtension([&](VehicleExtension& e) { e.BrakeStep(*this); });
    UpdateSounds();
    FlipCheck(Time::deltaTime());
    ApplyLean(Time::deltaTime());
    // Written only when the state flips: a material change makes the renderer rebuild its lists.
    const bool lit = BrakeInputForDirection() > 0.05f;
    if (!brakeLightsSet_ || lit != brakeLightsLit_) [[unlikely]] {
        SetBrakeLights(lit);
    }
    if (rig_ && rig_->vehicle && rig_->Valid() && WheelsAlive()) UpdateWheelModels();
}

void VehicleController::SetBrakeLights(bool lit) {
    brakeLightsSet_ = true;
    brakeLightsLit_ = lit;
    for (int i = 0; i < brakeLights.Length(); ++i)
        if (MeshRenderer* lamp = brakeLights[i].Get())
            lamp->GetMaterial().emissive = lit ? brakeLightGlow : tailLightGlow;
}

void VehicleController::FlipCheck(float dt) {
    RigidBody* rb = Body();
    bool kinematic = rb && rb->isKinematic;
    bool slow = speed < 5;
    if (useFlipRecovery && !kinematic && slow && Xform().Up().y < 0.1f) {
        flipTimer += dt;
        if (flipTimer >= flipResetTime) FlipUpright();
    } else {
        flipTimer = 0;
    }
    static const std::string kPlayer = "Player";
    bool slowPlayer = slow && !kinematic && Object().CompareTag(kPlayer);
    ForEachExtension([&](VehicleExtension& e) { e.AfterFlipCheck(*this, slowPlayer); });
}

void VehicleController::FlipUpright() {
    flipTimer = 0;
    Transform& t = Xform();
    Vec3 f = t.Forward();
    f.y = 0;
    if (glm::length(f) < 1e-3f) f = t.Up() * -1.f, f.y = 0;  // nose straight down: use the roof
    Quat upright = math::LookRotation(glm::length(f) > 1e-3f ? f : Vec3(0, 0, 1));
    t.SetPositionAndRotation(t.Position() + Vec3(0, 1, 0), upright);
    if (RigidBody* rb = Body()) {
        rb->SetVelocity(Vec3(0));
        rb->SetAngularVelocity(Vec3(0));
    }
}

void VehicleController::ResetCarNow() {
    ForEachExtension([&](VehicleExtension& e) { e.ResetCarNow(*this); });
}

void VehicleController::ApplyLean(float dt) {
    Transform* body = chassis.Get();
    if (!body) return;
    // Nose dips under braking and lifts under power; the body rolls out of a turn.
    float pitch = std::clamp(-accel_.z * chassisVerticalLean * 0.25f, -6.f, 6.f);
    float roll = std::clamp(accel_.x * chassisHorizontalLean * 0.25f, -6.f, 6.f);
    leanPitch = math::Lerp(leanPitch, pitch, dt * 6);
    leanRoll = math::Lerp(leanRoll, roll, dt * 6);
    // Settled (or no step since): the body already leans so, unless something else turned it.
    if (leanBody_.Get() == body && leanPitch == leanPitchSet_ && leanRoll == leanRollSet_ &&
        body->ChangeStamp() == leanStamp_)
        return;
    // Euler(pitch, 0, roll) multiplied out: the turn about X times the one about Z.
    const float hx = leanPitch * math::kDeg2Rad * 0.5f, hz = leanRoll * math::kDeg2Rad * 0.5f;
    const float cx = std::cos(hx), sx = std::sin(hx), cz = std::cos(hz), sz = std::sin(hz);
    body->SetLocalRotation(Quat(cx * cz, sx * cz, -(sx * sz), cx * sz));
    if (leanBody_.Get() != body) leanBody_.Reset(body);  // the same body keeps its life token
    leanPitchSet_ = leanPitch;
    leanRollSet_ = leanRoll;
    leanStamp_ = body->ChangeStamp();
}

float VehicleController::WheelSlip() const {
    // Sideways sliding is steadier to hear than the friction solver's per-step verdict, which
    // flickers on a wheel that bounces: a tyre starts to scrub at about 1 m/s and howls by 5.
    float worst = 0;
    for (VehicleWheel* w : wheels_)
        if (w->grounded) worst = std::max(worst, w->sideSlip);
    return std::clamp((worst - 1) / 4, 0.f, 1.f);
}

bool VehicleController::Driven() const {
    return externalController || DashboardInputHub::IsCurrent(*this);
}

void VehicleController::UpdateSounds() {
    if (!sounds_) return;
    VehicleSounds& s = *sounds_;
    // Parked and waiting vehicles stay quiet; taking one over starts its engine.
    const bool driven = Driven();
    if (driven && !wasDriven_ && engineRunning) [[unlikely]] {
        if (SoundStep(VehicleSound::EngineStart)) s.Play(VehicleSound::EngineStart, engineStartClip);
    }
    wasDriven_ = driven;
    const unsigned steps =
        SoundSteps({VehicleSound::Engine, VehicleSound::Skid, VehicleSound::AirBrake, VehicleSound::Wind,
                    VehicleSound::Brake, VehicleSound::Boost, VehicleSound::Turbo});
    if (!steps) [[unlikely]] {  // the game's sound switch is off
        lastThrottle_ = ThrottleForDirection();
        return;
    }
    auto allowed = [steps](VehicleSound v) { return (steps >> static_cast<unsigned>(v)) & 1u; };
    const float rpmShare =
        std::clamp((engineRPM - minEngineRPM) / std::max(maxEngineRPM - minEngineRPM, 1.f), 0.f, 1.f);
    const float thr = ThrottleForDirection();
    // Loops are started and stopped seldom, adjusted every frame: the starts and stops are
    // marked unlikely so the frame's path stays short, and the loops share one step.
    if (allowed(VehicleSound::Engine)) {
        if (engineRunning && driven) {
            if (!s.IsPlaying(VehicleSound::Engine)) [[unlikely]]
                s.Play(VehicleSound::Engine, engineClip);
            EngineNote n = EngineNoteFor(engineRPM, engineClipRPM, minEngineRPM, maxEngineRPM, EngineLoad());
            s.Set(VehicleSound::Engine, n.volume, n.pitch, n.brightness);
        } else if (s.IsPlaying(VehicleSound::Engine)) [[unlikely]] {
            s.Stop(VehicleSound::Engine);
        }
    }
    if (allowed(VehicleSound::Skid)) {
        // Once started the loop runs on (silent while the tyres grip) until the vehicle stops,
        // so a tyre on the edge of grip does not restart it every frame.
        const float slip = WheelSlip();
        const float v = driven ? SquealVolume(slip, speed) : 0.f;
        s.Step(VehicleSound::Skid, v > 0, !(driven && speed > 5), v, SquealPitch(slip), skidClip);
    }
    if (allowed(VehicleSound::AirBrake)) {
        // Air brakes vent when a brake held for a moment is let off.
        float b = BrakeInputForDirection();
        if (b > 0.3f) {
            brakeHeld_ += Time::deltaTime();
        } else if (b < 0.05f) {
            if (brakeHeld_ >= 0.3f && airBrakeClip && driven) [[unlikely]]
                s.PlayOneShot(VehicleSound::AirBrake, 0.8f, airBrakeClip);
            brakeHeld_ = 0;
        }
    }
    if (allowed(VehicleSound::Wind)) {
        const float v = std::clamp((speed - 30) / 120, 0.f, 1.f);
        s.Step(VehicleSound::Wind, v > 0, false, v, 1, windClip);
    }
    if (allowed(VehicleSound::Brake)) {
        const float v = speed > 10 ? BrakeInputForDirection() : 0;
        s.Step(VehicleSound::Brake, v > 0.1f, v <= 0.1f, v, 1, brakeClip);
    }
    if (allowed(VehicleSound::Boost)) {
        // Intake roar on full throttle high in the rev range.
        const float v = thr > 0.9f && rpmShare > 0.6f ? (rpmShare - 0.6f) * 2.5f : 0;
        s.Step(VehicleSound::Boost, v > 0, v == 0, v, 1, boostClip);
    }
    if (allowed(VehicleSound::Turbo)) {
        // Blow-off when the throttle is lifted at high revs.
        if (lastThrottle_ > 0.5f && thr < 0.1f && rpmShare > 0.5f) [[unlikely]]
            s.PlayOneShot(VehicleSound::Turbo, rpmShare, turboClip);
    }
    lastThrottle_ = thr;
}

void VehicleController::OnCollisionEnter(const Collision& c) {
    if (!sounds_) return;
    RigidBody* rb = Body();
    ImpactNote n = ImpactFor(c.impulse, rb ? rb->mass : 1000.f);
    if (n.volume <= 0 || !SoundStep(VehicleSound::Crash)) return;
    sounds_->PlayOneShot(VehicleSound::Crash, n.volume, crashClip, n.pitch);
}

void VehicleController::Reflect(TypeBuilder<VehicleController>& t) {
    t.Field<&VehicleController::maxEngineTorque>("maxEngineTorque")
        .Field<&VehicleController::minEngineRPM>("minEngineRPM")
        .Field<&VehicleController::maxEngineRPM>("maxEngineRPM")
        .Field<&VehicleController::peakTorqueRPM>("peakTorqueRPM")
        .Field<&VehicleController::gearRatios>("gearRatios")
        .Field<&VehicleController::reverseRatio>("reverseRatio")
        .Field<&VehicleController::finalDriveRatio>("finalDriveRatio")
        .Field<&VehicleController::drivetrainEfficiency>("drivetrainEfficiency")
        .Field<&VehicleController::gearShiftUpRPM>("gearShiftUpRPM")
        .Field<&VehicleController::gearShiftDownRPM>("gearShiftDownRPM")
        .Field<&VehicleController::gearShiftTime>("gearShiftTime")
        .Field<&VehicleController::launchRPM>("launchRPM")
        .Field<&VehicleController::launchTorqueRatio>("launchTorqueRatio")
        .Field<&VehicleController::maxSpeed>("maxSpeed")
        .Field<&VehicleController::maxReverseSpeed>("maxReverseSpeed")
        .Field<&VehicleController::brakeTorque>("brakeTorque")
        .Field<&VehicleController::handbrakeTorque>("handbrakeTorque")
        .Field<&VehicleController::rollingResistance>("rollingResistance")
        .Field<&VehicleController::maxSteerAngle>("maxSteerAngle")
        .Field<&VehicleController::highSpeedSteerAngle>("highSpeedSteerAngle")
        .Field<&VehicleController::steerLateralAccel>("steerLateralAccel")
        .Field<&VehicleController::steerSpeed>("steerSpeed")
        .Field<&VehicleController::suspensionStiffness>("suspensionStiffness")
        .Field<&VehicleController::suspensionDamping>("suspensionDamping")
        .Field<&VehicleController::suspensionCompression>("suspensionCompression")
        .Field<&VehicleController::frictionSlip>("frictionSlip")
        .Field<&VehicleController::rollInfluence>("rollInfluence")
        .Field<&VehicleController::downforce>("downforce")
        .Field<&VehicleController::airResistance>("airResistance")
        .Field<&VehicleController::automaticGear>("automaticGear")
        .Field<&VehicleController::canControl>("canControl")
        .Field<&VehicleController::useFlipRecovery>("useFlipRecovery")
        .Field<&VehicleController::flipResetTime>("flipResetTime")
        .Field<&VehicleController::chassis>("chassis")
        .Field<&VehicleController::brakeLights>("brakeLights")
        .Field<&VehicleController::brakeLightGlow>("brakeLightGlow")
        .Field<&VehicleController::tailLightGlow>("tailLightGlow")
        .Field<&VehicleController::chassisVerticalLean>("chassisVerticalLean")
        .Field<&VehicleController::chassisHorizontalLean>("chassisHorizontalLean")
        .Field<&VehicleController::engineClip>("engineClip")
        .Field<&VehicleController::windClip>("windClip")
        .Field<&VehicleController::brakeClip>("brakeClip")
        .Field<&VehicleController::gearShiftClip>("gearShiftClip")
        .Field<&VehicleController::boostClip>("boostClip")
        .Field<&VehicleController::turboClip>("turboClip")
        .Field<&VehicleController::crashClip>("crashClip")
        .Field<&VehicleController::engineStartClip>("engineStartClip")
        .Field<&VehicleController::skidClip>("skidClip")
        .Field<&VehicleController::airBrakeClip>("airBrakeClip")
        .Field<&VehicleController::engineClipRPM>("engineClipRPM")
        .Field<&VehicleController::hoodCamera>("hoodCamera")
        .Field<&VehicleController::wheelCamera>("wheelCamera")
        .Field<&VehicleController::floating>("floating")
        .Field<&VehicleController::waterLevel>("waterLevel")
        .Field<&VehicleController::hullDraft>("hullDraft")
        .Field<&VehicleController::hullLength>("hullLength")
        .Field<&VehicleController::hullWidth>("hullWidth")
        .Field<&VehicleController::maxThrust>("maxThrust")
        .Field<&VehicleController::rudderTorque>("rudderTorque")
        .Field<&VehicleController::throttleInput>("throttleInput")
        .Field<&VehicleController::brakeInput>("brakeInput")
        .Field<&VehicleController::steerInput>("steerInput")
        .Field<&VehicleController::handbrakeInput>("handbrakeInput")
        .Field<&VehicleController::externalController>("externalController")
        .Field<&VehicleController::speed>("speed")
        .Field<&VehicleController::direction>("direction")
        .Field<&VehicleController::currentGear>("currentGear")
        .Field<&VehicleController::engineRPM>("engineRPM")
        .Field<&VehicleController::engineRunning>("engineRunning")
        .Method<&VehicleController::ResetCarNow>("ResetCarNow")
        .Method<&VehicleController::StartEngine>("StartEngine")
        .Method<&VehicleController::KillEngine>("KillEngine");
}

}  // namespace ah
