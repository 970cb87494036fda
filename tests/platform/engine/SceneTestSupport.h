// Helpers for scene-loader tests: a throwaway assets folder and a probe component with one
// field of every kind the loader sets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AllTypes.h"
#include "EngineTestSupport.h"
#include "platform/engine/Core.h"
#include "platform/engine/SceneLoader.h"

namespace ah::test {

/// A temporary assets folder, removed again at the end of the test.
class TempAssets {
  public:
    TempAssets() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ah-assets-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
    }
    ~TempAssets() { std::filesystem::remove_all(dir_); }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::string& Dir() const { return dir_; }
    /// Write `text` to DIR/relPath, creating folders.
    void Write(const std::string& relPath, const std::string& text) const {
        auto path = std::filesystem::path(dir_) / relPath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    void Scene(const std::string& name, const std::string& text) const {
        Write("scenes/" + name + ".json", text);
    }
    void Prefab(const std::string& name, const std::string& text) const {
        Write("prefabs/" + name + ".json", text);
    }

  private:
    std::string dir_;
};

/// A component with a field of each kind, and bindable methods that record their calls.
class LoaderProbe : public Component {
  public:
    Ref<SceneObject> target;
    Ref<Transform> xform;
    Ref<LoaderProbe> peer;
    Ref<Component> any;
    Array<Ref<SceneObject>> list;
    Array<int> numbers;
    int count = 0;
    float speed = 1;
    bool flag = false;
    std::string label;
    Vec3 offset{0};
    Color tint;
    CallList onClick;

    std::vector<std::string> calls;
    bool awoken = false;
    void Awake() override { awoken = true; }
    void Hit() { calls.push_back("Hit"); }
    void Say(std::string s) { calls.push_back("Say:" + s); }
    void Add(int n) { count += n; }

    static void Reflect(TypeBuilder<LoaderProbe>& t) {
        t.Field<&LoaderProbe::target>("target")
            .Field<&LoaderProbe::xform>("xform")
            .Field<&LoaderProbe::peer>("peer")
            .Field<&LoaderProbe::any>("any")
            .Field<&LoaderProbe::list>("list")
            .Field<&LoaderProbe::numbers>("numbers")
            .Field<&LoaderProbe::count>("count")
            .Field<&LoaderProbe::speed>("speed")
            .Field<&LoaderProbe::flag>("flag")
            .Field<&LoaderProbe::label>("label")
            .Field<&LoaderProbe::offset>("offset")
            .Field<&LoaderProbe::tint>("tint")
            .Field<&LoaderProbe::onClick>("onClick")
            .Method<&LoaderProbe::Hit>("Hit")
            .Method<&LoaderProbe::Say>("Say")
            .Method<&LoaderProbe::Add>("Add");
    }
};

inline void RegisterSceneTestTypes() {
    RegisterEngineTypes();
    Registry::Get().Add<LoaderProbe>("LoaderProbe");
}

/// Load a scene from text through the JSON loader, with prefabs from `assets`.
inline SceneLoadResult LoadText(const TempAssets& assets, const std::string& text,
                                const std::string& name = "Test") {
    return LoadSceneText(assets.Dir(), name, text);
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

}  // namespace ah::test
