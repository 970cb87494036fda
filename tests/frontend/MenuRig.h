// A menu scene under test: the engine with the platform modules (audio, ads), a memory store, the
// fixture scenes of tests/fixtures and the harness. Tests act as the player: clicks on real
// buttons, switches, then read the stored settings, the ad request record and the scene.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllTypes.h"
#include "core/ProcessFlags.h"
#include "platform/Platform.h"
#include "platform/ads/LocalAdService.h"
#include "platform/engine/Core.h"
#include "platform/engine/MemoryStore.h"
#include "platform/sim/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Ui.h"

namespace ah::test {

inline const char* MenuFixturesDir() {
    return AH_SOURCE_DIR "/tests/fixtures";
}

class MenuRig : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        RegisterAllTypes();
        // A fresh process: flags false, no links opened, the ad stand-in as new.
        ProcessFlags::returnMM = false;
        ProcessFlags::appOpenAdOneTime = false;
        Application::ResetForTests();
        Application::SetLinks(nullptr);
        Ads().Reset();
        Random::Seed(7);
        engine.SetStore(&store);
        engine.SetAssetsDir(MenuFixturesDir());
    }

    /// Run a harness command; fails the test when it is refused.
    Json Run(Json command) {
        Json reply = harness.Execute(command);
        EXPECT_TRUE(reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
        return reply;
    }
    void Load(const std::string& scene) { Run({{"cmd", "load"}, {"scene", scene}}); }
    void Frames(int n) { Run({{"cmd", "frames"}, {"n", n}}); }
    void Seconds(double s) { Run({{"cmd", "run"}, {"seconds", s}}); }

    SceneObject& Obj(const std::string& path) {
        SceneObject* o = engine.ActiveScene() ? engine.ActiveScene()->Find(path) : nullptr;
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& Comp(const std::string& path) {
        T* c = Obj(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    bool Shown(const std::string& path) { return Obj(path).ActiveInHierarchy(); }

    /// Tap the button at `path` as a player would (harness "click"); false when it could not be pressed.
    bool Click(const std::string& path) {
        return Run({{"cmd", "click"}, {"path", path}}).value("clicked", false);
    }
    /// Switch the toggle at `path` as a player would (harness "toggle").
    bool Switch(const std::string& path, bool on) {
        return Run({{"cmd", "toggle"}, {"path", path}, {"on", on}}).value("toggled", false);
    }

    int Pref(const std::string& key, int fallback) { return store.GetInt(key, fallback); }
    void SetPref(const std::string& key, int value) { store.SetInt(key, value); }

    static LocalAdService& Ads() {
        AdService::Get();  // the stand-in is the default service
        return *LocalAdService::Instance();
    }
    /// The ad stand-in's request record, in order (harness "ads").
    Json AdRecord() { return Run({{"cmd", "ads"}})["requests"]; }
    size_t AdCount() { return AdRecord().size(); }
    /// Tell the stand-in what to serve (harness "ads_config").
    void AdsConfig(Json settings) {
        settings["cmd"] = "ads_config";
        Run(settings);
    }
    /// The recorded requests of `kind` ("banner", "interstitial", "rewarded", ...) from `from` on.
    std::vector<Json> AdsOf(const std::string& kind, size_t from = 0) {
        std::vector<Json> out;
        Json all = AdRecord();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i]["kind"] == kind) out.push_back(all[i]);
        return out;
    }
    /// "kind advertiser position" of the requests from `from` on, app-open checks left out (they
    /// repeat by time).
    std::vector<std::string> AdKinds(size_t from = 0) {
        std::vector<std::string> out;
        Json all = AdRecord();
        for (size_t i = from; i < all.size(); ++i) {
            const Json& r = all[i];
            if (r["kind"] == "app_open_check") continue;
            std::string k = r["kind"].get<std::string>();
            if (r.contains("advertiser") && k != "rewarded") k += " " + r["advertiser"].get<std::string>();
            if (r.contains("position")) k += " " + r["position"].get<std::string>();
            out.push_back(k);
        }
        return out;
    }

    MemoryStore store;
    Engine engine;
    Platform platform{engine};
    Harness harness{engine};
};

}  // namespace ah::test
