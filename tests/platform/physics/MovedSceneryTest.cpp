// Scenery rests in the physics world between moves: when game code moves it (or anything above
// it), rays, sphere queries and bodies meet it where it is now, not where it stood.
#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"

namespace ah::test {

class MovedSceneryTest : public PhysicsFixture {};

TEST_F(MovedSceneryTest, QueriesAndBodiesMeetItWhereItIsNow) {
    struct Case {
        const char* name;
        void (*move)(SceneObject& slab, SceneObject& holder, SceneObject& other);
        float top;  // the slab's top afterwards (it starts at 1)
    } cases[] = {
        {"the slab itself",
         [](SceneObject& s, SceneObject&, SceneObject&) {
             s.Xform().SetLocalPosition({0, 4.5f, 0});
         },
         5},
        {"its holder",
         [](SceneObject&, SceneObject& h, SceneObject&) {
             h.Xform().SetPosition({0, 3, 0});
         },
         4},
        {"its holder's scale",
         [](SceneObject&, SceneObject& h, SceneObject&) {
             h.Xform().SetLocalScale({1, 3, 1});
         },
         3},  // the slab (centre 0.5, 1 thick) stretched three times about the holder at 0
        {"moved under another",
         [](SceneObject& s, SceneObject&, SceneObject& o) { s.Xform().SetParent(&o.Xform(), false); }, 9},
        {"taken to the root where it stands",
         [](SceneObject& s, SceneObject& h, SceneObject&) {
             h.Xform().SetPosition({0, 2, 0});
             s.Xform().SetParent(nullptr);
         },
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.ActivateScene(std::make_unique<Scene>(c.name));
        SceneObject& holder = S().CreateObject("Holder");
        SceneObject& other = S().CreateObject("Other");
        other.Xform().SetPosition({0, 8, 0});
        SceneObject& slab = Box("Slab", Vec3(0, 0.5f, 0), Vec3(40, 1, 40), false, &holder.Xform());
        Steps(5);  // settled: the slab rests
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3(3, 20, 2), Vec3(0, -1, 0), 100, hit));
        EXPECT_NEAR(hit.point.y, 1, 1e-3f);

        c.move(slab, holder, other);
        Steps(1);
        ASSERT_TRUE(Physics::Raycast(Vec3(3, 20, 2), Vec3(0, -1, 0), 100, hit));
        EXPECT_NEAR(hit.point.y, c.top, 1e-3f);
        EXPECT_EQ(hit.collider->Object().Name(), "Slab");
        EXPECT_TRUE(Physics::CheckSphere(S(), Vec3(-3, c.top - 0.2f, 1), 0.5f));
        EXPECT_FALSE(Physics::CheckSphere(S(), Vec3(-3, c.top + 0.6f, 1), 0.5f));
        ASSERT_TRUE(Physics::SphereCast(S(), Vec3(2, 20, -2), 0.5f, Vec3(0, -1, 0), 100, hit));
        EXPECT_NEAR(hit.point.y, c.top, 0.05f);

        // A ball dropped on it comes to rest on its new top.
        SceneObject& ball = S().CreateObject("Ball");
        ball.Xform().SetPosition(Vec3(1, c.top + 2, 1));
        ball.AddComponent<SphereCollider>().SetRadius(0.5f);
        Body(ball, false, true);
        Steps(150);
        EXPECT_NEAR(ball.Xform().Position().y, c.top + 0.5f, 0.05f);
    }
}

// Scenery that moves step after step (spinning bags, lifting gates), a few pieces at a time in
// whatever order game code sets them: after every step each piece is met where it is then.
TEST_F(MovedSceneryTest, PiecesMovedStepAfterStepInAnyOrderAreMetWhereTheyAre) {
    SceneObject* pillars[4];
    float tops[4];
    for (int i = 0; i < 4; ++i) {
        pillars[i] = &Box("Pillar", Vec3(10.f * i, 0, 0), Vec3(2, 2, 2));
        tops[i] = 1;
    }
    Steps(3);
    const std::vector<int> moves[] = {{0, 1, 2, 3}, {0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3}, {},
                                      {2},          {0, 2, 1, 3}, {0, 2, 1, 3}, {3},    {0, 1, 2, 3}};
    float lift = 0;
    for (const auto& order : moves) {
        for (int i : order) {
            lift += 0.25f;
            pillars[i]->Xform().SetPosition(Vec3(10.f * i, lift, 0));
            tops[i] = lift + 1;
        }
        Steps(1);
        for (int i = 0; i < 4; ++i) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(Vec3(10.f * i + 0.3f, 50, 0.2f), Vec3(0, -1, 0), 100, hit));
            EXPECT_NEAR(hit.point.y, tops[i], 1e-3f)
                << "pillar " << i << " after " << order.size() << " moves";
        }
    }
}

}  // namespace ah::test
