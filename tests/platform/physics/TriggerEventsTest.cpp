#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"

namespace ah::test {

namespace {

// A unit cube as a mesh (for the convex switch).
void CubeMesh(MeshCollider& m) {
    std::vector<Vec3> v;
    for (int i = 0; i < 8; ++i)
        v.push_back(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    m.SetMesh(v, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                  2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
}

// Overrides OnTriggerEnter in a private section.
class HiddenEnterCounter : public Component {
  public:
    int enters = 0;
    static void Reflect(TypeBuilder<HiddenEnterCounter>&) {}

  private:
    void OnTriggerEnter(Collider&) override { ++enters; }
};
// Inherits every call it hears.
class InheritingLog : public EventLog {
  public:
    static void Reflect(TypeBuilder<InheritingLog>&) {}
};
// Never registered.
class UnregisteredEnterCounter : public Component {
  public:
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

}  // namespace

class TriggerEvents : public PhysicsFixture {};

// The calls go only to components whose type has the hook, so a hook must be found however the
// type got it: non-public, inherited, or from a type the registry never saw.
TEST_F(TriggerEvents, CallsReachHiddenInheritedAndUnregisteredHooks) {
    Registry::Get().Add<HiddenEnterCounter>("TestHiddenEnterCounter");
    Registry::Get().Add<InheritingLog>("TestInheritingLog", 0, "TestEventLog");
    SceneObject& zone = Box("Zone", Vec3(0), Vec3(2), true);
    auto& hidden = zone.AddComponent<HiddenEnterCounter>();
    auto& unknown = zone.AddComponent<UnregisteredEnterCounter>();
    SceneObject& car = Box("Car", Vec3(-3, 0, 0), Vec3(1));
    auto& inheriting = car.AddComponent<InheritingLog>();
    Body(car).SetVelocity(Vec3(10, 0, 0));
    SceneObject& wall = Box("Wall", Vec3(3, 0, 0), Vec3(1, 4, 4));
    (void)wall;
    Steps(40);
    EXPECT_EQ(hidden.enters, 1);
    EXPECT_EQ(unknown.enters, 1);
    EXPECT_EQ(inheriting.Count("Enter Zone"), 1);
    EXPECT_EQ(inheriting.Count("Exit Zone"), 1);
    EXPECT_GE(inheriting.Count("Stay Zone"), 10);
    EXPECT_EQ(inheriting.Count("Hit Wall"), 1);
}

// A body passing through a volume: Enter once, Stay every step it is inside (also the first),
// Exit once; both sides hear it. Moved by velocity (dynamic) and by MovePosition (kinematic).
TEST_F(TriggerEvents, EnterStayExitAcrossAVolume) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        SceneObject& zone = Box("Zone", Vec3(0), Vec3(2), true);
        auto& zoneLog = zone.AddComponent<EventLog>();
        SceneObject& car = Box("Car", Vec3(-3, 0, 0), Vec3(1));
        auto& carLog = car.AddComponent<EventLog>();
        RigidBody& rb = Body(car, kinematic);
        if (!kinematic) rb.SetVelocity(Vec3(10, 0, 0));  // 0.2 m per step
        for (int i = 0; i < 40; ++i) {
            if (kinematic) rb.MovePosition(Vec3(-3 + 0.2f * (i + 1), 0, 0));
            Steps(1);
        }
        // Inside while |x| < 1.5: x from -1.4 to 1.4 in 0.2 steps, 15 positions (one step lag at most).
        EXPECT_EQ(zoneLog.Count("Enter Car"), 1);
        EXPECT_EQ(zoneLog.Count("Exit Car"), 1);
        EXPECT_NEAR(zoneLog.Count("Stay Car"), 15, 1);
        EXPECT_EQ(zoneLog.events.front(), "Enter Car");
        EXPECT_EQ(zoneLog.events[1], "Stay Car");
        EXPECT_EQ(zoneLog.events.back(), "Exit Car");
        EXPECT_EQ(carLog.events.size(), zoneLog.events.size());
        EXPECT_EQ(carLog.Count("Enter Zone"), 1);
        S().Destroy(zone);
        S().Destroy(car);
        Steps(1);
    }
}

// Two colliders of one body are separate pairs: one leaving does not end the other's stay; the
// body's object hears both.
TEST_F(TriggerEvents, TwoCollidersOfOneBody) {
    SceneObject& zone = Box("Zone", Vec3(0), Vec3(2), true);
    auto& zoneLog = zone.AddComponent<EventLog>();
    SceneObject& car = S().CreateObject("Car");
    auto& carLog = car.AddComponent<EventLog>();
    RigidBody& rb = Body(car, true);
    Box("Front", Vec3(0.5f, 0, 0), Vec3(0.4f), false, &car.Xform());
    Box("Rear", Vec3(-0.5f, 0, 0), Vec3(0.4f), false, &car.Xform());
    Steps(2);
    EXPECT_EQ(zoneLog.Count("Enter Front"), 1);
    EXPECT_EQ(zoneLog.Count("Enter Rear"), 1);
    EXPECT_EQ(carLog.Count("Enter Zone"), 2);
    // Move so that only Front stays inside (zone spans -1..1; Rear at x = -1.1 - 0.2 is out).
    rb.MovePosition(Vec3(-0.8f, 0, 0));
    zoneLog.events.clear();
    carLog.events.clear();
    Steps(3);
    EXPECT_EQ(zoneLog.Count("Exit Rear"), 1);
    EXPECT_EQ(zoneLog.Count("Exit Front"), 0);
    EXPECT_EQ(zoneLog.Count("Enter Front"), 0);
    EXPECT_GE(zoneLog.Count("Stay Front"), 3);
}

// Stay calls go to the components there at each step: one added to the volume, or to the
// object of the body whose part stays inside, hears the very next Stay (and no Enter).
TEST_F(TriggerEvents, StayReachesComponentsAddedWhileInside) {
    SceneObject& zone = Box("Zone", Vec3(0), Vec3(4), true);
    auto& zoneLog = zone.AddComponent<EventLog>();
    SceneObject& car = S().CreateObject("Car");
    Body(car, true);
    Box("Bumper", Vec3(0), Vec3(1), false, &car.Xform());
    Steps(3);
    EXPECT_EQ(zoneLog.Count("Stay Bumper"), 3);
    auto& lateZoneLog = zone.AddComponent<EventLog>();
    auto& lateCarLog = car.AddComponent<EventLog>();
    Steps(2);
    EXPECT_EQ(zoneLog.Count("Stay Bumper"), 5);
    EXPECT_EQ(lateZoneLog.events, (std::vector<std::string>{"Stay Bumper", "Stay Bumper"}));
    EXPECT_EQ(lateCarLog.events, (std::vector<std::string>{"Stay Zone", "Stay Zone"}));
}

// Leaving by deactivation or destruction sends no Exit; activation inside sends Enter.
TEST_F(TriggerEvents, DeactivationInsideSendsNoExitActivationSendsEnter) {
    SceneObject& zone = Box("Zone", Vec3(0), Vec3(4), true);
    auto& zoneLog = zone.AddComponent<EventLog>();
    SceneObject& car = Box("Car", Vec3(0), Vec3(1));
    Body(car, true);
    Steps(2);
    ASSERT_EQ(zoneLog.Count("Enter Car"), 1);
    car.SetActive(false);
    Steps(3);
    EXPECT_EQ(zoneLog.Count("Exit Car"), 0);
    int stays = zoneLog.Count("Stay Car");
    Steps(2);
    EXPECT_EQ(zoneLog.Count("Stay Car"), stays);
    car.SetActive(true);
    Steps(1);
    EXPECT_EQ(zoneLog.Count("Enter Car"), 2);
    S().Destroy(car);
    Steps(3);
    EXPECT_EQ(zoneLog.Count("Exit Car"), 0);
}

// The volume itself being deactivated inside a callback: no Exit, no further calls.
TEST_F(TriggerEvents, VolumeDeactivatedFromItsOwnEnter) {
    struct Closer : EventLog {
        void OnTriggerEnter(Collider& c) override {
            EventLog::OnTriggerEnter(c);
            Object().SetActive(false);
        }
    };
    SceneObject& zone = Box("Zone", Vec3(0), Vec3(4), true);
    auto& log = static_cast<Closer&>(zone.AddComponent(std::make_unique<Closer>(), nullptr));
    SceneObject& car = Box("Car", Vec3(0), Vec3(1));
    auto& carLog = car.AddComponent<EventLog>();
    Body(car, true);
    Steps(4);
    EXPECT_EQ(log.events, std::vector<std::string>{"Enter Car"});
    EXPECT_EQ(carLog.Count("Exit Zone"), 0);
}

// A callback that switches another volume off and then casts a ray (the ray syncs the world):
// the events still owed to the removed volume's pair in this step are dropped, never sent to
// freed state (the sanitizer build checks the memory side).
TEST_F(TriggerEvents, VolumeRemovedAndWorldSyncedInsideACallback) {
    struct Remover : EventLog {
        Ref<SceneObject> other;
        void OnTriggerEnter(Collider& c) override {
            EventLog::OnTriggerEnter(c);
            if (!other) return;
            other->SetActive(false);
            RaycastHit hit;
            Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20, hit);
        }
    };
    SceneObject& first = Box("First", Vec3(0), Vec3(4), true);
    auto& remover = static_cast<Remover&>(first.AddComponent(std::make_unique<Remover>(), nullptr));
    SceneObject& second = Box("Second", Vec3(0), Vec3(4), true);
    auto& secondLog = second.AddComponent<EventLog>();
    remover.other = Ref<SceneObject>(second);
    SceneObject& car = Box("Car", Vec3(0), Vec3(1));
    auto& carLog = car.AddComponent<EventLog>();
    Body(car, true);
    Steps(3);
    EXPECT_EQ(remover.Count("Enter Car"), 1);
    EXPECT_EQ(secondLog.Count("Exit Car"), 0);
    EXPECT_EQ(carLog.Count("Exit Second"), 0);
    EXPECT_GE(carLog.Count("Stay First"), 2);
}

// Switching isTrigger off stops the events without an Exit; a body switched to kinematic and a
// mesh switched to convex keep their pair (no Exit, no second Enter).
TEST_F(TriggerEvents, SwitchesWhileInside) {
    SceneObject& zone = Box("Zone", Vec3(0), Vec3(4), true);
    auto& zoneLog = zone.AddComponent<EventLog>();
    SceneObject& car = S().CreateObject("Car");
    auto& mesh = car.AddComponent<MeshCollider>();
    CubeMesh(mesh);
    RigidBody& rb = Body(car, true);
    Steps(2);
    ASSERT_EQ(zoneLog.Count("Enter Car"), 1);
    mesh.SetConvex(true);
    Steps(2);
    rb.isKinematic = false;  // dynamic, no gravity: stays put
    Steps(2);
    rb.isKinematic = true;
    Steps(2);
    EXPECT_EQ(zoneLog.Count("Enter Car"), 1);
    EXPECT_EQ(zoneLog.Count("Exit Car"), 0);
    EXPECT_EQ(zoneLog.Count("Stay Car"), 8);

    zone.GetComponent<BoxCollider>()->SetTrigger(false);
    zoneLog.events.clear();
    Steps(3);
    EXPECT_TRUE(zoneLog.events.empty()) << zoneLog.events.front();
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    Steps(1);
    EXPECT_EQ(zoneLog.Count("Enter Car"), 1);
}

// Which pairs raise events: a trigger and a body are needed; disabled components still hear,
// inactive objects never.
TEST_F(TriggerEvents, PairRules) {
    SceneObject& zone = Box("Zone", Vec3(0), Vec3(4), true);
    auto& zoneLog = zone.AddComponent<EventLog>();
    Box("Wall", Vec3(0.5f, 0, 0), Vec3(1));          // static solid
    Box("Zone2", Vec3(-0.5f, 0, 0), Vec3(1), true);  // static trigger
    SceneObject& crate = Box("Crate", Vec3(0, 0, 0.5f), Vec3(0.5f));
    Body(crate);
    auto& disabledLog = crate.AddComponent<EventLog>();
    disabledLog.SetEnabled(false);
    Steps(2);
    EXPECT_EQ(zoneLog.Count("Enter Wall"), 0);
    EXPECT_EQ(zoneLog.Count("Enter Zone2"), 0);
    EXPECT_EQ(zoneLog.Count("Enter Crate"), 1);
    EXPECT_EQ(disabledLog.Count("Enter Zone"), 1);
    EXPECT_EQ(disabledLog.Count("Enter Zone2"), 1);
    // Two solids of the crate and the wall collide but raise no trigger events.
    EXPECT_EQ(disabledLog.Count("Enter Wall"), 0);
}

// A body and its own trigger never meet; a trigger on a body meets static solids.
TEST_F(TriggerEvents, BodyTriggerMeetsScenery) {
    SceneObject& car = Box("Car", Vec3(0, 5, 0), Vec3(1));
    auto& carLog = car.AddComponent<EventLog>();
    Body(car, true);
    Box("Sensor", Vec3(0, 5, 0), Vec3(3), true, &car.Xform());
    Box("Wall", Vec3(0, 5, 1.5f), Vec3(1));
    Steps(2);
    EXPECT_EQ(carLog.Count("Enter Car"), 0);
    EXPECT_EQ(carLog.Count("Enter Sensor"), 0);
    EXPECT_EQ(carLog.Count("Enter Wall"), 1);  // heard by the body's object
}

// A touch is one Hit on each side when it begins, none while it lasts, and a touch that begins
// while another goes on is heard all the same.
TEST_F(TriggerEvents, HitsComeOncePerTouchWhileOtherTouchesLast) {
    SceneObject& wall = Box("Wall", Vec3(3, 0, 0), Vec3(1, 4, 4));
    auto& wallLog = wall.AddComponent<EventLog>();
    SceneObject& car = Box("Car", Vec3(0, 0, 0), Vec3(1));
    auto& carLog = car.AddComponent<EventLog>();
    RigidBody& carBody = Body(car);
    carBody.SetVelocity(Vec3(5, 0, 0));
    for (int i = 0; i < 40; ++i) {
        carBody.AddForce(Vec3(20, 0, 0));  // kept pressed against the wall
        Steps(1);
    }
    EXPECT_EQ(carLog.Count("Hit Wall"), 1);
    EXPECT_EQ(wallLog.Count("Hit Car"), 1);
    SceneObject& van = Box("Van", Vec3(-3, 0, 0), Vec3(1));
    auto& vanLog = van.AddComponent<EventLog>();
    Body(van).SetVelocity(Vec3(8, 0, 0));
    for (int i = 0; i < 40; ++i) {
        carBody.AddForce(Vec3(20, 0, 0));
        Steps(1);
    }
    EXPECT_EQ(vanLog.Count("Hit Car"), 1);
    EXPECT_EQ(carLog.Count("Hit Van"), 1);
    EXPECT_EQ(carLog.Count("Hit Wall"), 1);  // still the first touch
    EXPECT_EQ(wallLog.Count("Hit Car"), 1);
}

}  // namespace ah::test
