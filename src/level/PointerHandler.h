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
    // What the arrow was last turned from, and the local rotation that turn left.
    struct Aim {
        Vec3 target{std::numeric_limits<float>::quiet_NaN()}, at{0};
        const Transform* arrow = nullptr;
        const Transform* parent = nullptr;
        Quat parentRotation{1, 0, 0, 0}, local{1, 0, 0, 0};
        bool operator==(const Aim&) const = default;
    } aimed_;
};

}  // namespace ah
