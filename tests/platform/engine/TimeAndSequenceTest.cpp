// Time scale effects, sequence and delayed-call timing and lifetimes.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace ah;
using namespace ah::test;

namespace {

// Advances an Engine by hand, one Tick at a time, and checks when sequences, delayed calls and
// fixed steps run, and what ends them. The Seq component appends a mark at the points its
// coroutines and Ping reach, usually with the frame number, so a test can read order and timing
// from a list of strings. TimeTest supplies the engine and creates a scene on the first Make.
// Sequences run up to their first wait inside StartSequence; later progress needs Ticks.
struct Seq : Component {
    std::vector<std::string> marks;
    Sequence WaitScaled(float t) {
        marks.push_back("begin");
        co_await Seconds{t};
        marks.push_back("scaled@" + std::to_string(Time::frameCount()));
    }
    Sequence WaitReal(float t) {
        co_await RealSeconds{t};
        marks.push_back("real@" + std::to_string(Time::frameCount()));
    }
    // Marks come after each wait, so starting it records nothing and n marks need n further
    // frames.
    Sequence EveryFrame(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            marks.push_back("frame@" + std::to_string(Time::frameCount()));
        }
    }
    Sequence Faulty() {
        // Waiting first makes the throw happen while the engine resumes the sequence, and not
        // inside the test's StartSequence call.
        co_await NextFrame{};
        Ref<SceneObject> empty;
        empty->SetActive(false);  // throws MissingReference
        marks.push_back("never");
    }
    void Ping() { marks.push_back("ping@" + std::to_string(Time::frameCount())); }
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

class TimeTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetEcho(false); }
    Seq& Make(Transform* parent = nullptr) {
        // Later calls reuse the active scene, which owns the object; the returned reference is
        // good only as long as that object lives.
        if (!engine.ActiveScene()) engine.ActivateScene(std::make_unique<Scene>("T"));
        return engine.ActiveScene()->CreateObject("S", parent).AddComponent<Seq>();
    }
    Engine engine;
};

TEST_F(TimeTest, SequenceRunsSynchronouslyToFirstWaitThenResumesAfterScaledTime) {
    Seq& s = Make();
    s.StartSequence(s.WaitScaled(0.5f));
    EXPECT_EQ(s.marks, std::vector<std::string>{"begin"});
    // 0.5 s is 30 frames of 1/60 s, so after 29 the sequence must still be waiting.
    for (int i = 0; i < 29; ++i) engine.Tick(kFrame);
    EXPECT_EQ(s.marks.size(), 1u);
    engine.Tick(kFrame);  // 30 frames of 1/60 after the start frame
    ASSERT_EQ(s.marks.size(), 2u);
    EXPECT_EQ(s.marks[1], "scaled@30");
}

TEST_F(TimeTest, TimeScaleZeroFreezesScaledWaitsFixedStepsAndInvokesButNotRealWaitsOrFrames) {
    Seq& s = Make();
    engine.Tick(kFrame);
    Time::SetTimeScale(0);
    s.StartSequence(s.WaitScaled(0.1f));
    s.StartSequence(s.WaitReal(0.1f));
    s.StartSequence(s.EveryFrame(2));
    s.Invoke(&Seq::Ping, 0.05f);
    int fixedBefore = s.fixed;
    // 20 frames are about 0.33 s of real time, well past each of the waits, so whatever has not
    // run was held by the time scale.
    for (int i = 0; i < 20; ++i) engine.Tick(kFrame);
    EXPECT_EQ(s.fixed, fixedBefore);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.f);
    auto has = [&](const std::string& p) {
        // Matches the start of a mark only, since the frame number after the @ does not matter
        // here.
        return std::any_of(s.marks.begin(), s.marks.end(), [&](auto& m) { return m.rfind(p, 0) == 0; });
    };
    EXPECT_TRUE(has("real@"));
    EXPECT_TRUE(has("frame@"));
    EXPECT_FALSE(has("scaled@"));
    EXPECT_FALSE(has("ping@"));
    Time::SetTimeScale(1);
    // 10 frames are about 0.17 s, enough for both the 0.1 s wait and the 0.05 s call, which were
    // held and not dropped.
    for (int i = 0; i < 10; ++i) engine.Tick(kFrame);
    EXPECT_TRUE(has("scaled@"));
    EXPECT_TRUE(has("ping@"));
}

TEST_F(TimeTest, FixedStepsFollowTheAccumulatorAndFrameCap) {
    Seq& s = Make();
    engine.Tick(0.02f);  // Start + one fixed step
    EXPECT_EQ(s.fixed, 1);
    engine.Tick(0.05f);  // 0.05 -> two steps, 0.01 left
    EXPECT_EQ(s.fixed, 3);
    engine.Tick(5.0f);  // capped at 1/3 s
    // The 0.01 s left over plus the capped 0.333 s gives 0.343 s, which holds 17 steps of 0.02 s.
    // Uncapped, 5 s would give about 250.
    EXPECT_EQ(s.fixed, 3 + 17);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.f / 3, 1e-6);
}

TEST_F(TimeTest, DisablingOwnerKeepsSequenceDeactivatingStopsItForGood) {
    Seq& s = Make();
    s.StartSequence(s.EveryFrame(100));
    engine.Tick(kFrame);
    s.SetEnabled(false);
    engine.Tick(kFrame);
    size_t whileDisabled = s.marks.size();
    EXPECT_EQ(whileDisabled, 2u);
    s.Object().SetActive(false);
    // Activating the object again must not revive the sequence: five more frames add no mark and
    // the scene counts no sequence.
    s.Object().SetActive(true);
    for (int i = 0; i < 5; ++i) engine.Tick(kFrame);
    EXPECT_EQ(s.marks.size(), whileDisabled);
    EXPECT_EQ(engine.ActiveScene()->SequenceCount(), 0);
}

TEST_F(TimeTest, StartingASequenceOnAnInactiveObjectIsRefusedWithALogLine) {
    Seq& s = Make();
    s.Object().SetActive(false);
    s.StartSequence(s.WaitScaled(0.1f));
    // WaitScaled marks "begin" before its first wait, so an empty list shows that the body was not
    // entered at all.
    EXPECT_TRUE(s.marks.empty());
    EXPECT_TRUE(Log::Contains("is inactive"));
}

TEST_F(TimeTest, FaultInSequenceIsLoggedAndEndsOnlyThatSequence) {
    Seq& s = Make();
    int before = Log::NextIndex();
    s.StartSequence(s.Faulty());
    s.StartSequence(s.EveryFrame(3));
    // EveryFrame(3) is done after three frames; the fourth shows that nothing more follows.
    for (int i = 0; i < 4; ++i) engine.Tick(kFrame);
    EXPECT_EQ(std::count(s.marks.begin(), s.marks.end(), "never"), 0);
    EXPECT_EQ(s.marks.size(), 3u);
    auto lines = Log::Since(before);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].text.find("MissingReference"), std::string::npos);
    EXPECT_NE(lines[0].text.find("/S"), std::string::npos);
}

TEST_F(TimeTest, InvokeRunsWhileInactiveRepeatsAndCancels) {
    Seq& s = Make();
    s.InvokeRepeating(&Seq::Ping, 0.1f, 0.1f);
    s.Object().SetActive(false);
    // 31 frames are about 0.517 s, so the calls due at 0.1, 0.2, 0.3, 0.4 and 0.5 s have run and
    // the one at 0.6 s has not. The extra frame keeps rounding from deciding the fifth.
    for (int i = 0; i < 31; ++i) engine.Tick(kFrame);  // ~0.5 s
    EXPECT_EQ(s.marks.size(), 5u);
    s.CancelInvoke();
    for (int i = 0; i < 30; ++i) engine.Tick(kFrame);
    EXPECT_EQ(s.marks.size(), 5u);
    EXPECT_FALSE(s.IsInvoking());
}

TEST_F(TimeTest, DestroyEndsInvokesAndSequences) {
    Seq& s = Make();
    s.Invoke(&Seq::Ping, 0.1f);
    s.StartSequence(s.EveryFrame(100));
    engine.ActiveScene()->Destroy(s.Object());
    engine.Tick(kFrame);
    for (int i = 0; i < 20; ++i) engine.Tick(kFrame);
    // Checked through the scene and not through `s`, whose object has been destroyed by now.
    EXPECT_EQ(engine.ActiveScene()->SequenceCount(), 0);
    EXPECT_FALSE(engine.ActiveScene()->Find("/S"));
}

TEST_F(TimeTest, MissingReferenceInUpdateIsContainedAndTheFrameGoesOn) {
    // PausePanel is left empty, so each Update throws; its label is what the log line can name.
    struct Broken : Component {
        Ref<SceneObject> PausePanel;
        void Update() override { PausePanel->SetActive(true); }
    };
    struct Counter : Component {
        int n = 0;
        void Update() override { ++n; }
    };
    engine.ActivateScene(std::make_unique<Scene>("T"));
    auto& b = engine.ActiveScene()->CreateObject("GM").AddComponent<Broken>();
    b.PausePanel.SetLabel("PausePanel");
    auto& c = engine.ActiveScene()->CreateObject("After").AddComponent<Counter>();
    int before = Log::NextIndex();
    engine.Tick(kFrame);
    engine.Tick(kFrame);
    // Counter sits on an object created after the broken one, and still gets its Update in both
    // frames.
    EXPECT_EQ(c.n, 2);
    auto lines = Log::Since(before);
    ASSERT_EQ(lines.size(), 1u);  // the second frame's repeat is counted, not logged
    EXPECT_NE(lines[0].text.find("PausePanel"), std::string::npos);
    EXPECT_NE(lines[0].text.find("Update"), std::string::npos);
    EXPECT_NE(lines[0].text.find("/GM"), std::string::npos);
}

TEST_F(TimeTest, CheckedArrayNamesFieldAndIndex) {
    Array<int> GameTime{60, 90};
    GameTime.SetLabel("GameTime");
    EXPECT_EQ(GameTime[1], 90);
    // Caught by hand because the message matters here: it must give the label, the index and the
    // size.
    try {
        (void)GameTime[5];
        FAIL();
    } catch (const MissingReference& e) {
        EXPECT_STREQ(e.what(), "GameTime[5] is out of range (2 entries)");
    }
    // A negative index has to throw as well, not wrap round to a huge unsigned one.
    EXPECT_THROW((void)GameTime[-1], MissingReference);
}

}  // namespace
