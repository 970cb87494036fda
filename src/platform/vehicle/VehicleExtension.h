// Hooks through which the game adds behaviour to every vehicle controller without the kit
// knowing the game. Override what you need; every hook has a do-nothing default. A hook that
// throws MissingReference stops that step of the controller only (the frame loop logs it).
#pragma once

namespace ah {

class VehicleController;

/// The controller's sound steps, each consulted separately.
enum class VehicleSound { Engine, Wind, Brake, GearShift, Boost, Turbo, Crash, EngineStart, Skid, AirBrake };

class VehicleExtension {
  public:
    virtual ~VehicleExtension() = default;

    /// The controller was enabled (every time; the first time after its own setup).
    virtual void OnVehicleEnabled(VehicleController&) {}
    /// Every frame, first of the frame's steps, after the inputs are taken: the place for a
    /// brake that must act before the sound and flip steps (full-brake assist).
    virtual void BrakeStep(VehicleController&) {}
    /// Before each sound step: return false to skip it (nothing is played or adjusted).
    virtual bool SoundAllowed(VehicleController&, VehicleSound) { return true; }
    /// The per-frame sound steps at once: of `sounds` (bit 1 << VehicleSound), those this hook
    /// lets through. By default each is asked of SoundAllowed; override both when the answer is
    /// cheaper for all at once.
    virtual unsigned SoundsAllowed(VehicleController& v, unsigned sounds) {
        for (unsigned i = 0; i < 32; ++i)
            if ((sounds >> i) & 1u && !SoundAllowed(v, static_cast<VehicleSound>(i))) sounds &= ~(1u << i);
        return sounds;
    }
    /// Every frame, right after the flip check (upside-down watch): the place to record a reset
    /// point. `slowPlayer` = the flip check's verdict that the vehicle is slow (speed
    /// under 5 km/h), not kinematic and tagged "Player".
    virtual void AfterFlipCheck(VehicleController&, bool slowPlayer) { (void)slowPlayer; }
    /// ResetCarNow was called: put the vehicle back where the game wants it. The kit does nothing
    /// else on a reset.
    virtual void ResetCarNow(VehicleController&) {}
};

}  // namespace ah
