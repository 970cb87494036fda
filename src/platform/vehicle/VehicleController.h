// Drives one vehicle on Bullet's raycast vehicle: engine torque curve, automatic gearbox with a
// direction (1 forward, -1 reverse, 0 neutral), brakes, steering, handbrake, chassis lean, flip
// recovery and the vehicle's sounds (under the child "All Audio Sources"). Needs a RigidBody on
// the same object and VehicleWheel components on children. With `floating` set and no wheels it
// is a boat: a hull held on the water plane, driven by a propeller and a rudder.
//
// Per frame (Update): inputs -> BrakeStep hooks -> sound steps (each behind SoundAllowed) ->
// flip check -> AfterFlipCheck hooks -> chassis lean. Per fixed step (FixedUpdate): engine,
// brake and steering reach the wheels, gears change.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Reflection.h"
#include "platform/vehicle/VehicleExtension.h"

namespace ah {

class RigidBody;
class VehicleWheel;
class VehicleSounds;
struct VehicleRig;  // the Bullet side (VehicleController.cpp)

class VehicleController : public Component {
  public:
    // ---- Tuning (scene values) ----
    float maxEngineTorque = 200;                              // N*m at the top of the torque curve
    float minEngineRPM = 900;                                 // idle
    float maxEngineRPM = 6500;                                // rev limit
    float peakTorqueRPM = 4000;                               // the curve's top; falls off on both sides
    Array<float> gearRatios{3.2f, 2.1f, 1.5f, 1.15f, 0.92f};  // forward gears
    float reverseRatio = 3.2f;
    float finalDriveRatio = 3.6f;
    float drivetrainEfficiency = 0.85f;
    float gearShiftUpRPM = 5600;  // automatic gearbox thresholds
    float gearShiftDownRPM = 2400;
    float gearShiftTime = 0.25f;         // s without drive while shifting
    float launchRPM = 3000;              // engine speed the slipping clutch allows at full throttle (0: none)
    float launchTorqueRatio = 1;         // torque multiplication at a standstill (1: a plain clutch)
    float maxSpeed = 180;                // km/h, no drive above it
    float maxReverseSpeed = 30;          // km/h
    float brakeTorque = 1500;            // N*m per wheel at full brake
    float handbrakeTorque = 3500;        // N*m per handbrake wheel
    float rollingResistance = 0.015f;    // share of the weight that holds a coasting vehicle back
    float maxSteerAngle = 35;            // degrees at standstill
    float highSpeedSteerAngle = 12;      // degrees at maxSpeed
    float steerLateralAccel = 0;         // m/s^2 full lock may ask for at speed (0: no limit); never
                                         // below highSpeedSteerAngle, so a reckless turn stays reckless
    float steerSpeed = 4;                // steering input units per second toward the target
    float suspensionStiffness = 30;      // per wheel, scaled by mass (Bullet's convention)
    float suspensionDamping = 2.3f;      // damping while the spring extends
    float suspensionCompression = 4.4f;  // damping while it compresses
    float frictionSlip = 1.6f;           // tyre grip, ~ friction coefficient
    float rollInfluence = 0.15f;         // 0: no body roll from the tyres, 1: full
    float downforce = 0.5f;              // extra N per (km/h)^2, keeps fast cars planted
    float airResistance = 0.35f;         // N per (m/s)^2
    bool automaticGear = true;
    bool canControl = true;  // false: inputs are ignored (idles, brakes lightly)
    bool useFlipRecovery = true;
    float flipResetTime = 3;          // s upside down (and slow) before it is set upright
    Ref<Transform> chassis;           // visual body that leans; may be empty
    float chassisVerticalLean = 4;    // lean factor front/back (pitch under acceleration)
    float chassisHorizontalLean = 4;  // lean factor sideways (roll in turns)

    Array<Ref<MeshRenderer>> brakeLights;  // lamps that glow while the brake pedal is down
    float brakeLightGlow = 3;              // their materials' emissive while braking
    float tailLightGlow = 0.2f;            // ... and otherwise
    // Sounds, each played from its source under the child "All Audio Sources".
    std::shared_ptr<AudioClip> engineClip;       // loop, pitch follows the revs
    std::shared_ptr<AudioClip> windClip;         // loop, louder with speed
    std::shared_ptr<AudioClip> brakeClip;        // loop while braking at speed
    std::shared_ptr<AudioClip> gearShiftClip;    // once per gear change
    std::shared_ptr<AudioClip> boostClip;        // loop at full throttle high in the revs
    std::shared_ptr<AudioClip> turboClip;        // blow-off when the throttle is lifted
    std::shared_ptr<AudioClip> crashClip;        // on a collision
    std::shared_ptr<AudioClip> engineStartClip;  // when the engine starts
    std::shared_ptr<AudioClip> skidClip;         // loop while the tyres slide
    std::shared_ptr<AudioClip> airBrakeClip;     // once when a held brake is let off (air brakes)
    float engineClipRPM = 0;     // engine speed engineClip was recorded at (0: 40 % up the rev range)
    Ref<Transform> hoodCamera;   // hood view mount, may be empty (no hood view then)
    Ref<Transform> wheelCamera;  // wheel view mount, may be empty
    // Boat (no wheels): hull on the water plane.
    bool floating = false;
    float waterLevel = 0;    // world Y of the water surface
    float hullDraft = 1;     // m of the hull below the surface when at rest
    float hullLength = 20;   // m, hull points at +-length/2
    float hullWidth = 6;     // m, hull points at +-width/2
    float maxThrust = 0;     // N of the propeller at full throttle (0: 5 % of the weight)
    float rudderTorque = 0;  // N*m per (m/s) of speed at full rudder (0: from the mass)

    // ---- Inputs (raw; the dashboard hub writes them for the current vehicle) ----
    float throttleInput = 0;          // 0..1 accelerator pedal
    float brakeInput = 0;             // 0..1 brake pedal (raw)
    float steerInput = 0;             // -1 (left) .. 1 (right)
    float handbrakeInput = 0;         // 0..1
    bool externalController = false;  // inputs come from code (AI, tests), not the hub

    // ---- State (read only for the game) ----
    float speed = 0;      // km/h, magnitude of the velocity (ForwardSpeed() has the sign)
    int direction = 1;    // 1 forward, -1 reverse, 0 neutral
    int currentGear = 0;  // 0-based index into gearRatios (forward) or 0 in reverse
    float engineRPM = 0;
    bool changingGear = false;
    bool engineRunning = true;
    float steerAngle = 0;  // degrees, current wheel angle
    float flipTimer = 0;   // s spent upside down
    float leanPitch = 0;   // degrees, current visual lean
    float leanRoll = 0;

    VehicleController();
    ~VehicleController() override;

    /// Throttle as applied for the current direction (the brake pedal drives in reverse).
    float ThrottleForDirection() const {
        if (direction == 1) return std::clamp(throttleInput, 0.f, 1.f);
        if (direction == -1) return std::clamp(brakeInput, 0.f, 1.f);
        return 0;
    }
    /// Brake as applied for the current direction (the accelerator brakes while reversing).
    float BrakeInputForDirection() const {
        if (direction == -1) return std::clamp(throttleInput, 0.f, 1.f);
        return std::clamp(brakeInput, 0.f, 1.f);
    }
    /// Put the vehicle back at the game's reset point (hook); the kit alone does nothing.
    void ResetCarNow();
    /// Upright now, keeping its heading, 1 m up, at rest (the flip recovery's move).
    void FlipUpright();
    /// Start or stop the engine (the start sound plays on a start).
    void StartEngine();
    void KillEngine();
    /// 0..1: how hard the engine works (the throttle it gets in gear; 0 while shifting or off).
    float EngineLoad() const { return engineRunning && !changingGear ? ThrottleForDirection() : 0.f; }
    /// 0..1: the worst sideways slide of a wheel on the ground (0 below 1 m/s, 1 from 5 m/s).
    float WheelSlip() const;
    /// The player (or code) drives it: only a driven vehicle's engine and tyres are heard.
    bool Driven() const;
    /// Speed in m/s along the forward axis.
    float ForwardSpeed() const;
    RigidBody* Body() const {
        // Asked several times a step and a frame: the first body found is kept while it lives.
        if (RigidBody* rb = body_.Get(); rb && bodyOwner_ == &Object()) return rb;
        return FindBody();
    }
    /// The wheels of the rig (taken again at the step after one is destroyed).
    const std::vector<VehicleWheel*>& Wheels() const { return wheels_; }
    VehicleSounds* Sounds() const { return sounds_.get(); }

    /// Hooks of this vehicle. An extension that is a component is dropped when it is destroyed.
    void AddExtension(VehicleExtension& ext);
    void RemoveExtension(VehicleExtension& ext);
    /// Hooks for every vehicle of the process (the game installs them once at start-up).
    static void AddGlobalExtension(std::shared_ptr<VehicleExtension> ext);
    static void ClearGlobalExtensions();

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& c) override;

    static void Reflect(TypeBuilder<VehicleController>& t);

  private:
    bool brakeLightsLit_ = false;
    bool brakeLightsSet_ = false;
    void SetBrakeLights(bool lit);
    using HookCall = void (*)(VehicleExtension&, void* context);
    [[gnu::noinline]] void WalkHooks(HookCall call, void* context);
    template <class F>
    void ForEachExtension(F&& f);
    bool SoundStep(VehicleSound s);
    unsigned SoundSteps(std::initializer_list<VehicleSound> sounds);  // a bit per sound allowed
    void BuildRig();
    void DropRig();
    void DriveWheels(float dt, Vec3 vel, Quat rot);
    void DriveHull(float dt);
    void UpdateGearbox(float dt);
    void UpdateSounds();
    void FlipCheck(float dt);
    void ApplyLean(float dt);
    void UpdateWheelModels();
    void ReadHub();
    bool WheelsAlive() const {  // asked every step and frame
        for (const auto& l : wheelLives_)
            if (!l->alive) return false;
        return true;
    }

    struct ExtEntry {
        VehicleExtension* ext;
        std::shared_ptr<Life> life;  // null: no lifetime tie
    };
    std::vector<ExtEntry> extensions_;
    std::vector<VehicleWheel*> wheels_;
    std::vector<std::shared_ptr<Life>> wheelLives_;  // a destroyed wheel makes the rig rebuild
    // What each wheel model was last set from (VehicleWheelModels.cpp); unchanged: not set again.
    struct WheelLook {
        bool valid = false;
        const Transform* parent = nullptr;
        uint32_t stamps = 0;      // change stamps from the model's parent up to the vehicle
        uint32_t modelStamp = 0;  // the model's own, right after it was set
        float steering = 0, rotation = 0, spring = 0;
        bool turnKnown = false;  // cs, ss: cosine and sine of half the steering angle above
        float cs = 1, ss = 0;
        Vec3 parentAt{0};           // the parent's pose in the vehicle's frame (for these stamps)
        Quat toParent{1, 0, 0, 0};  // ... its rotation, inverted
        bool unturned = true;       // toParent is no turn at all
    };
    std::vector<WheelLook> wheelLooks_;
    std::unique_ptr<VehicleRig> rig_;
    std::unique_ptr<VehicleSounds> sounds_;
    float shiftTimer_ = 0;
    float lastThrottle_ = 0;
    bool wasDriven_ = false;
    float brakeHeld_ = 0;  // s the brake has been held
    float smoothedSteer_ = 0;
    float wheelbase_ = 0;          // m from the rear wheels to the steered ones (0: no steered axle)
    mutable Ref<RigidBody> body_;  // Body()'s answer, kept while it lives ...
    mutable const SceneObject* bodyOwner_ = nullptr;  // ... on this object
    RigidBody* FindBody() const;
    Ref<Transform> leanBody_;  // the chassis whose lean was last written, and the stamp it left
    float leanPitchSet_ = 0, leanRollSet_ = 0;
    uint32_t leanStamp_ = 0;
    Vec3 lastVelocity_{0};
    Vec3 accel_{0};  // local, m/s^2, smoothed (for the lean)
};

}  // namespace ah
