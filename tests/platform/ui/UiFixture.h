// A small UI scene built in code: an engine with the input, audio and ad modules, a 1920x1080
// screen, helpers for canvases and widgets, and a probe component whose bindable methods record
// their calls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AllTypes.h"
#include "platform/engine/Core.h"
#include "platform/engine/PlatformModules.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

namespace ah::test {

/// Records the bound calls it receives, "Method(arg)" per call.
class UiCallProbe : public Component {
  public:
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Note(const std::string& s) { calls.push_back("Note(" + s + ")"); }
    void Flag(bool b) { calls.push_back(std::string("Flag(") + (b ? "true" : "false") + ")"); }
    void Amount(float f) { calls.push_back("Amount(" + std::to_string(f) + ")"); }
    void Fault() { throw MissingReference("probe target is missing"); }
    static void Reflect(TypeBuilder<UiCallProbe>& t) {
        t.Method<&UiCallProbe::Hit>("Hit")
            .Method<&UiCallProbe::Note>("Note")
            .Method<&UiCallProbe::Flag>("Flag")
            .Method<&UiCallProbe::Amount>("Amount")
            .Method<&UiCallProbe::Fault>("Fault");
    }
};

class UiFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        RegisterAllTypes();
        Registry::Get().Add<UiCallProbe>("TestCallProbe");
        Log::SetEcho(false);
        Log::Clear();
        Input::Reset();
        Ui::SetScreenSize(Vec2(1920, 1080));
        Ui::ResetPointers();
        for (auto make : {&CreateInputModule, &CreateAudioModule, &CreateAdServiceModule}) {
            modules_.push_back(make());
            engine.AddModule(modules_.back().get());
        }
        scene_ = std::make_unique<Scene>("UiFixture");
        probe = &Make("Probe").AddComponent<UiCallProbe>();
    }
    void TearDown() override { Input::Reset(); }

    Scene& S() { return scene_ ? *scene_ : *engine.ActiveScene(); }
    SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
        return S().CreateObject(name, parent ? &parent->Xform() : nullptr);
    }
    SceneObject& MakeCanvas(const std::string& name, int order = 0) {
        SceneObject& o = Make(name);
        o.AddComponent<Canvas>().sortingOrder = order;
        o.AddComponent<RectTransform>();
        return o;
    }
    /// A widget at `center` (canvas units from the lower-left corner) of `size`.
    SceneObject& MakeWidget(const std::string& name, SceneObject& parent, Vec2 center, Vec2 size) {
        SceneObject& o = Make(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = Vec2(0);
        rt.anchoredPosition = center;
        rt.sizeDelta = size;
        return o;
    }
    /// A full-screen raycast-target panel.
    SceneObject& MakePanel(const std::string& name, SceneObject& parent) {
        SceneObject& o = Make(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = Vec2(0);
        rt.anchorMax = Vec2(1);
        rt.sizeDelta = Vec2(0);
        o.AddComponent<Image>();
        return o;
    }
    /// Bind probe.method(arg) to a call list.
    void Bind(CallList& list, const std::string& method, Json arg = Json()) { list.Add(*probe, method, arg); }

    void Play() { engine.ActivateScene(std::move(scene_)); }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }

    std::vector<std::unique_ptr<EngineModule>> modules_;  // outlive the engine
    Engine engine;
    std::unique_ptr<Scene> scene_;
    UiCallProbe* probe = nullptr;
};

}  // namespace ah::test
