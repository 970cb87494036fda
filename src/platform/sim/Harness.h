// The scripted-play harness: executes one JSON command against a borrowed Engine and answers with
// one JSON reply, {"ok":true,...} or {"ok":false,"error":"..."}. autohaul-sim feeds it script
// lines; tests drive it in-process. No command, however bad, throws out of Execute.
//
// Targets: "path":"/Root/Child", or "type":"T" (k-th component of type T in the scene, inactive
// objects included, "index":k). Commands on a component take "component":T with a path ("index":
// k-th T on that object); with "type" the component is that one unless "component" names another
// type on the same object. Every component has the field "enabled" besides its registered ones.
//   load {scene} -> scene            frames {n, dt?} -> frame, scene   run {seconds, dt?} -> same
//   get {target, component, field} -> value      set {..., value} -> value (read back)
//   call {target, component, method, arg?} -> fault (null, or the logged lines if it stopped)
//   object {target}   find {tag} -> paths   teleport {target, position?, rotation?}
//   prefs / pref {key, value?}   time   log {since?} -> lines, next   links   quit_requested
//   validate -> problems   click / pointer {event} / toggle {on}   ads / ads_config   audio
//   input {vehicle?, joystick?, axes?, tilt?}   app {event: background|back} -> took
//   autopilot {on?, goOn?, attract?} -> on, phase, outcome (it plays through the frames that follow)
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/engine/Reflection.h"

namespace ah {

class Engine;
class Scene;
namespace sim {
class Autopilot;
class Recorder;
}  // namespace sim

class Harness {
  public:
    struct Options {
        float dt = 1.f / 60;           // frame time of "frames" and "run" unless a command gives its own
        long maxFrames = 100'000'000;  // the most one "frames" or "run" may ask for; more is a typo
    };

    explicit Harness(Engine& engine);
    Harness(Engine& engine, Options options);
    ~Harness();

    /// Execute one command line; the reply line (no newline). Never throws.
    std::string ExecuteLine(const std::string& line);
    /// Execute one parsed command; the reply object, "ok" included. Never throws.
    Json Execute(const Json& command);
    /// Blank lines and lines starting with "//" are not commands.
    static bool IsSkippable(const std::string& line);

    Engine& GetEngine() const { return engine_; }
    float FrameTime() const { return options_.dt; }
    /// Run one frame of `dt`: the autopilot (when on) acts first, then the engine ticks.
    void Frame(float dt);
    /// The autopilot, made on first use; it acts in every frame while switched on.
    sim::Autopilot& GetAutopilot();
    bool AutopilotOn() const { return autopilotOn_; }
    /// Write every command that changes the game, and the frame times, to `recorder` (null:
    /// stop). The frame count starts again from 0.
    void SetRecorder(sim::Recorder* recorder);
    /// Frames run since the harness was made or the recorder was set.
    long FramesRun() const { return frames_; }
    /// A frame its owner ticked itself (the windowed game's loop), counted for the recording.
    void FrameTicked() { ++frames_; }
    void SetAutopilot(bool on) { autopilotOn_ = on; }
    /// Hold the pedals and steering exactly as the "input" command's "vehicle" does, recorded
    /// as that command; for the autopilot, which changes them most frames. Values are clamped.
    void FeedVehicle(float throttle, float brake, float steer, float handbrake);

  private:
    using Handler = Json (Harness::*)(const Json& command);
    static const std::unordered_map<std::string, Handler>& Handlers();
    Scene& RunningScene() const;
    void RunFrames(long n, float dt);

    // Scene and time (SceneCommands.cpp).
    Json Load(const Json& c);
    Json Frames(const Json& c);
    Json Run(const Json& c);
    Json TimeInfo(const Json& c);
    Json LogLines(const Json& c);
    Json Validate(const Json& c);
    // Objects and fields (FieldCommands.cpp).
    Json Get(const Json& c);
    Json Set(const Json& c);
    Json Call(const Json& c);
    Json ObjectInfo(const Json& c);
    Json Find(const Json& c);
    Json Teleport(const Json& c);
    // Devices (DeviceCommands.cpp).
    Json Audio(const Json& c);
    Json Input(const Json& c);
    // The ad stand-in (AdCommands.cpp).
    Json Ads(const Json& c);
    Json AdsConfig(const Json& c);
    // Process services (ServiceCommands.cpp).
    Json Prefs(const Json& c);
    Json Pref(const Json& c);
    Json Links(const Json& c);
    Json QuitRequested(const Json& c);
    Json Autopilot(const Json& c);
    // What the system does to the app (AppCommands.cpp).
    Json App(const Json& c);
    // Player actions on widgets (UiCommands.cpp).
    Json Click(const Json& c);
    Json Pointer(const Json& c);
    Json Toggle(const Json& c);

    Engine& engine_;
    Options options_;
    std::set<std::string> fedAxes_;  // axis names "input" has fed, for its reply
    std::unique_ptr<sim::Autopilot> autopilot_;
    bool autopilotOn_ = false;
    sim::Recorder* recorder_ = nullptr;
    long frames_ = 0;
};

}  // namespace ah
