// Frame time, as the frame loop keeps it. Read through Time:: from any component.
#pragma once

#include <cstdint>

namespace ah {

class Time {
  public:
    static constexpr float fixedDeltaTime = 0.02f;      // one physics step
    static constexpr float maximumDeltaTime = 1.f / 3;  // cap on one frame's time

    /// Scaled frame time; reads fixedDeltaTime inside fixed steps and trigger callbacks.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    /// 0 stops fixed steps, Seconds waits and delayed calls; negative values are clamped to 0.
    static void SetTimeScale(float s);
    /// Scaled time at the start of the frame.
    static double time();
    static double unscaledTime();
    static int64_t frameCount();
    static bool InFixedStep();

    // Frame-loop side (the engine only).
    struct State {
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        double time = 0, unscaledTime = 0;
        int64_t frameCount = 0;
        bool inFixed = false;
        double fixedAccumulator = 0;
    };
    static State& Mutable();
    static void Reset();
};

}  // namespace ah
