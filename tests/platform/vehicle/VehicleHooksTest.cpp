#include "VehicleFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/vehicle/VehicleSounds.h"

namespace ah::test {

namespace {

// Records the hook calls of one vehicle; the sound switch answers `sound`.
struct Recorder : VehicleExtension {
    std::vector<std::string> calls;
    bool sound = true;
    std::vector<bool> slowVerdicts;
    void OnVehicleEnabled(VehicleController&) override { calls.push_back("enabled"); }
    void BrakeStep(VehicleController&) override { calls.push_back("brake"); }
    bool SoundAllowed(VehicleController&, VehicleSound s) override {
        calls.push_back(std::string("sound ") + VehicleSounds::Name(s));
        return sound;
    }
    void AfterFlipCheck(VehicleController&, bool slow) override {
        calls.push_back("flip");
        slowVerdicts.push_back(slow);
    }
    void ResetCarNow(VehicleController&) override { calls.push_back("reset"); }
};

// A game-side hook as a component: the reset point kept on the vehicle.
struct ResetPoint : Component, VehicleExtension {
    Vec3 point{0};
    void OnEnable() override { GetComponent<VehicleController>()->AddExtension(*this); }
    void ResetCarNow(VehicleController& v) override { v.Xform().SetPosition(point); }
    static void Reflect(TypeBuilder<ResetPoint>&) {}
};

}  // namespace

class VehicleHooks : public VehicleFixture {};

// Per frame: the brake step first, then the sound steps (each asked), then the flip check's hook.
TEST_F(VehicleHooks, FrameOrder) {
    Ground();
    auto rec = std::make_shared<Recorder>();
    VehicleController::AddGlobalExtension(rec);
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    car.externalController = true;
    EXPECT_EQ(rec->calls.front(), "enabled");
    Steps(2);
    rec->calls.clear();
    Steps(1);
    ASSERT_GE(rec->calls.size(), 3u);
    EXPECT_EQ(rec->calls.front(), "brake");
    EXPECT_EQ(rec->calls.back(), "flip");
    for (const char* s : {"Engine", "Wind", "Brake", "Boost", "Turbo"})
        EXPECT_EQ(std::count(rec->calls.begin(), rec->calls.end(), std::string("sound ") + s), 1) << s;
    car.ResetCarNow();
    EXPECT_EQ(rec->calls.back(), "reset");
    car.SetEnabled(false);
    car.SetEnabled(true);
    EXPECT_EQ(rec->calls.back(), "enabled");
}

// The flip check's verdict: slow, not kinematic and tagged "Player".
TEST_F(VehicleHooks, SlowPlayerVerdict) {
    Ground();
    auto rec = std::make_shared<Recorder>();
    VehicleController::AddGlobalExtension(rec);
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    car.externalController = true;
    auto verdict = [&] {
        rec->slowVerdicts.clear();
        Steps(1);
        return rec->slowVerdicts.back();
    };
    EXPECT_TRUE(verdict());
    car.Object().SetTag("Untagged");
    EXPECT_FALSE(verdict());
    car.Object().SetTag("Player");
    car.Body()->isKinematic = true;
    EXPECT_FALSE(verdict());
    car.Body()->isKinematic = false;
    car.throttleInput = 1;
    Drive(3);
    EXPECT_GT(car.speed, 5);
    EXPECT_FALSE(verdict());
}

// With the sound switch off a vehicle drives, shifts, brakes and crashes without starting a sound;
// with it on, each of those sounds starts.
TEST_F(VehicleHooks, SoundSwitch) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "sound on" : "sound off");
        VehicleController::ClearGlobalExtensions();
        auto rec = std::make_shared<Recorder>();
        rec->sound = on;
        VehicleController::AddGlobalExtension(rec);
        SceneObject& ground = Ground();
        SceneObject& wall = Box("Wall", Vec3(0, 1, 80), Vec3(20, 2, 1));
        VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
        car.engineClip = std::make_shared<AudioClip>();
        car.externalController = true;
        car.throttleInput = 1;
        Drive(12);  // shifts and hits the wall
        car.throttleInput = 0;
        car.brakeInput = 1;
        Drive(1);
        VehicleSounds& s = *car.Sounds();
        for (VehicleSound snd : {VehicleSound::Engine, VehicleSound::EngineStart, VehicleSound::GearShift,
                                 VehicleSound::Crash, VehicleSound::Wind})
            EXPECT_EQ(s.StartCount(snd) > 0, on) << VehicleSounds::Name(snd);
        EXPECT_EQ(s.Source(VehicleSound::Engine)->plays > 0, on);
        EXPECT_EQ(s.Group()->Name(), "All Audio Sources");
        EXPECT_EQ(s.Group()->Xform().Parent(), &car.Xform());
        S().Destroy(car.Object());
        S().Destroy(ground);
        S().Destroy(wall);
        Steps(1);
    }
}

// The group child switched off silences the vehicle; loops resume once it is back on.
TEST_F(VehicleHooks, SoundGroupSwitchedOff) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    car.externalController = true;
    Steps(2);
    VehicleSounds& s = *car.Sounds();
    EXPECT_TRUE(s.IsPlaying(VehicleSound::Engine));
    s.Group()->SetActive(false);
    int starts = s.StartCount(VehicleSound::Engine);
    Steps(5);
    EXPECT_FALSE(s.IsPlaying(VehicleSound::Engine));
    EXPECT_EQ(s.StartCount(VehicleSound::Engine), starts);
    s.Group()->SetActive(true);
    Steps(1);
    EXPECT_TRUE(s.IsPlaying(VehicleSound::Engine));
}

// A hook on a component: the reset puts the vehicle back; once the component is gone the reset
// does nothing (no dangling call).
TEST_F(VehicleHooks, ComponentHookAndItsLifetime) {
    Registry::Get().Add<ResetPoint>("TestResetPoint");
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    car.externalController = true;
    auto& rp = car.Object().AddComponent<ResetPoint>();
    rp.point = Vec3(5, 1, 5);
    Steps(5);
    car.ResetCarNow();
    EXPECT_EQ(car.Xform().Position(), Vec3(5, 1, 5));
    Steps(1);
    S().DestroyComponent(rp);
    Steps(1);
    car.Xform().SetPosition(Vec3(0, 1, 0));
    car.ResetCarNow();
    EXPECT_EQ(car.Xform().Position(), Vec3(0, 1, 0));
}

// A global hook that swaps the global hooks in the middle of a frame: the hooks of that walk
// still run and stay alive to its end (no call into a freed hook), the new one takes over from
// the next frame, and the cleared ones are freed once the walk is over.
TEST_F(VehicleHooks, GlobalHooksSwappedDuringAWalk) {
    std::vector<std::string> log;
    struct Counter : VehicleExtension {
        std::vector<std::string>* log;
        std::string name;
        Counter(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
        ~Counter() override { log->push_back(name + " freed"); }
        void BrakeStep(VehicleController&) override { log->push_back(name + " brake"); }
    };
    struct Swapper : VehicleExtension {
        std::vector<std::string>* log;
        explicit Swapper(std::vector<std::string>* l) : log(l) {}
        ~Swapper() override { log->push_back("swapper freed"); }
        void BrakeStep(VehicleController&) override {
            VehicleController::ClearGlobalExtensions();
            VehicleController::AddGlobalExtension(std::make_shared<Counter>(log, "new"));
            log->push_back("swapped");
        }
    };
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    car.externalController = true;
    Steps(1);
    VehicleController::AddGlobalExtension(std::make_shared<Swapper>(&log));
    VehicleController::AddGlobalExtension(std::make_shared<Counter>(&log, "old"));
    Steps(1);
    // The old hooks run to the end of their walk and are freed only then; the new one is not
    // part of the walk it was added in.
    const std::vector<std::string> first{"swapped", "old brake", "swapper freed", "old freed"};
    EXPECT_EQ(log, first);
    log.clear();
    Steps(2);
    VehicleController::ClearGlobalExtensions();  // outside a walk: freed at once, while `log` lives
    const std::vector<std::string> later{"new brake", "new brake", "new freed"};
    EXPECT_EQ(log, later);
}

// The brake step is where a full-brake assist acts: pushing against the motion from there
// shortens the stop.
TEST_F(VehicleHooks, BrakeStepCanAssist) {
    struct Assist : VehicleExtension {
        void BrakeStep(VehicleController& v) override {
            if (v.direction >= 1 && v.BrakeInputForDirection() == 1)
                v.Body()->AddForce(v.Body()->Velocity() * -5000.f);
        }
    };
    Ground();
    auto stopTime = [&](bool assist) {
        VehicleController::ClearGlobalExtensions();
        if (assist) VehicleController::AddGlobalExtension(std::make_shared<Assist>());
        VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
        car.externalController = true;
        Drive(0.5f);
        car.Body()->SetVelocity(car.Xform().Forward() * (60 / 3.6f));
        car.brakeInput = 1;
        float t = TimeUntil(5, [&] { return car.ForwardSpeed() < 0.3f; });
        S().Destroy(car.Object());
        Steps(1);
        return t;
    };
    float plain = stopTime(false), assisted = stopTime(true);
    EXPECT_GT(plain, 0);
    EXPECT_GT(assisted, 0);
    EXPECT_LT(assisted, plain * 0.8f);
}

}  // namespace ah::test
