// The destination arrow: every frame it turns toward where the player has to go next, chosen by
// the mode, the level, the equipped truck and the level's counter.
#pragma once

#include <limits>
#include <optional>

#include "platform/engine/Core.h"

namespace ah {

class PointerHandler : public Component {
  public:
    Ref<Transform> PointerObject;                 // the arrow
    Array<Ref<Transform>> DestinationPoint;       // per truck ("Equiped"): loading levels' target
    Array<Ref<Transform>> TruckDestinationPoint;  // driving levels: mode 0 level / 3; mode 1 [1], [2]
    int levelNo = 0;                              // the level being played, read before the first frame

    void Start() override;
    void Update() override;

    /// Where the arrow points this frame; empty when it keeps its rotation (another mode, or no
    /// car place at the counter's index).
    std::optional<Vec3> Target() const;

    static void Reflect(TypeBuilder<PointerHandler>& t);

  private:
    // The target the arrow was last turned to, and its world version just after.
    Vec3 aimedAt_{std::numeric_limits<float>::quiet_NaN()};
    const Transform* aimed_ = nullptr;
    uint32_t aimedVersion_ = 0;
};

}  // namespace ah
