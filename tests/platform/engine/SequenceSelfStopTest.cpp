// A sequence that deactivates its own object ends there, whether that was its last step or not.
#include <gtest/gtest.h>

#include "platform/engine/Core.h"

using namespace ah;

namespace {

class SelfStopper : public Component {
  public:
    int steps = 0;
    Sequence Run(bool thenWait) {
        co_await NextFrame{};
        ++steps;
        Object().SetActive(false);  // ends the sequence that is running this very line
        if (thenWait) {
            ++steps;
            co_await NextFrame{};
            ++steps;  // never reached
        }
    }
    static void Reflect(TypeBuilder<SelfStopper>&) {}
};

TEST(SequenceSelfStop, DeactivatingItsOwnObjectEndsTheRunningSequence) {
    Registry::Get().Add<SelfStopper>("TestSelfStopper");
    Log::SetEcho(false);
    Engine engine;
    auto scene = std::make_unique<Scene>("T");
    auto& last = scene->CreateObject("Last").AddComponent<SelfStopper>();
    auto& early = scene->CreateObject("Early").AddComponent<SelfStopper>();
    Scene* s = scene.get();
    engine.ActivateScene(std::move(scene));
    last.StartSequence(last.Run(false));
    early.StartSequence(early.Run(true));
    for (int i = 0; i < 5; ++i) engine.Tick(1.f / 60);
    EXPECT_EQ(last.steps, 1);
    EXPECT_EQ(early.steps, 2);  // runs on to its next wait, then stays stopped after reactivation
    early.Object().SetActive(true);
    for (int i = 0; i < 5; ++i) engine.Tick(1.f / 60);
    EXPECT_EQ(early.steps, 2);
    EXPECT_EQ(s->SequenceCount(), 0);
}

}  // namespace
