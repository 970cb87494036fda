// The truck's mass and centre of mass follow the carried car models: every change to what is
// shown, where it sits on the truck or the settings reaches the body by the next physics step,
// and driving the truck around changes nothing.
#include "../platform/physics/PhysicsFixture.h"
#include "level/TruckLoadMass.h"

namespace ah::test {

namespace {

class TruckLoadMassTest : public PhysicsFixture {
  protected:
    struct Truck {
        SceneObject* truck;
        SceneObject* deck;
        SceneObject* cars[2];
        RigidBody* body;
        TruckLoadMass* load;
    };
    // A 10 t truck with two car slots on a deck 2 m up, 3 m ahead of and behind the middle; the
    // second car hidden.
    Truck Make(Vec3 at) {
        Truck t{};
        t.truck = &S().CreateObject("Truck");
        t.truck->Xform().SetPosition(at);
        t.body = &t.truck->AddComponent<RigidBody>();
        t.body->useGravity = false;
        t.body->mass = 10000;
        t.truck->AddComponent<BoxCollider>().SetSize(Vec3(2, 1, 8));
        t.deck = &S().CreateObject("Deck", &t.truck->Xform());
        t.deck->Xform().SetLocalPosition(Vec3(0, 2, 0));
        for (int i = 0; i < 2; ++i) {
            t.cars[i] = &S().CreateObject("Car", &t.deck->Xform());
            t.cars[i]->Xform().SetLocalPosition(Vec3(0, 0, i == 0 ? 3.f : -3.f));
        }
        t.cars[1]->SetActive(false);
        t.load = &t.truck->AddComponent<TruckLoadMass>();
        t.load->emptyMass = 10000;
        t.load->emptyCenterOfMass = Vec3(0, 1, 0);
        t.load->carMass = 1000;
        t.load->carCenterHeight = 0.5f;
        t.load->Cars = Array<Ref<SceneObject>>{Ref<SceneObject>(t.cars[0]), Ref<SceneObject>(t.cars[1])};
        return t;
    }
};

TEST_F(TruckLoadMassTest, EveryChangeToTheLoadReachesTheBody) {
    // The first car alone: 11 t, its centre 2.5 m up and 3 m ahead.
    const Vec3 oneCar = (Vec3(0, 1, 0) * 10000.f + Vec3(0, 2.5f, 3) * 1000.f) / 11000.f;
    struct Case {
        const char* what;
        void (*change)(Truck&);
        float mass;
        Vec3 com;
    } cases[] = {
        {"nothing", [](Truck&) {}, 11000, oneCar},
        {"the truck drives on and turns",
         [](Truck& t) { t.truck->Xform().SetPositionAndRotation(Vec3(40, 3, -20), math::Euler(5, 120, 0)); },
         11000, oneCar},
        {"the second car is shown", [](Truck& t) { t.cars[1]->SetActive(true); }, 12000,
         (Vec3(0, 1, 0) * 10000.f + Vec3(0, 2.5f, 3) * 1000.f + Vec3(0, 2.5f, -3) * 1000.f) / 12000.f},
        {"the first car is hidden", [](Truck& t) { t.cars[0]->SetActive(false); }, 10000, Vec3(0, 1, 0)},
        {"the first car moves up the deck",
         [](Truck& t) { t.cars[0]->Xform().SetLocalPosition(Vec3(0, 0, 6)); }, 11000,
         (Vec3(0, 1, 0) * 10000.f + Vec3(0, 2.5f, 6) * 1000.f) / 11000.f},
        {"the deck is lowered", [](Truck& t) { t.deck->Xform().SetLocalPosition(Vec3(0, 1, 0)); }, 11000,
         (Vec3(0, 1, 0) * 10000.f + Vec3(0, 1.5f, 3) * 1000.f) / 11000.f},
        {"cars weigh twice as much", [](Truck& t) { t.load->carMass = 2000; }, 12000,
         (Vec3(0, 1, 0) * 10000.f + Vec3(0, 2.5f, 3) * 2000.f) / 12000.f},
        {"the body's mass is set back by someone else", [](Truck& t) { t.body->mass = 10000; }, 11000,
         oneCar},
    };
    // A truck of its own for each case, far apart.
    std::vector<Truck> trucks;
    float x = 0;
    for (size_t i = 0; i < std::size(cases); ++i, x += 100) trucks.push_back(Make(Vec3(x, 0, 0)));
    Steps(2);
    for (size_t i = 0; i < std::size(cases); ++i) cases[i].change(trucks[i]);
    Steps(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_FLOAT_EQ(trucks[i].body->mass, cases[i].mass);
        EXPECT_LT(glm::length(trucks[i].body->centerOfMass - cases[i].com), 0.005f);
        EXPECT_EQ(trucks[i].load->CarriedCount(),
                  trucks[i].cars[0]->ActiveInHierarchy() + trucks[i].cars[1]->ActiveInHierarchy());
    }
}

}  // namespace
}  // namespace ah::test
