// Hooks the game adds to the on-screen driving controls (the OnScreenControls widget calls them):
// which of its steering wheels supplies the wheel input, and a per-frame step where the game
// swaps the wheels for the hood view.
#pragma once

#include <memory>

namespace ah {

class OnScreenControls;

class ControlsExtension {
  public:
    virtual ~ControlsExtension() = default;
    /// The controls were enabled.
    virtual void OnControlsEnabled(OnScreenControls&) {}
    /// Every frame, before the controls read their widgets.
    virtual void ControlsUpdate(OnScreenControls&) {}
    /// Index of the steering-wheel widget whose angle steers (0: the normal wheel).
    virtual int SteeringWheelIndex(OnScreenControls&) { return 0; }
};

/// The game's controls hooks (one set per process; empty: kit behaviour).
struct ControlsHooks {
    static inline std::shared_ptr<ControlsExtension> extension;
};

}  // namespace ah
