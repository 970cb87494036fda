// A fault that recurs every frame or step is logged once, then counted: one line every few
// seconds while it goes on, one when it stops; other faults keep their own lines.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/engine/FaultLog.h"

using namespace ah;
using namespace ah::test;

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Flaky : Component {
    bool broken = true;
    bool brokenInvoke = false;
    Ref<SceneObject> PausePanel;
    void Start() override { InvokeRepeating(&Flaky::Tick, 0.f, 0.1f); }
    void Update() override {
        if (broken) PausePanel->SetActive(true);
    }
    void Tick() {
        if (brokenInvoke) throw std::runtime_error("tick failed");
    }
};

std::vector<std::string> ErrorsSince(int index) {
    std::vector<std::string> out;
    for (const auto& l : Log::Since(index))
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

TEST(FaultLogTest, ARecurringFaultIsLoggedOnceThenCountedUntilItStops) {
    Log::SetEcho(false);
    Engine engine;
    engine.ActivateScene(std::make_unique<Scene>("T"));
    auto& f = engine.ActiveScene()->CreateObject("GM").AddComponent<Flaky>();
    f.PausePanel.SetLabel("PausePanel");
    int before = Log::NextIndex();
    for (int i = 0; i < 12 * 60; ++i) engine.Tick(kFrame);  // 12 s of a fault in every Update
    f.broken = false;
    for (int i = 0; i < 2 * 60; ++i) engine.Tick(kFrame);
    auto lines = ErrorsSince(before);
    ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
    const std::string first = lines[0];
    EXPECT_NE(first.find("PausePanel"), std::string::npos);
    EXPECT_NE(first.find(".Update on /GM"), std::string::npos);
    EXPECT_EQ(lines[1], first + " (repeated 300 more times in 5.0 s)");
    EXPECT_EQ(lines[2], first + " (repeated 300 more times in 5.0 s)");
    EXPECT_EQ(lines[3].rfind(first + " (repeated ", 0), 0u);
    EXPECT_NE(lines[3].find(", then stopped)"), std::string::npos);

    // Once it has stopped, the same fault coming back is news again.
    f.broken = true;
    before = Log::NextIndex();
    engine.Tick(kFrame);
    EXPECT_EQ(ErrorsSince(before), std::vector<std::string>{first});
}

TEST(FaultLogTest, DifferentFaultsAndOneShotCallbacksAreEachLogged) {
    Log::SetEcho(false);
    Engine engine;
    engine.ActivateScene(std::make_unique<Scene>("T"));
    auto& a = engine.ActiveScene()->CreateObject("A").AddComponent<Flaky>();
    auto& b = engine.ActiveScene()->CreateObject("B").AddComponent<Flaky>();
    a.brokenInvoke = true;
    int before = Log::NextIndex();
    for (int i = 0; i < 30; ++i) engine.Tick(kFrame);
    auto lines = ErrorsSince(before);
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);  // A's Update, A's Invoke, B's Update
    EXPECT_NE(lines[0].find("on /A"), std::string::npos);
    EXPECT_NE(lines[1].find("on /B"), std::string::npos);
    EXPECT_NE(lines[2].find("tick failed in "), std::string::npos);
    EXPECT_NE(lines[2].find(".Invoke on /A"), std::string::npos);

    // A button handler is not a recurring callback: every click that fails is logged.
    before = Log::NextIndex();
    for (int i = 0; i < 3; ++i)
        Scene::Guard(b, "BtnActions", [] { throw std::runtime_error("click failed"); });
    EXPECT_EQ(ErrorsSince(before).size(), 3u);
}

}  // namespace
