// Harness commands on the player's devices: input fed in place of touches, keys and tilt (held
// until changed), and what the audio sources are doing.
#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/sim/CommandArgs.h"
#include "platform/sim/Harness.h"
#include "platform/sim/Replay.h"
#include "platform/sim/ReplyValues.h"

namespace ah {

using namespace sim;

namespace {
// Both bounds are inclusive. The message casts them to int, so they should be whole numbers, or
// the text would state a different range from the one tested.
float InRange(const Json& c, const char* key, float lo, float hi) {
    double v = NeedNumber(c, key);
    if (v < lo || v > hi)
        throw CommandError("\"" + std::string(key) + "\" must be within " +
                           std::to_string(static_cast<int>(lo)) + ".." +
                           std::to_string(static_cast<int>(hi)));
    return static_cast<float>(v);
}

// Returns the merged feed without applying it; Input does that once the rest of the command has
// passed.
VehicleFeed ReadVehicle(const Json& v) {
    if (!v.is_object()) throw CommandError("\"vehicle\" must be an object {throttle, brake, steer}");
    VehicleFeed feed = ah::Input::FedVehicle();  // keys left out keep their held value
    // An unknown key is refused, so a misspelt "throtle" gives an error instead of a normal reply
    // with the throttle unchanged.
    for (auto& [key, _] : v.items())
        if (key != "throttle" && key != "brake" && key != "steer" && key != "handbrake")
            throw CommandError("\"vehicle\" has no input \"" + key +
                               "\" (throttle, brake, steer, handbrake)");
    if (v.contains("throttle")) feed.throttle = InRange(v, "throttle", 0, 1);
    if (v.contains("brake")) feed.brake = InRange(v, "brake", 0, 1);
    if (v.contains("steer")) feed.steer = InRange(v, "steer", -1, 1);
    if (v.contains("handbrake")) feed.handbrake = InRange(v, "handbrake", 0, 1);
    return feed;
}
}  // namespace

Json Harness::Input(const Json& c) {
    // Check everything before feeding anything: a bad command changes nothing.
    std::optional<VehicleFeed> vehicle;
    if (c.contains("vehicle")) vehicle = ReadVehicle(c["vehicle"]);
    // The outer optional is empty when the command has no "joystick", which leaves the stick
    // alone. The inner one is empty when the value is null, and that emptiness is itself fed on.
    std::optional<std::optional<Vec2>> joystick;
    if (c.contains("joystick")) {
        const Json& j = c["joystick"];
        Vec2 v{0};
        if (!j.is_null()) {
            try {
                // Fills two floats starting at x, relying on y lying directly after it in Vec2.
                reflect::ReadFloats(j, &v.x, 2);
            } catch (const std::invalid_argument&) {
                throw CommandError("\"joystick\" must be [x, y] or null");
            }
        }
        joystick = j.is_null() ? std::optional<Vec2>() : std::optional<Vec2>(v);
    }
    // Collected first and fed later: with {"a": 0.5, "b": 2} the fault in b keeps a from being fed
    // as well.
    std::vector<std::pair<std::string, float>> axes;
    if (c.contains("axes")) {
        if (!c["axes"].is_object()) throw CommandError("\"axes\" must be an object {name: value}");
        for (auto& [name, _] : c["axes"].items())
            axes.emplace_back(name, InRange(c["axes"], name.c_str(), -1, 1));
    }
    std::optional<float> tilt;
    // The limit also keeps 1 - tilt * tilt from going negative under the square root below. A tilt
    // of 0.6 gives (0.6, 0, -0.8), still of length 1.
    if (c.contains("tilt")) tilt = InRange(c, "tilt", -1, 1);

    if (vehicle) ah::Input::FeedVehicle(*vehicle);
    if (joystick) ah::Input::FeedJoystick(*joystick);
    for (auto& [name, value] : axes) {
        ah::Input::FeedAxis(name, value);
        // Input gives codes to a bounded number of names; the reply lists only those it took,
        // so a stream of made-up names cannot grow this set either.
        if (ah::Input::Axis(name).Valid()) fedAxes_.insert(name);
    }
    // Tilting to the right by x: gravity moves from -z towards +x, the phone otherwise flat.
    if (tilt) ah::Input::SetAcceleration(Vec3(*tilt, 0, -std::sqrt(1 - *tilt * *tilt)));

    // The reply is read back from the input state, not echoed from the command, so it includes
    // values held from earlier commands, and a command with no fields serves as a query.
    const VehicleFeed& v = ah::Input::FedVehicle();
    Json held = {
        {"vehicle",
         {{"throttle", v.throttle}, {"brake", v.brake}, {"steer", v.steer}, {"handbrake", v.handbrake}}}};
    auto fedJoystick = ah::Input::FedJoystick();
    held["joystick"] = fedJoystick ? Json::array({fedJoystick->x, fedJoystick->y}) : Json();
    held["axes"] = Json::object();
    for (auto& name : fedAxes_) held["axes"][name] = ah::Input::FedAxis(name);
    held["tilt"] = ah::Input::Acceleration().x;
    return Tidy(std::move(held));
}

// Unlike Input, this clamps instead of refusing, so a throttle of 1.4 feeds 1, and it replaces all
// four inputs instead of merging with the held ones.
void Harness::FeedVehicle(float throttle, float brake, float steer, float handbrake) {
    VehicleFeed feed;
    feed.throttle = std::clamp(throttle, 0.f, 1.f);
    feed.brake = std::clamp(brake, 0.f, 1.f);
    feed.steer = std::clamp(steer, -1.f, 1.f);
    feed.handbrake = std::clamp(handbrake, 0.f, 1.f);
    ah::Input::FeedVehicle(feed);
    // Written in the shape Input reads, with all four keys present, so the recorded command does
    // not depend on what was held before. The clamped values are recorded, since InRange would
    // reject the raw 1.4.
    if (recorder_)
        recorder_->Command(frames_, {{"cmd", "input"},
                                     {"vehicle",
                                      {{"throttle", feed.throttle},
                                       {"brake", feed.brake},
                                       {"steer", feed.steer},
                                       {"handbrake", feed.handbrake}}}});
}

Json Harness::Audio(const Json&) {
    Json sources = Json::array();
    // One entry per source, not per object: two sources on the same object give two entries with
    // the same path. A source without a clip is still listed, with a null clip.
    RunningScene().ForEachInHierarchy([&](SceneObject& o) {
        for (auto* s : o.GetComponents<AudioSource>())
            sources.push_back({{"path", o.Path()},
                               {"clip", s->clip ? Json(s->clip->path) : Json()},
                               {"isPlaying", s->IsPlaying()},
                               {"plays", s->plays},
                               {"pitch", s->pitch}});
    });
    return {{"sources", Tidy(std::move(sources))}};
}

}  // namespace ah
