// Harness commands on process services: stored settings, links, the quit request and the
// autopilot.
#include <climits>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Store.h"
#include "platform/sim/Autopilot.h"
#include "platform/sim/CommandArgs.h"
#include "platform/sim/Harness.h"

namespace ah {

using namespace sim;

namespace {
// Lets Prefs and Pref report a missing store as a command error.
Store& StoreOf(Engine& e) {
    if (!e.HasStore()) throw CommandError("no settings store is set");
    return e.GetStore();
}
}  // namespace

Json Harness::Prefs(const Json&) {
    Json all = Json::object();
    for (auto& [key, value] : StoreOf(engine_).All()) all[key] = value;
    return {{"prefs", std::move(all)}};
}

// Reads a setting, or writes it first when "value" is given. The reply comes from the store either
// way, so after a write it shows what was stored.
Json Harness::Pref(const Json& c) {
    Store& store = StoreOf(engine_);
    std::string key = NeedString(c, "key");
    if (key.empty()) throw CommandError("\"key\" must not be empty");
    // The allowed range is exactly that of int, so the cast loses nothing.
    if (c.contains("value")) store.SetInt(key, static_cast<int>(NeedInt(c, "value", INT_MIN, INT_MAX)));
    // A key that is not stored gives null, which keeps it apart from a stored 0.
    return {{"key", key}, {"value", store.HasKey(key) ? Json(store.GetInt(key, 0)) : Json()}};
}

Json Harness::Links(const Json&) {
    return {{"links", Application::OpenedLinks()}};
}

Json Harness::QuitRequested(const Json&) {
    return {{"value", Application::QuitRequested()}};
}

// All arguments are optional: without them the command changes nothing and just reports the
// status.
Json Harness::Autopilot(const Json& c) {
    sim::Autopilot& pilot = GetAutopilot();
    if (c.contains("goOn")) pilot.GetOptions().goOn = NeedBool(c, "goOn");
    if (c.contains("attract")) pilot.GetOptions().attract = NeedBool(c, "attract");
    if (c.contains("on")) {
        bool on = NeedBool(c, "on");
        // Acts only on the change from off to on, so repeating "on" in the middle of a level does
        // not start the pilot over.
        if (on && !autopilotOn_) pilot.Reset();  // read the level afresh
        if (!on && autopilotOn_) pilot.Release();
        // Stored last, because both tests above compare the request with the previous state.
        autopilotOn_ = on;
    }
    const char* outcome = pilot.LastOutcome() == sim::Autopilot::Outcome::Won    ? "won"
                          : pilot.LastOutcome() == sim::Autopilot::Outcome::Lost ? "lost"
                                                                                 : "";
    Json reply = pilot.Status();
    reply["on"] = autopilotOn_;
    // An empty text stands for neither won nor lost and is sent as null.
    reply["outcome"] = outcome[0] ? Json(outcome) : Json();
    return reply;
}

}  // namespace ah
