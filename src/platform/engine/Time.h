// Frame time, as the frame loop keeps it. Read through Time:: from any component.
#pragma once

#include <cstdint>

namespace ah {

// The frame loop's clock (Time::Mutable, the engine only).
struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    double time = 0, unscaledTime = 0;
    int64_t frameCount = 0;
    bool inFixed = false;
    double fixedAccumulator = 0;
};

class Time {
  public:
    static constexpr float fixedDeltaTime = 0.02f;      // one physics step
    static constexpr float maximumDeltaTime = 1.f / 3;  // cap on one frame's time

    /// Scaled frame time; reads fixedDeltaTime inside fixed steps and trigger callbacks.
    static float deltaTime() { return state_.inFixed ? fixedDeltaTime : state_.deltaTime; }
    static float unscaledDeltaTime() { return state_.unscaledDeltaTime; }
    static float timeScale() { return state_.timeScale; }
    /// 0 stops fixed steps, Seconds waits and delayed calls; negative values are clamped to 0.
    static void SetTimeScale(float s) { state_.timeScale = s < 0 ? 0 : s; }
    /// Scaled time at the start of the frame.
    static double time() { return state_.time; }
    static double unscaledTime() { return state_.unscaledTime; }
    static int64_t frameCount() { return state_.frameCount; }
    static bool InFixedStep() { return state_.inFixed; }

    // Frame-loop side (the engine only).
    using State = TimeState;
    static State& Mutable() { return state_; }
    static void Reset() { state_ = State{}; }

  private:
    // Read all over every frame: kept where the readers are inlined to.
    static inline State state_;
};

}  // namespace ah
