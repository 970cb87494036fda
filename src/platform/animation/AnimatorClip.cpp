/*
 * Turns a clip's JSON description into an AnimatorClip and back, and poses a transform from it.
 * FromJson checks each key as it reads it and throws std::invalid_argument on the first bad one,
 * so a caller gets a complete clip or none. At run time Apply asks Fraction how far the pose lies
 * between from and to, then sets a single local property. Progress is only read here, so it must
 * be brought up to date before Apply.
 */
#include "platform/animation/AnimatorClip.h"

#include <cmath>
#include <stdexcept>

namespace ah {

namespace {

// These names must match the strings FromJson compares against, or a saved clip would not load
// again.
const char* KindName(AnimatorClip::Kind k) {
    switch (k) {
        case AnimatorClip::Kind::Hold:
            return "hold";
        case AnimatorClip::Kind::Loop:
            return "loop";
        case AnimatorClip::Kind::Once:
            return "once";
        case AnimatorClip::Kind::Blend:
            return "blend";
    }
    return "hold";
}

const char* PropertyName(AnimatorClip::Property p) {
    switch (p) {
        case AnimatorClip::Property::Position:
            return "position";
        case AnimatorClip::Property::Rotation:
            return "rotation";
        case AnimatorClip::Property::Scale:
            return "scale";
    }
    return "rotation";
}

Vec3 ReadVec3(const Json& j, const char* key) {
    if (!j.is_array() || j.size() != 3)
        throw std::invalid_argument(std::string(key) + ": expected [x, y, z]");
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!j[static_cast<size_t>(i)].is_number())
            throw std::invalid_argument(std::string(key) + ": expected numbers");
        v[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return v;
}

std::string ReadString(const Json& j, const char* key) {
    if (!j.is_string()) throw std::invalid_argument(std::string(key) + ": expected a string");
    return j.get<std::string>();
}

}  // namespace

AnimatorClip AnimatorClip::FromJson(const Json& j) {
    if (!j.is_object()) throw std::invalid_argument("a clip must be an object");
    AnimatorClip c;
    // Keys may come in any order, and one that is absent keeps the member's default, such as a
    // duration of 1 s.
    for (auto& [key, v] : j.items()) {
        if (key == "kind") {
            std::string k = ReadString(v, "kind");
            if (k == "hold")
                c.kind = Kind::Hold;
            else if (k == "loop")
                c.kind = Kind::Loop;
            else if (k == "once")
                c.kind = Kind::Once;
            else if (k == "blend")
                c.kind = Kind::Blend;
            else
                throw std::invalid_argument("kind: unknown clip kind " + k);
        } else if (key == "param") {
            c.param = ReadString(v, "param");
        } else if (key == "speedParam") {
            c.speedParam = ReadString(v, "speedParam");
        } else if (key == "target") {
            c.target = ReadString(v, "target");
        } else if (key == "property") {
            std::string p = ReadString(v, "property");
            if (p == "position")
                c.property = Property::Position;
            else if (p == "rotation")
                c.property = Property::Rotation;
            else if (p == "scale")
                c.property = Property::Scale;
            else
                throw std::invalid_argument("property: unknown property " + p);
        } else if (key == "from") {
            c.from = ReadVec3(v, "from");
        } else if (key == "to") {
            c.to = ReadVec3(v, "to");
        } else if (key == "duration") {
            // Zero passes, so code that divides by the duration has to handle it.
            if (!v.is_number() || v.get<float>() < 0)
                throw std::invalid_argument("duration: expected seconds >= 0");
            c.duration = v.get<float>();
        } else {
            // Rejecting unknown keys turns a misspelt one into an error instead of a silently kept
            // default.
            throw std::invalid_argument("unknown clip key " + key);
        }
    }
    // Checked after the loop because an absent param and an empty one look the same here: both
    // leave the string empty.
    if (c.param.empty()) throw std::invalid_argument("a clip needs a \"param\"");
    return c;
}

// Run-time state is left out, so a clip read back starts at progress 0.
Json AnimatorClip::ToJson() const {
    Json j = {{"kind", KindName(kind)},
              {"param", param},
              {"target", target},
              {"property", PropertyName(property)},
              {"from", {from.x, from.y, from.z}},
              {"to", {to.x, to.y, to.z}},
              {"duration", duration}};
    if (!speedParam.empty()) j["speedParam"] = speedParam;
    return j;
}

// For a loop, phase 0 gives 0, 0.25 gives 0.5, 0.5 gives 1 and phase 1 is back at 0, so wrapping
// the phase causes no jump.
float AnimatorClip::Fraction() const {
    // A loop swings there and back once per cycle, easing at both ends.
    if (kind == Kind::Loop) return 0.5f - 0.5f * std::cos(2 * math::kPi * progress);
    return math::Clamp01(progress);
}

void AnimatorClip::Apply(Transform& t) const {
    float f = Fraction();
    // With from.y 0, to.y 90 and f 0.25, v.y is 22.5.
    Vec3 v = from + (to - from) * f;
    switch (property) {
        case Property::Position:
            t.SetLocalPosition(v);
            break;
        // Euler angles are blended, so a turn of more than 180 degrees goes the way it is written.
        case Property::Rotation:
            t.SetLocalRotation(math::Euler(v));
            break;
        case Property::Scale:
            t.SetLocalScale(v);
            break;
    }
}

}  // namespace ah
