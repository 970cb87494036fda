#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

namespace ah::test {

class RigidBodyTest : public PhysicsFixture {};

// Falls under gravity, lands on the ground, the transform follows; one collision enter.
TEST_F(RigidBodyTest, FallsLandsAndTheTransformFollows) {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
    SceneObject& ball = S().CreateObject("Ball");
    ball.Xform().SetPosition(Vec3(0, 5, 0));
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& log = ball.AddComponent<EventLog>();
    Body(ball, false, true);
    Steps(25);  // 0.5 s: free fall of about 1.2 m
    EXPECT_NEAR(ball.Xform().Position().y, 5 - 0.5f * 9.81f * 0.25f, 0.15f);
    Steps(100);
    EXPECT_NEAR(ball.Xform().Position().y, 0.5f, 0.05f);
    EXPECT_EQ(log.Count("Hit Ground"), 1);
}

// Setting the transform teleports the body (velocity kept); MovePosition on a kinematic body
// carries it there in one step.
TEST_F(RigidBodyTest, TeleportAndKinematicMove) {
    SceneObject& a = Box("A", Vec3(0), Vec3(1));
    RigidBody& rb = Body(a);
    rb.SetVelocity(Vec3(1, 0, 0));
    Steps(1);
    a.Xform().SetPosition(Vec3(100, 0, 0));
    Steps(1);
    EXPECT_NEAR(a.Xform().Position().x, 100.02f, 1e-3f);
    EXPECT_NEAR(rb.Velocity().x, 1, 1e-4f);

    SceneObject& k = Box("K", Vec3(0, 10, 0), Vec3(1));
    RigidBody& kb = Body(k, true);
    kb.MovePosition(Vec3(3, 10, 0));
    Steps(1);
    EXPECT_NEAR(k.Xform().Position().x, 3, 1e-4f);
    EXPECT_NEAR(kb.Position().x, 3, 1e-4f);
}

// Force modes: one step of each on a 2 kg body at rest.
TEST_F(RigidBodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;
    } cases[] = {{ForceMode::Force, 10 * 0.02f / 2},
                 {ForceMode::Acceleration, 10 * 0.02f},
                 {ForceMode::Impulse, 10.f / 2},
                 {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        SceneObject& o = Box("B", Vec3(0), Vec3(1));
        RigidBody& rb = Body(o);
        rb.mass = 2;
        Steps(1);
        rb.AddForce(Vec3(10, 0, 0), c.mode);
        Steps(1);
        EXPECT_NEAR(rb.Velocity().x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
        S().Destroy(o);
        Steps(1);
    }
}

// Colliders on child objects make one compound body; disabling the body leaves them static.
TEST_F(RigidBodyTest, ChildCollidersCompose) {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
    SceneObject& cart = S().CreateObject("Cart");
    cart.Xform().SetPosition(Vec3(0, 3, 0));
    Box("Left", Vec3(-1, 3, 0), Vec3(0.5f), false, &cart.Xform());
    Box("Right", Vec3(1, 3, 0), Vec3(0.5f), false, &cart.Xform());
    RigidBody& rb = Body(cart, false, true);
    Steps(150);
    // Rests on both boxes: centre 0.25 above ground, level.
    EXPECT_NEAR(cart.Xform().Position().y, 0.25f, 0.05f);
    EXPECT_NEAR(cart.Xform().Up().y, 1, 1e-3f);
    EXPECT_EQ(cart.Xform().Find("Left")->Object().GetComponent<BoxCollider>()->AttachedRigidbody(), &rb);
    rb.SetEnabled(false);
    Steps(1);
    EXPECT_EQ(cart.Xform().Find("Left")->Object().GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
}

// Ray casts: nearest hit, triggers skipped unless asked for, a body can be ignored.
TEST_F(RigidBodyTest, Raycast) {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
    Box("Fog", Vec3(0, 3, 0), Vec3(4, 1, 4), true);
    SceneObject& car = Box("Car", Vec3(0, 1, 0), Vec3(1));
    RigidBody& rb = Body(car, true);
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -2, 0), 100, hit));
    EXPECT_EQ(hit.collider->Object().Name(), "Car");
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, hit, {.hitTriggers = true}));
    EXPECT_EQ(hit.collider->Object().Name(), "Fog");
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, hit, {.ignoreBody = &rb}));
    EXPECT_EQ(hit.collider->Object().Name(), "Ground");
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, 1, 0), 100, hit));
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, 0, 0), 100, hit));
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 5, hit));
}

// A non-convex mesh on a dynamic body is simulated as its hull, with a warning; an empty mesh
// collides with nothing and breaks nothing.
TEST_F(RigidBodyTest, MeshColliderFallbacks) {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
    SceneObject& o = S().CreateObject("Rock");
    o.Xform().SetPosition(Vec3(0, 2, 0));
    auto& m = o.AddComponent<MeshCollider>();
    m.SetMesh({{-1, -1, -1}, {1, -1, -1}, {0, -1, 1}, {0, 1, 0}}, {0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3});
    Body(o, false, true);
    SceneObject& empty = S().CreateObject("Empty");
    empty.AddComponent<MeshCollider>();
    Steps(100);
    EXPECT_TRUE(Log::Contains("simulated as its convex hull"));
    EXPECT_TRUE(Log::Contains("has no usable shape"));
    EXPECT_NEAR(o.Xform().Position().y, 1, 0.05f);
}

}  // namespace ah::test

namespace ah::test {

// A mesh asset as static ground: a triangle-mesh collider that bodies land on.
TEST_F(RigidBodyTest, MeshAssetAsGround) {
    SceneObject& ground = S().CreateObject("Ground");
    ground.Xform().SetPosition(Vec3(0, -0.5f, 0));
    ground.AddComponent<MeshCollider>().SetSourceMesh(Mesh::Make(Mesh::Shape::Box, Vec3(20, 1, 20)));
    SceneObject& ball = S().CreateObject("Ball");
    ball.Xform().SetPosition(Vec3(0, 3, 0));
    ball.AddComponent<SphereCollider>();
    Body(ball, false, true);
    Steps(100);
    EXPECT_NEAR(ball.Xform().Position().y, 0.5f, 0.05f);
}

}  // namespace ah::test
