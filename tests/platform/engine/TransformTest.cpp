// Transform hierarchy and the math conventions (Euler order, look rotation, clamped lerps).
#include <gtest/gtest.h>

#include <cstring>

#include "EngineTestSupport.h"

using namespace ah;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerAppliesZThenXThenY) {
    struct Case {
        Vec3 euler, dir, expected;
    } cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch down
        {{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}},   // roll left
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // X before Y: pitched forward stays down
        {{0, 90, 90}, {0, 1, 0}, {0, 0, 1}},   // Z before Y: rolled up turns with the yaw
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(math::Euler(c.euler) * c.dir, c.expected);
    }
}

// A turn about one axis takes a short way; replays and saved poses need it to give the very bits
// the three composed turns give.
TEST(MathTest, OneAxisTurnsMatchTheComposedTurnBitForBit) {
    const float deg = math::kDeg2Rad;
    int differing = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (int k = -40000; k <= 40000; ++k) {
            Vec3 e(0);
            e[axis] = k * 0.0173f;
            Quat qx = glm::angleAxis(e.x * deg, Vec3(1, 0, 0));
            Quat qy = glm::angleAxis(e.y * deg, Vec3(0, 1, 0));
            Quat qz = glm::angleAxis(e.z * deg, Vec3(0, 0, 1));
            const Quat want = qy * qx * qz, got = math::Euler(e);
            if (std::memcmp(&want, &got, sizeof want) != 0 && ++differing <= 3)
                ADD_FAILURE() << "axis " << axis << " angle " << e[axis];
        }
    EXPECT_EQ(differing, 0);
}

TEST(MathTest, ToEulerRoundTrips) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 45, 0), Vec3(0, 270, 5), Vec3(80, 100, 200)}) {
        Quat q = math::Euler(e);
        Quat back = math::Euler(math::ToEuler(q));
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.f, 1e-4f);
    }
}

TEST(MathTest, LookRotationOfZeroIsIdentityAndLogs) {
    Log::SetEcho(false);
    Quat q = math::LookRotation(Vec3(0));
    EXPECT_FLOAT_EQ(q.w, 1);
    EXPECT_TRUE(Log::Contains("Look rotation viewing vector is zero"));
    ExpectNear(math::LookRotation(Vec3(1, 0, 0)) * Vec3(0, 0, 1), Vec3(1, 0, 0));
}

TEST(MathTest, InterpolationClampsTheFraction) {
    EXPECT_FLOAT_EQ(math::Lerp(0.f, 10.f, 1.5f), 10.f);
    EXPECT_FLOAT_EQ(math::Lerp(0.f, 10.f, -1.f), 0.f);
    Quat a = math::Euler(0, 0, 0), b = math::Euler(0, 90, 0);
    EXPECT_NEAR(std::fabs(glm::dot(math::Slerp(a, b, 2.f), b)), 1.f, 1e-5f);
}

TEST(TransformTest, WorldAndLocalPosesFollowTheParent) {
    Engine e;
    auto s = std::make_unique<Scene>("T");
    auto& p = s->CreateObject("P");
    auto& c = s->CreateObject("C", &p.Xform());
    p.Xform().SetPosition({10, 0, 0});
    p.Xform().SetEulerAngles({0, 90, 0});
    c.Xform().SetLocalPosition({0, 0, 2});
    ExpectNear(c.Xform().Position(), {12, 0, 0});
    ExpectNear(c.Xform().Forward(), {1, 0, 0});
    c.Xform().SetPosition({10, 5, 0});
    ExpectNear(c.Xform().LocalPosition(), {0, 5, 0});
    c.Xform().SetParent(nullptr);  // world pose kept
    ExpectNear(c.Xform().Position(), {10, 5, 0});
    ExpectNear(c.Xform().Forward(), {1, 0, 0});
    // A root again: listed once among the roots, and found by its path.
    EXPECT_EQ(s->Roots().size(), 2u);
    EXPECT_EQ(s->Find("/C"), &c);
    c.Xform().SetParent(&p.Xform());
    EXPECT_EQ(s->Roots().size(), 1u);
}

TEST(TransformTest, ChildLookupsByIndexNameAndPath) {
    Engine e;
    auto s = std::make_unique<Scene>("T");
    auto& root = s->CreateObject("Truck");
    auto& body = s->CreateObject("Body", &root.Xform());
    s->CreateObject("All Audio Sources", &body.Xform());
    EXPECT_EQ(&root.Xform().GetChild(0), &body.Xform());
    EXPECT_THROW(root.Xform().GetChild(1), MissingReference);
    EXPECT_NE(root.Xform().Find("Body/All Audio Sources"), nullptr);
    EXPECT_EQ(root.Xform().Find("All Audio Sources"), nullptr);  // direct children only
    EXPECT_EQ(s->Find("/Truck/Body/All Audio Sources")->Name(), "All Audio Sources");
    EXPECT_EQ(s->Find("/Truck/Nope"), nullptr);
}

}  // namespace

namespace {

// The world matrix composed from the locals up the chain, the long way.
Mat4 Composed(const Transform& t) {
    Mat4 local = glm::translate(Mat4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                 glm::scale(Mat4(1), t.LocalScale());
    return t.Parent() ? Composed(*t.Parent()) * local : local;
}

// World poses are kept between reads: every kind of change above a transform, or to it, shows in
// what it answers next, and moves its world version on.
TEST(TransformTest, KeptWorldPosesFollowEveryChangeAbove) {
    struct Case {
        const char* name;
        void (*change)(Transform& a, Transform& b, Transform& c, Transform& other);
    } cases[] = {
        {"grandparent moved",
         [](Transform& a, Transform&, Transform&, Transform&) {
             a.SetPosition({5, -2, 1});
         }},
        {"grandparent turned",
         [](Transform& a, Transform&, Transform&, Transform&) {
             a.SetEulerAngles({0, 90, 10});
         }},
        {"grandparent scaled",
         [](Transform& a, Transform&, Transform&, Transform&) {
             a.SetLocalScale({2, 1, 3});
         }},
        {"parent moved",
         [](Transform&, Transform& b, Transform&, Transform&) {
             b.SetLocalPosition({0, 4, 0});
         }},
        {"itself turned",
         [](Transform&, Transform&, Transform& c, Transform&) {
             c.Rotate({0, 0, 45});
         }},
        {"parent reparented",
         [](Transform&, Transform& b, Transform&, Transform& o) { b.SetParent(&o, false); }},
        {"parent to the root",
         [](Transform&, Transform& b, Transform&, Transform&) { b.SetParent(nullptr, false); }},
        {"parent moved twice",
         [](Transform&, Transform& b, Transform&, Transform&) {
             b.SetLocalPosition({1, 1, 1});
             b.SetLocalPosition({-1, 2, 0});
         }},
    };
    // What was read before the change: the parts of the kept pose are worked out apart, and
    // whichever was current must go stale.
    struct Read {
        const char* name;
        void (*read)(const Transform& leaf);
    } reads[] = {
        {"pose only", [](const Transform& t) { (void)t.Rotation(); }},
        {"matrix only", [](const Transform& t) { (void)t.LocalToWorld(); }},
        {"everything",
         [](const Transform& t) {
             (void)t.LocalToWorld();
             (void)t.Rotation();
             (void)t.InverseTransformPoint({1, 2, 3});
             (void)t.Parent()->InverseTransformPoint({1, 2, 3});
         }},
    };
    for (const auto& c : cases)
        for (const auto& r : reads) {
            SCOPED_TRACE(std::string(c.name) + ", read before: " + r.name);
            Engine e;
            auto s = std::make_unique<Scene>("T");
            Transform& a = s->CreateObject("A").Xform();
            Transform& b = s->CreateObject("B", &a).Xform();
            Transform& leaf = s->CreateObject("C", &b).Xform();
            Transform& other = s->CreateObject("O").Xform();
            a.SetPosition({1, 2, 3});
            a.SetEulerAngles({0, 30, 0});
            b.SetLocalPosition({0, 1, 2});
            b.SetLocalScale({1, 2, 1});
            leaf.SetLocalPosition({3, 0, 0});
            other.SetPosition({-4, 0, 7});
            other.SetEulerAngles({20, 0, 0});
            r.read(leaf);
            const uint32_t before = leaf.WorldVersion();
            EXPECT_EQ(leaf.WorldVersion(), before);  // reading is no change

            c.change(a, b, leaf, other);
            EXPECT_NE(leaf.WorldVersion(), before);
            const Mat4 want = Composed(leaf);
            const Mat4 got = leaf.LocalToWorld();
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row) EXPECT_NEAR(got[col][row], want[col][row], 1e-4f);
            ExpectNear(leaf.Position(), Vec3(want[3]));
            ExpectNear(leaf.TransformPoint({0, 0, 1}), Vec3(want * Vec4(0, 0, 1, 1)));
            ExpectNear(leaf.Forward(), glm::normalize(Vec3(want * Vec4(0, 0, 1, 0))));
            Vec3 scale(1);
            for (const Transform* t = &leaf; t; t = t->Parent()) scale *= t->LocalScale();
            ExpectNear(leaf.LossyScale(), scale);
            const Vec3 world(7, -3, 2);
            ExpectNear(leaf.InverseTransformPoint(world), Vec3(glm::inverse(want) * Vec4(world, 1)));
            // Placing the leaf goes through its parent's inverse: it lands where asked.
            leaf.SetPosition(world);
            ExpectNear(leaf.Position(), world);
            ExpectNear(Vec3(Composed(leaf)[3]), world);
        }
}

// The kept values are the very bits the plain glm arithmetic gives: the world matrix as the
// parent's matrix times the local one, the position as the parent's matrix times the local point,
// the inverse as glm::inverse of the matrix. Physics, replays and the play-through's lines read them.
TEST(TransformTest, KeptWorldValuesAreGlmsBitForBit) {
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    struct Local {
        Vec3 p;
        Vec3 euler;
        Vec3 s;
    } chains[][3] = {
        {{{1, 2, 3}, {0, 30, 0}, {1, 1, 1}},
         {{0.1f, -0.f, 2}, {10, 0, 5}, {1, 2, 1}},
         {{3, 0, -0.f}, {0, 0, 45}, {0.5f, 0.5f, 0.5f}}},
        {{{-1234.5f, 0.003f, 987.25f}, {33, 271, 12}, {1, 1, 1}},
         {{0.7f, 1.3f, -2.9f}, {0, 0, 0}, {-1, 1, 1}},
         {{1e-7f, -5e4f, 0.25f}, {359, 1, 180}, {3, 0.001f, 7}}},
        {{{0, 0, 0}, {90, 90, 90}, {2, 2, 2}},
         {{-0.f, -0.f, -0.f}, {-45, 0, 0}, {1, 1, 1}},
         {{5, 5, 5}, {0, -90, 0}, {1, 1, 1}}},
    };
    for (const auto& chain : chains) {
        Engine e;
        auto s = std::make_unique<Scene>("T");
        Transform* parent = nullptr;
        Mat4 want(1);
        Vec3 wantPos(0);
        for (const Local& l : chain) {
            Transform& t = s->CreateObject("X", parent).Xform();
            t.SetLocalPosition(l.p);
            t.SetLocalEulerAngles(l.euler);
            t.SetLocalScale(l.s);
            Mat4 local = glm::mat4_cast(t.LocalRotation());
            local[0] *= l.s.x;
            local[1] *= l.s.y;
            local[2] *= l.s.z;
            local[3] = Vec4(l.p, 1);
            wantPos = parent ? Vec3(want * Vec4(l.p, 1)) : l.p;
            want = parent ? want * local : local;
            // Pose first on one level, matrix first on the next: either order gives the same.
            if (parent && parent->Parent()) (void)t.LocalToWorld();
            EXPECT_TRUE(same(t.Position(), wantPos));
            EXPECT_TRUE(same(t.LocalToWorld(), want));
            const Vec3 q(4.5f, -6.25f, 0.125f);
            EXPECT_TRUE(same(t.TransformPoint(q), Vec3(want * Vec4(q, 1))));
            EXPECT_TRUE(same(t.InverseTransformPoint(q), Vec3(glm::inverse(want) * Vec4(q, 1))));
            parent = &t;
        }
    }
}

// A watched transform is queued once when its world pose may have changed (itself or anything
// above it), and again after each take; unwatched and destroyed ones never come out.
TEST(TransformTest, WatchedTransformsAreQueuedOncePerMove) {
    Engine e;
    auto s = std::make_unique<Scene>("T");
    Transform& root = s->CreateObject("Root").Xform();
    Transform& a = s->CreateObject("A", &root).Xform();
    Transform& b = s->CreateObject("B", &a).Xform();
    Transform& quiet = s->CreateObject("Quiet", &root).Xform();
    Transform& other = s->CreateObject("Other").Xform();
    a.AddWatcher();
    b.AddWatcher();
    std::vector<Transform*> moved;
    auto names = [&] {
        s->TakeMovedTransforms(moved);
        std::string out;
        for (Transform* t : moved) out += (out.empty() ? "" : " ") + t->Name();
        return out;
    };
    EXPECT_EQ(names(), "");
    root.SetPosition({1, 0, 0});
    root.SetPosition({2, 0, 0});
    quiet.SetPosition({0, 5, 0});
    EXPECT_EQ(names(), "A B");
    EXPECT_EQ(names(), "");  // nothing moved since
    b.SetLocalScale({2, 2, 2});
    EXPECT_EQ(names(), "B");
    b.SetParent(&other);
    EXPECT_EQ(names(), "B");
    other.Rotate({0, 90, 0});
    root.SetPosition({3, 0, 0});
    EXPECT_EQ(names(), "B A");
    // Twice watched, once unwatched: still watched.
    a.AddWatcher();
    a.RemoveWatcher();
    root.SetPosition({4, 0, 0});
    EXPECT_EQ(names(), "A");
    a.RemoveWatcher();
    root.SetPosition({5, 0, 0});
    EXPECT_EQ(names(), "");
    // Destroyed while queued: it leaves the queue with its object.
    other.SetPosition({0, 1, 0});
    s->Destroy(b.Object());
    s->FlushDestroys();
    EXPECT_EQ(names(), "");
}

}  // namespace
