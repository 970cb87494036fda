// A collider's settings changed while it is simulated reach the physics world by the next step,
// whether game code calls a setter or a write by name (scene loading, the harness) sets the
// field; the world looks only at the colliders that changed, so a missed change would leave the
// old shape in place.
#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

namespace ah::test {

namespace {

// Top of whatever a ray straight down through (3, y, 2) meets first; -100 when it meets nothing.
float TopAt(float x = 3, float z = 2) {
    RaycastHit hit;
    return Physics::Raycast(Vec3(x, 50, z), Vec3(0, -1, 0), 100, hit) ? hit.point.y : -100;
}

void Write(Component& c, const char* field, const Json& value) {
    RefContext ctx;
    ctx.scene = &c.GetScene();
    SetFieldValue(c, field, value, ctx);
}

}  // namespace

class ColliderSettingsTest : public PhysicsFixture {};

TEST_F(ColliderSettingsTest, ChangesReachTheWorldByTheNextStep) {
    struct Case {
        const char* name;
        void (*change)(SceneObject& slab);
        float top;  // the top afterwards (the 40 x 1 x 40 slab at the origin starts at 0.5)
    } cases[] = {
        {"size set",
         [](SceneObject& s) {
             s.GetComponent<BoxCollider>()->SetSize({40, 3, 40});
         },
         1.5f},
        {"centre set",
         [](SceneObject& s) {
             s.GetComponent<BoxCollider>()->SetCenter({0, 2, 0});
         },
         2.5f},
        {"size written by name",
         [](SceneObject& s) {
             Write(*s.GetComponent<BoxCollider>(), "size", {40, 5, 40});
         },
         2.5f},
        {"centre written by name",
         [](SceneObject& s) {
             Write(*s.GetComponent<BoxCollider>(), "center", {0, -3, 0});
         },
         -2.5f},
        {"made a trigger", [](SceneObject& s) { s.GetComponent<BoxCollider>()->SetTrigger(true); }, -100},
        {"made a trigger by name",
         [](SceneObject& s) { Write(*s.GetComponent<BoxCollider>(), "isTrigger", true); }, -100},
        {"narrowed away from the ray",
         [](SceneObject& s) {
             s.GetComponent<BoxCollider>()->SetSize({1, 1, 1});
         },
         -100},
        {"changed while disabled, then enabled",
         [](SceneObject& s) {
             auto* box = s.GetComponent<BoxCollider>();
             box->SetEnabled(false);
             box->SetSize({40, 7, 40});
             box->SetEnabled(true);
         },
         3.5f},
        {"set back before the step",
         [](SceneObject& s) {
             auto* box = s.GetComponent<BoxCollider>();
             box->SetSize({40, 9, 40});
             box->SetSize({40, 1, 40});
         },
         0.5f},
        {"moved and resized in one frame",
         [](SceneObject& s) {
             s.Xform().SetPosition({0, 1, 0});
             s.GetComponent<BoxCollider>()->SetSize({40, 2, 40});
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.ActivateScene(std::make_unique<Scene>(c.name));
        SceneObject& slab = Box("Slab", Vec3(0), Vec3(40, 1, 40));
        Steps(3);
        ASSERT_NEAR(TopAt(), 0.5f, 1e-3f);
        c.change(slab);
        Steps(1);
        EXPECT_NEAR(TopAt(), c.top, 1e-3f);
    }
}

// The other shapes, and a collider riding on a body (part of the body's compound shape).
TEST_F(ColliderSettingsTest, OtherShapesAndBodiesFollowTheirSettings) {
    SceneObject& ball = S().CreateObject("Ball");
    ball.Xform().SetPosition({-10, 0, 0});
    auto& sphere = ball.AddComponent<SphereCollider>();
    SceneObject& pill = S().CreateObject("Pill");
    pill.Xform().SetPosition({10, 0, 0});
    auto& capsule = pill.AddComponent<CapsuleCollider>();  // upright, 2 high: top at 1
    SceneObject& rock = S().CreateObject("Rock");
    rock.Xform().SetPosition({0, 0, 10});
    auto& mesh = rock.AddComponent<MeshCollider>();
    mesh.SetSourceMesh(Mesh::Make(Mesh::Shape::Box, Vec3(4, 2, 4)));
    SceneObject& cart = Box("Cart", Vec3(0, 0, -10), Vec3(4, 1, 4));
    Body(cart, true);
    Steps(3);
    EXPECT_NEAR(TopAt(-10, 0), 0.5f, 1e-3f);
    EXPECT_NEAR(TopAt(10, 0), 1, 1e-3f);
    EXPECT_NEAR(TopAt(0, 10), 1, 1e-3f);
    EXPECT_NEAR(TopAt(0, -10), 0.5f, 1e-3f);

    sphere.SetRadius(2);
    capsule.SetHeight(6);
    mesh.SetSourceMesh(Mesh::Make(Mesh::Shape::Box, Vec3(4, 8, 4)));
    cart.GetComponent<BoxCollider>()->SetSize({4, 5, 4});
    Steps(1);
    EXPECT_NEAR(TopAt(-10, 0), 2, 1e-3f);
    EXPECT_NEAR(TopAt(10, 0), 3, 1e-3f);
    EXPECT_NEAR(TopAt(0, 10), 4, 1e-3f);
    EXPECT_NEAR(TopAt(0, -10), 2.5f, 1e-3f);

    capsule.SetDirection(0);  // lying along X: its top is its radius
    Write(sphere, "radius", 1.0);
    mesh.SetMesh({{-2, 0, -2}, {2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {0, 6, 0}},
                 {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4, 0, 2, 1, 1, 2, 3});
    Steps(1);
    EXPECT_NEAR(TopAt(10, 0), 0.5f, 1e-3f);
    EXPECT_NEAR(TopAt(-10, 0), 1, 1e-3f);
    EXPECT_NEAR(TopAt(0.01f, 10.01f), 6, 0.05f);  // the pyramid's tip
}

// Parts riding on a body are looked at every step: one moved or turned relative to its body, or
// below a moved holder, is met where it went, while the body itself keeps still or moves.
TEST_F(ColliderSettingsTest, PartsMovedOnABodyAreMetWhereTheyWent) {
    for (bool bodyMoves : {false, true}) {
        SCOPED_TRACE(bodyMoves ? "the body moves too" : "the body keeps still");
        engine_.ActivateScene(std::make_unique<Scene>("Parts"));
        SceneObject& cart = S().CreateObject("Cart");
        RigidBody& rb = Body(cart, true);
        SceneObject& holder = S().CreateObject("Holder", &cart.Xform());
        SceneObject& deck = Box("Deck", Vec3(0), Vec3(4, 1, 4), false, &holder.Xform());
        SceneObject& flap = Box("Flap", Vec3(10, 0, 0), Vec3(4, 1, 4), false, &cart.Xform());
        Steps(3);
        ASSERT_NEAR(TopAt(0, 0), 0.5f, 1e-3f);
        ASSERT_NEAR(TopAt(10, 0), 0.5f, 1e-3f);
        float lift = 0;
        for (int i = 1; i <= 5; ++i) {
            if (bodyMoves) {
                lift = 0.1f * i;
                rb.MovePosition(Vec3(0, lift, 0));
            }
            holder.Xform().SetLocalPosition({0, 0.5f * i, 0});
            deck.Xform().SetLocalRotation(math::Euler({0, 45.f * i, 0}));
            flap.Xform().SetLocalPosition({10, -1.f * i, 0});
            Steps(1);
            EXPECT_NEAR(TopAt(0, 0), lift + 0.5f + 0.5f * i, 1e-3f) << i;
            EXPECT_NEAR(TopAt(10, 0), lift + 0.5f - 1.f * i, 1e-3f) << i;
        }
    }
}

// Scenery that moved and was then destroyed, disabled or deactivated before the next step
// leaves nothing behind: no shape where it was or went, no stale entry in the world's lists
// (the address sanitizer run checks the latter).
TEST_F(ColliderSettingsTest, MovedThenRemovedBeforeTheStepLeavesNothing) {
    struct Case {
        const char* name;
        void (*remove)(Scene& s, SceneObject& slab);
    } cases[] = {
        {"destroyed", [](Scene& s, SceneObject& slab) { s.Destroy(slab); }},
        {"holder destroyed", [](Scene& s, SceneObject& slab) { s.Destroy(slab.Xform().Parent()->Object()); }},
        {"disabled", [](Scene&, SceneObject& slab) { slab.GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"deactivated", [](Scene&, SceneObject& slab) { slab.SetActive(false); }},
        {"component destroyed",
         [](Scene& s, SceneObject& slab) { s.DestroyComponent(*slab.GetComponent<BoxCollider>()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.ActivateScene(std::make_unique<Scene>(c.name));
        SceneObject& holder = S().CreateObject("Holder");
        SceneObject& slab = Box("Slab", Vec3(0), Vec3(40, 1, 40), false, &holder.Xform());
        Steps(3);
        ASSERT_NEAR(TopAt(), 0.5f, 1e-3f);
        holder.Xform().SetPosition({0, 4, 0});
        slab.GetComponent<BoxCollider>()->SetSize({40, 2, 40});
        c.remove(S(), slab);
        Steps(2);
        EXPECT_EQ(TopAt(), -100);
    }
}

}  // namespace ah::test
