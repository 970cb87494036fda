// A small fixture for harness tests: a probe component with one field of every kind and a few
// bindable methods, which tests/fixtures/scenes/HarnessFixture.json places on a few objects.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "AllTypes.h"
#include "platform/ads/LocalAdService.h"
#include "platform/engine/Core.h"
#include "platform/engine/MemoryStore.h"
#include "platform/input/Input.h"
#include "platform/sim/Harness.h"

namespace ah::simtest {

struct HarnessProbe : Component {
    int Count = 3;
    float Speed = 1.5f;
    bool Flag = false;
    std::string Label = "hi";
    Vec3 Offset{1, 2, 3};
    Color Tint{1, 0, 0, 1};
    Ref<SceneObject> Target;
    Array<int> Levels{1, 2};
    Array<Ref<SceneObject>> Cars;

    void Bump() { ++Count; }
    void Add(int n) { Count += n; }
    void SetScale(float s) { Time::SetTimeScale(s); }
    void SetFlag(bool b) { Flag = b; }
    void Say(std::string s) { Log::Info("HarnessProbe says " + s); }
    void Fail() {
        Count = -1;
        Target->SetActive(false);  // throws when Target is missing
        Count = 100;
    }
    void Throw() { throw std::runtime_error("probe broke"); }
    void Quit() { Application::Quit(); }
    void Open(std::string url) { Application::OpenURL(url); }
    void ShowAd(int advertiser) { AdService::Get().ShowInterstitial(static_cast<Advertiser>(advertiser)); }
    void ShowRewarded() {
        AdService::Get().ShowRewardedVideo([this](bool completed, const std::string& advertiser) {
            Label = advertiser + (completed ? " complete" : " early");
        });
    }

    static void Reflect(TypeBuilder<HarnessProbe>& t) {
        t.Field<&HarnessProbe::Count>("Count")
            .Field<&HarnessProbe::Speed>("Speed")
            .Field<&HarnessProbe::Flag>("Flag")
            .Field<&HarnessProbe::Label>("Label")
            .Field<&HarnessProbe::Offset>("Offset")
            .Field<&HarnessProbe::Tint>("Tint")
            .Field<&HarnessProbe::Target>("Target")
            .Field<&HarnessProbe::Levels>("Levels")
            .Field<&HarnessProbe::Cars>("Cars")
            .Method<&HarnessProbe::Bump>("Bump")
            .Method<&HarnessProbe::Add>("Add")
            .Method<&HarnessProbe::SetScale>("SetScale")
            .Method<&HarnessProbe::SetFlag>("SetFlag")
            .Method<&HarnessProbe::Say>("Say")
            .Method<&HarnessProbe::Fail>("Fail")
            .Method<&HarnessProbe::Throw>("Throw")
            .Method<&HarnessProbe::Quit>("Quit")
            .Method<&HarnessProbe::Open>("Open")
            .Method<&HarnessProbe::ShowAd>("ShowAd")
            .Method<&HarnessProbe::ShowRewarded>("ShowRewarded");
    }
};

/// The fixture scenes (tests/fixtures/scenes): "HarnessFixture" is
///   /Root (tag Player, HarnessProbe: Target -> /Root/Child, Cars [/Root/Child, null])
///     Child (tag Player, at 1,2,3)
///     Hidden (inactive, tag Player, HarnessProbe Count 7)
///   /Other (HarnessProbe Count 9)
/// and "HarnessUi" holds buttons and a toggle bound to a probe, and an audio source.
inline const char* FixturesDir() {
    return AH_SOURCE_DIR "/tests/fixtures";
}

/// An engine over the fixture scenes, a memory store and a harness over them.
struct HarnessRig {
    HarnessRig() {
        RegisterAllTypes();
        Registry::Get().Add<HarnessProbe>("HarnessProbe");
        ah::Input::Reset();
        Application::ResetForTests();
        if (LocalAdService* ads = LocalAdService::Instance()) ads->Reset();
        Log::SetEcho(false);
        engine.SetStore(&store);
        engine.SetAssetsDir(FixturesDir());
    }
    Json Run(const std::string& line) { return Json::parse(harness.ExecuteLine(line)); }
    MemoryStore store;
    Engine engine;
    Harness harness{engine};
};

}  // namespace ah::simtest
