// Sphere casts and sphere overlap tests: where a swept sphere stops, what it passes through, and
// whether a point of space is free.
#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"

namespace ah::test {

class SphereQueriesTest : public PhysicsFixture {
  protected:
    // Ground, a wall 10 m east (x 9.5..10.5), a fog trigger at x 5 and a kinematic cart at x -5.
    void SetUp() override {
        PhysicsFixture::SetUp();
        Box("Ground", Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
        Box("Wall", Vec3(10, 2, 0), Vec3(1, 4, 10));
        Box("Fog", Vec3(5, 2, 0), Vec3(1, 4, 10), true);
        cart = &Body(Box("Cart", Vec3(-5, 1.5f, 0), Vec3(2)), true);
        Steps(1);
    }
    RigidBody* cart = nullptr;
};

// The sphere stops where its surface meets the first thing in the way, triggers and ignored
// bodies let it through, and nothing in reach means no hit.
TEST_F(SphereQueriesTest, SphereCastStopsAtTheFirstSolidThing) {
    const RigidBody* carried[] = {cart};
    struct Case {
        const char* name;
        Vec3 origin, dir;
        float radius, reach;
        RayFilter filter;
        const char* hits;  // nullptr: nothing
        float distance;
    };
    const Case cases[] = {
        {"wall east", Vec3(0, 2, 0), Vec3(1, 0, 0), 0.5f, 20, {}, "Wall", 9.0f},
        {"bigger sphere stops sooner", Vec3(0, 2, 0), Vec3(2, 0, 0), 1.5f, 20, {}, "Wall", 8.0f},
        {"trigger when asked", Vec3(0, 2, 0), Vec3(1, 0, 0), 0.5f, 20, {.hitTriggers = true}, "Fog", 4.0f},
        {"out of reach", Vec3(0, 2, 0), Vec3(1, 0, 0), 0.5f, 8, {}, nullptr, 0},
        {"ground below", Vec3(0, 3, 0), Vec3(0, -1, 0), 0.5f, 10, {}, "Ground", 2.5f},
        {"cart west", Vec3(0, 1.5f, 0), Vec3(-1, 0, 0), 0.5f, 20, {}, "Cart", 3.5f},
        {"cart ignored", Vec3(0, 1.5f, 0), Vec3(-1, 0, 0), 0.5f, 20, {.ignoreBody = cart}, nullptr, 0},
        {"cart in the list",
         Vec3(0, 1.5f, 0),
         Vec3(-1, 0, 0),
         0.5f,
         20,
         {.ignoreBodies = carried},
         nullptr,
         0},
        {"no direction", Vec3(0, 2, 0), Vec3(0), 0.5f, 20, {}, nullptr, 0},
        {"no radius", Vec3(0, 2, 0), Vec3(1, 0, 0), 0, 20, {}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool got = Physics::SphereCast(S(), c.origin, c.radius, c.dir, c.reach, hit, c.filter);
        ASSERT_EQ(got, c.hits != nullptr);
        if (!got) continue;
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->Object().Name(), c.hits);
        EXPECT_NEAR(hit.distance, c.distance, 0.05f);
        EXPECT_EQ(hit.rigidbody, std::string(c.hits) == "Cart" ? cart : nullptr);
    }
}

// A sphere overlaps what it reaches into, not what merely lies near; the filter applies.
TEST_F(SphereQueriesTest, CheckSphereFindsWhatASphereOverlaps) {
    struct Case {
        const char* name;
        Vec3 centre;
        float radius;
        RayFilter filter;
        const char* overlaps;  // nullptr: free space
    };
    const Case cases[] = {
        {"free air", Vec3(0, 2, 0), 0.5f, {}, nullptr},
        {"deep in the wall", Vec3(10, 2, 0), 0.1f, {}, "Wall"},
        {"touching the wall face", Vec3(9.2f, 2, 0), 0.5f, {}, "Wall"},
        {"just short of the wall", Vec3(8.9f, 2, 0), 0.5f, {}, nullptr},
        {"in the fog", Vec3(5, 2, 0), 0.2f, {}, nullptr},
        {"in the fog, triggers asked", Vec3(5, 2, 0), 0.2f, {.hitTriggers = true}, "Fog"},
        {"in the cart", Vec3(-5, 1.5f, 0), 0.2f, {}, "Cart"},
        {"in the cart, ignored", Vec3(-5, 1.5f, 0), 0.2f, {.ignoreBody = cart}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider* first = nullptr;
        bool got = Physics::CheckSphere(S(), c.centre, c.radius, c.filter, &first);
        ASSERT_EQ(got, c.overlaps != nullptr);
        if (got) {
            EXPECT_EQ(first ? first->Object().Name() : "", c.overlaps);
        }
    }
}

}  // namespace ah::test
