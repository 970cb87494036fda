// One simple clip of an Animator, as a scene describes it:
//   {"kind": "hold", "param": "gate_open", "target": "./Gate", "property": "rotation",
//    "from": [0, 0, 0], "to": [0, 90, 0], "duration": 1.5}
// kinds: "hold"  - runs toward `to` while the bool param is true and back to `from` when false;
//        "loop"  - ping-pongs from -> to -> from every `duration` s while the bool param is true,
//                  at rest (param false) it goes straight back to `from`;
//                  "speedParam" (float param) scales its rate;
//        "once"  - plays from -> to once when the trigger param is set, then rests at `from`;
//        "blend" - sits at the fraction given by the float param (clamped 0..1).
// property: "position", "rotation" (Euler degrees, interpolated as rotations) or "scale", local
// to the target. target: a path below the animator's object ("." = itself, "./Child", "A/B").
#pragma once

#include <string>

#include "platform/engine/Core.h"

namespace ah {

struct AnimatorClip {
    enum class Kind { Hold, Loop, Once, Blend };
    enum class Property { Position, Rotation, Scale };

    Kind kind = Kind::Hold;
    std::string param;       // the driving parameter
    std::string speedParam;  // loop only: float parameter scaling the rate ("" = 1)
    std::string target = ".";
    Property property = Property::Rotation;
    Vec3 from{0};
    Vec3 to{0};
    float duration = 1;  // seconds from `from` to `to` (loop: one full swing there and back)

    // Run-time state.
    float progress = 0;  // 0 = from, 1 = to (hold, once, blend); loop: phase 0..1
    bool running = false;
    Ref<Transform> resolved;
    bool missingLogged = false;  // a missing target is reported once, not every frame

    /// Where between from (0) and to (1) the pose is now.
    float Fraction() const;
    /// Parse one clip; throws std::invalid_argument naming the bad key.
    static AnimatorClip FromJson(const Json& j);
    Json ToJson() const;
    /// Pose of the target at the current progress.
    void Apply(Transform& t) const;
};

}  // namespace ah
