// The JSON scene loader: builds a Scene (not yet live; the engine awakes it) from
// assets/scenes/NAME.json and the prefabs it instances from assets/prefabs/NAME.json.
//
// Rules:
//  - Two passes: first every object and component of the file is created (by registered type
//    name, in file order), then fields are set, so a reference may point anywhere in the file.
//  - Any error fails the whole load: every problem is collected (one line each, naming the file,
//    the object path and the field), the caller gets no scene, and the running scene stays.
//    Error line shape: "FILE: /Obj/Path: Component.field: reason"; the logged form prefixes
//    "Scene load error: ".
//  - In a component entry the keys "type" and "enabled" belong to the component itself; every
//    other key names a registered field (so no field can be called "type" or "enabled"). Fields
//    are set in the order the type registered them, whatever the order of the keys.
//  - A prefab instance is {"prefab": NAME, "name", "tag", "active", pose, "components" and
//    "children" (added after the prefab's own), "overrides": {PATH: {"name", "tag", "active",
//    pose, TYPE: {fields}}}}. PATH is "." or a path below the instance root; TYPE is the first
//    component of that type there. Relative references written in a prefab file resolve only
//    inside its instance; absolute ones anywhere. Prefabs may nest (a cycle is an error).
//  - Reading and parsing touch no engine state, so they may run on a worker thread; building
//    creates components and runs on the main thread, optionally in time-boxed slices.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Reflection.h"

namespace ah {

class Engine;
class Scene;

struct SceneDocuments;

/// A scene file read and parsed, with every prefab file it names (followed through nested
/// prefabs). Immutable once made: safe to produce on any thread, cheap to copy.
struct SceneSource {
    std::string name;                            // scene name
    std::string file;                            // "scenes/NAME.json", for messages
    std::string assetsDir;                       // where its meshes and other assets are read from
    std::shared_ptr<const SceneDocuments> docs;  // null when the scene file could not be read or parsed
    std::vector<std::string> errors;             // read and parse errors of the scene file, one line each
};

/// Read and parse scenes/NAME.json and its prefabs under `assetsDir`. Never throws. The last
/// sources read are kept and handed out again while their files hold the same bytes.
SceneSource ReadSceneSource(const std::string& assetsDir, const std::string& name);
/// Drop the kept sources, so the next read parses afresh (benchmarks of the cold read).
void ForgetSceneSources();
/// The same for a scene text held in memory (tests, tools); prefabs still come from `assetsDir`.
SceneSource ParseSceneSource(const std::string& assetsDir, const std::string& name, const std::string& text,
                             const std::string& file = "");

struct SceneLoadResult {
    std::unique_ptr<Scene> scene;     // null when the load failed
    std::vector<std::string> errors;  // one line each: "FILE: /Obj/Path: Component.field: reason"
    bool Ok() const { return scene != nullptr; }
};

/// Builds a scene from its source in slices, so a background load never holds up a frame.
class SceneInstantiator {
  public:
    explicit SceneInstantiator(SceneSource source);
    ~SceneInstantiator();
    SceneInstantiator(const SceneInstantiator&) = delete;
    SceneInstantiator& operator=(const SceneInstantiator&) = delete;

    /// Do work for about `budgetMs` milliseconds (<= 0: until finished). True once finished.
    bool Step(double budgetMs = 0);
    /// 0..1, rises as objects are created and fields are set.
    float Progress() const;
    /// The result once Step returned true (call once).
    SceneLoadResult Take();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

/// Read, parse and build in one go. Never throws.
SceneLoadResult LoadSceneFile(const std::string& assetsDir, const std::string& name);
/// Build from a JSON text in memory (tests, tools). Never throws.
SceneLoadResult LoadSceneText(const std::string& assetsDir, const std::string& name, const std::string& text,
                              const std::string& file = "");
/// Log each error as one line "Scene load error: ..." and one summary line; the scene or null.
std::unique_ptr<Scene> LogLoadResult(SceneLoadResult result, const std::string& name);

/// How background loads share the work between frames.
enum class SceneLoadThreading {
    SameFrame,  // read, parse and build within one frame: deterministic (headless runs, tests)
    Worker,     // read and parse on a worker thread, build in slices of a few ms: frames never wait
};

/// Make the JSON loader the engine's scene builder, for foreground and background loads. The
/// assets folder is read from the engine at each load. The Engine installs it (SameFrame) by
/// default; the windowed game installs it again with Worker.
void InstallSceneLoader(Engine& engine, SceneLoadThreading threading = SceneLoadThreading::SameFrame);

}  // namespace ah
