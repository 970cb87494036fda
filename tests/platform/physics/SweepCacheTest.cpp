// Sphere casts that remember the resting scenery around them (SweepCache) answer exactly as casts
// that walk the whole world, step after step, while the scenery around them comes, goes, moves,
// wakes and settles.
#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"

namespace ah::test {

class SweepCacheTest : public PhysicsFixture {
  public:  // the cases' changes use these
    using PhysicsFixture::Body;
    using PhysicsFixture::Box;
    using PhysicsFixture::S;
    using PhysicsFixture::Steps;
    // A fresh scene: ground, a post beside the cast's line, and a crate far off to the north.
    void Build(const char* name) {
        engine_.ActivateScene(std::make_unique<Scene>(name));
        origin = Vec3(0, 2, 0);
        Box("Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
        Box("Post", Vec3(6, 2, 3), Vec3(1, 4, 1));
        Box("Crate", Vec3(0, 1, 60), Vec3(2));
        Steps(5);  // the scenery rests
    }
    // The cast under test: from (0, 2, 0) east, 20 m; the same cast without the cache must agree.
    void ExpectSameAnswer(SweepCache& cache, const char* when) {
        SCOPED_TRACE(when);
        RaycastHit cached, plain;
        const bool got = Physics::SphereCast(S(), origin, 0.5f, Vec3(1, 0, 0), 20, cached, {}, &cache);
        const bool want = Physics::SphereCast(S(), origin, 0.5f, Vec3(1, 0, 0), 20, plain);
        ASSERT_EQ(got, want);
        if (!want) return;
        EXPECT_EQ(cached.distance, plain.distance);
        EXPECT_EQ(cached.collider, plain.collider);
    }
    Vec3 origin{0, 2, 0};
};

TEST_F(SweepCacheTest, AnswersAsAFullCastWhileTheSceneryChanges) {
    struct Case {
        const char* name;
        void (*change)(SweepCacheTest& t);
        const char* hits;  // what the cast meets once the change has settled (nullptr: nothing)
    };
    const Case cases[] = {
        {"nothing changes", [](SweepCacheTest&) {}, nullptr},
        {"a wall put up in the way", [](SweepCacheTest& t) { t.Box("Wall", Vec3(8, 2, 0), Vec3(1, 4, 6)); },
         "Wall"},
        {"the crate carried from afar into the way",
         [](SweepCacheTest& t) { t.S().Find("/Crate")->Xform().SetPosition(Vec3(5, 1, 0)); }, "Crate"},
        {"the post moved into the way",
         [](SweepCacheTest& t) { t.S().Find("/Post")->Xform().SetPosition(Vec3(6, 2, 0)); }, "Post"},
        {"the post switched off after being moved into the way",
         [](SweepCacheTest& t) {
             SceneObject& post = *t.S().Find("/Post");
             post.Xform().SetPosition(Vec3(6, 2, 0));
             t.Steps(5);
             post.SetActive(false);
         },
         nullptr},
        {"a ball rolled in settles in the way",
         [](SweepCacheTest& t) {
             SceneObject& ball = t.S().CreateObject("Ball");
             ball.Xform().SetPosition(Vec3(10, 1, 0));
             ball.AddComponent<SphereCollider>().SetRadius(1);
             t.Body(ball, false, true);
         },
         "Ball"},
        {"the cast moves far away", [](SweepCacheTest& t) { t.origin = Vec3(-5, 1, 60); }, "Crate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.name);
        SweepCache cache;
        ExpectSameAnswer(cache, "before");
        const int lookups = cache.lookups;
        ExpectSameAnswer(cache, "again");
        EXPECT_EQ(cache.lookups, lookups);  // nothing changed: what it found still holds
        c.change(*this);
        // Newly placed and moved things rest only after a few steps, a body after seconds.
        for (int i = 0; i < 400; ++i) {
            ExpectSameAnswer(cache, "while it settles");
            Steps(1);
        }
        ExpectSameAnswer(cache, "settled");
        if (SceneObject* ball = S().Find("/Ball")) {
            EXPECT_TRUE(ball->GetComponent<RigidBody>()->IsSleeping());
        }
        RaycastHit hit;
        const bool got = Physics::SphereCast(S(), origin, 0.5f, Vec3(1, 0, 0), 20, hit, {}, &cache);
        EXPECT_EQ(got, c.hits != nullptr);
        if (got && c.hits) {
            EXPECT_EQ(hit.collider->Object().Name(), c.hits);
        }
    }
}

}  // namespace ah::test
