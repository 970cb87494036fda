// The destination arrow rides over what the player controls: above the top of its drawn meshes,
// over the driver while one walks, and larger over a long vehicle.
#include "LevelFixture.h"
#include "core/TriggerTags.h"
#include "level/PointerAbovePlayer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/MeshRenderer.h"

namespace ah::test {

class PointerAboveTest : public LevelFixture {
  protected:
    /// A tagged object drawn as one box of `size` standing on the ground at `at`.
    SceneObject& Shape(const std::string& name, const std::string& tag, Vec3 at, Vec3 size) {
        SceneObject& o = Make(name, nullptr, at);
        o.SetTag(tag);
        SceneObject& look = Make("Look", &o, at + Vec3(0, size.y / 2, 0));
        look.AddComponent<MeshRenderer>().mesh = Mesh::Make(Mesh::Shape::Box, size);
        return o;
    }
    /// A fresh scene with a vehicle carrying a 2 m load on a rack (the load's top at 3 m).
    struct Loaded {
        SceneObject& vehicle;
        SceneObject& load;
    };
    Loaded LoadedVehicle() {
        scene_ = std::make_unique<Scene>("Fixture");
        SceneObject& vehicle = Shape("Vehicle", Tags::Player, Vec3(10, 0, 5), Vec3(2, 1.5f, 5));
        SceneObject& rack = Make("Rack", &vehicle, Vec3(10, 0, 5));
        SceneObject& load = Make("Load", &rack, Vec3(10, 2, 5));  // a 2 m box on top: 1 to 3
        load.AddComponent<MeshRenderer>().mesh = Mesh::Make(Mesh::Shape::Box, Vec3(1, 2, 1));
        return {vehicle, load};
    }
    /// The arrow, without easing (it takes its height at once), and the scene started.
    SceneObject& PlayWithArrow() {
        SceneObject& arrow = Make("Arrow", nullptr, Vec3(0, 50, 0));
        arrow.AddComponent<PointerAbovePlayer>().smoothing = 1000;
        Play();
        return arrow;
    }
};

TEST_F(PointerAboveTest, HoversOverWhatThePlayerControlsAndGrowsWithItsLength) {
    struct Case {
        const char* name;
        Vec3 size;            // the vehicle's drawn box
        bool onFoot;          // a driver walks beside it
        float height, scale;  // where the arrow hovers, how large it is drawn
    };
    const PointerAbovePlayer defaults;
    const float clearance = defaults.clearance;
    const Case cases[] = {
        {"car", Vec3(1.9f, 1.5f, 4.5f), false, 1.5f + clearance, 1},
        {"loaded truck", Vec3(2.8f, 5.3f, 17), false, 5.3f + clearance, 1.7f},
        {"ship", Vec3(18, 20, 80), false, 20 + clearance, 8},
        {"driver on foot", Vec3(18, 20, 80), true, 2 + defaults.personClearance, defaults.personScale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene_ = std::make_unique<Scene>("Fixture");
        Shape("Vehicle", Tags::Player, Vec3(10, 0, 5), c.size);
        if (c.onFoot) Shape("Driver", Tags::Character, Vec3(-4, 0, 2), Vec3(0.6f, 2, 0.4f));
        SceneObject& arrow = Make("Arrow", nullptr, Vec3(0, 50, 0));
        arrow.AddComponent<PointerAbovePlayer>();
        Play();
        Frames(2);
        const Vec3 over = c.onFoot ? Vec3(-4, 0, 2) : Vec3(10, 0, 5);
        const Vec3 at = arrow.Xform().Position();
        EXPECT_NEAR(at.x, over.x, 1e-4f);
        EXPECT_NEAR(at.z, over.z, 1e-4f);
        EXPECT_NEAR(at.y, c.height, 1e-3f);
        EXPECT_NEAR(arrow.Xform().LocalScale().x, c.scale, 1e-3f);
    }
}

}  // namespace ah::test

namespace ah::test {

// Following the same vehicle frame after frame, the arrow keeps up with changes to what is drawn:
// a load put on, a part switched off or taken away, a part moved under another object, a part or
// what holds it moved, stretched or given another mesh, the vehicle turned over.
TEST_F(PointerAboveTest, FollowsChangesToWhatTheVehicleDraws) {
    struct Case {
        const char* name;
        void (*change)(Scene& s, SceneObject& vehicle, SceneObject& load);
        float top;  // of the vehicle afterwards
    } cases[] = {
        {"a taller load added",
         [](Scene& s, SceneObject& v, SceneObject&) {
             SceneObject& extra = s.CreateObject("Extra", &v.Xform());
             extra.Xform().SetPosition(Vec3(10, 0, 5));
             extra.AddComponent<MeshRenderer>().mesh = Mesh::Make(Mesh::Shape::Box, Vec3(1, 8, 1));
         },
         4},
        {"the load switched off", [](Scene&, SceneObject&, SceneObject& l) { l.SetActive(false); }, 1.5f},
        {"the load destroyed", [](Scene& s, SceneObject&, SceneObject& l) { s.Destroy(l); }, 1.5f},
        {"the load's renderer off",
         [](Scene&, SceneObject&, SceneObject& l) { l.GetComponent<MeshRenderer>()->SetEnabled(false); },
         1.5f},
        {"the load moved to another object",
         [](Scene& s, SceneObject&, SceneObject& l) { l.Xform().SetParent(&s.Find("/Elsewhere")->Xform()); },
         1.5f},
        {"the load raised",
         [](Scene&, SceneObject&, SceneObject& l) { l.Xform().Translate(Vec3(0, 2, 0), true); }, 5},
        {"the rack under the load raised",
         [](Scene&, SceneObject&, SceneObject& l) { l.Xform().Parent()->Translate(Vec3(0, 3, 0), true); }, 6},
        {"the load stretched",
         [](Scene&, SceneObject&, SceneObject& l) { l.Xform().SetLocalScale(Vec3(1, 2, 1)); }, 4},
        {"the load given a taller mesh",
         [](Scene&, SceneObject&, SceneObject& l) {
             l.GetComponent<MeshRenderer>()->mesh = Mesh::Make(Mesh::Shape::Box, Vec3(1, 4, 1));
         },
         4},
        // The body (2 m wide) stands 1 m above the vehicle's origin on its side, the load 0.5 m.
        {"the vehicle rolled onto its side",
         [](Scene&, SceneObject& v, SceneObject&) { v.Xform().SetRotation(math::Euler(0, 0, 90)); }, 1},
    };
    const float clearance = PointerAbovePlayer{}.clearance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [vehicle, load] = LoadedVehicle();
        Make("Elsewhere", nullptr, Vec3(-30, 0, 0));
        SceneObject& arrow = PlayWithArrow();
        Frames(2);
        EXPECT_NEAR(arrow.Xform().Position().y, 3 + clearance, 1e-3f);
        c.change(vehicle.GetScene(), vehicle, load);
        Frames(2);
        EXPECT_NEAR(arrow.Xform().Position().y, c.top + clearance, 1e-3f);
    }
}

}  // namespace ah::test

namespace ah::test {

// A part that moves a little every frame (a deck on its way down, a rising load) is not measured
// every frame, so the arrow may lag it by a few frames, no more; once it stops the arrow settles
// on the true top, and what changes the vehicle at once (a car loaded, a part switched off,
// another vehicle taken) shows at once even while a part is on the move.
TEST_F(PointerAboveTest, KeepsUpWithPartsThatKeepMoving) {
    constexpr float kStep = 0.05f;  // m a frame
    constexpr int kMoving = 40;     // frames of movement
    struct Case {
        const char* name;
        void (*move)(SceneObject& load);  // once a frame
        void (*then)(Scene& s, SceneObject& vehicle, SceneObject& load);
        float top;   // of what the player drives afterwards
        int within;  // frames after which the arrow stands over that top
    };
    const auto none = [](Scene&, SceneObject&, SceneObject&) {};
    const auto raise = [](SceneObject& l) { l.Xform().Translate(Vec3(0, kStep, 0), true); };
    const auto raiseRack = [](SceneObject& l) { l.Xform().Parent()->Translate(Vec3(0, kStep, 0), true); };
    const Case cases[] = {
        {"a deck lowering", [](SceneObject& l) { l.Xform().Parent()->Translate(Vec3(0, -kStep, 0), true); },
         none, 1.5f, 10},
        {"a load rising", raise, none, 3 + kMoving * kStep, 10},
        {"a car loaded onto the rising deck", raiseRack,
         [](Scene& s, SceneObject&, SceneObject& l) {
             SceneObject& car = s.CreateObject("Car", l.Xform().Parent());
             car.Xform().SetPosition(Vec3(10, 8, 5));
             car.AddComponent<MeshRenderer>().mesh = Mesh::Make(Mesh::Shape::Box, Vec3(2, 1.5f, 4.5f));
         },
         8.75f, 1},
        {"the rising load switched off", raise,
         [](Scene&, SceneObject&, SceneObject& l) { l.SetActive(false); }, 1.5f, 1},
        {"another vehicle taken while the load rises", raise,
         [](Scene& s, SceneObject& v, SceneObject&) {
             v.SetTag("Untagged");
             SceneObject& other = s.CreateObject("Other");
             other.SetTag(Tags::Player);
             other.Xform().SetPosition(Vec3(-20, 0, 0));
             SceneObject& look = s.CreateObject("Look", &other.Xform());
             look.Xform().SetPosition(Vec3(-20, 1, 0));
             look.AddComponent<MeshRenderer>().mesh = Mesh::Make(Mesh::Shape::Box, Vec3(2, 2, 4));
         },
         2, 1},
    };
    const float clearance = PointerAbovePlayer{}.clearance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [vehicle, load] = LoadedVehicle();
        SceneObject& arrow = PlayWithArrow();
        Frames(2);
        for (int i = 0; i < kMoving; ++i) {
            c.move(load);
            Frames(1);
            const float top = PointerAbovePlayer::TopOf(vehicle);
            ASSERT_NEAR(arrow.Xform().Position().y, top + clearance, 8 * kStep + 1e-3f) << "frame " << i;
        }
        c.then(vehicle.GetScene(), vehicle, load);
        Frames(c.within);
        EXPECT_NEAR(arrow.Xform().Position().y, c.top + clearance, 1e-3f);
        // And it stays there.
        Frames(10);
        EXPECT_NEAR(arrow.Xform().Position().y, c.top + clearance, 1e-3f);
    }
}

}  // namespace ah::test

namespace ah::test {

// The arrow's drawn part is rolled about the arrow's axis to show the camera its face, wherever
// the camera stands across that axis; from behind, along the axis, it stays level.
TEST_F(PointerAboveTest, ShowsTheCameraItsFace) {
    struct Case {
        const char* name;
        Vec3 camera;   // relative to the arrow, which points along +x
        float facing;  // least |cos| between the face's normal and the way to the camera
        bool level;    // the face's normal stays straight up
    };
    const Case cases[] = {
        {"from the side", Vec3(0, 0, 10), 0.99f, false},
        {"from the other side, a little above", Vec3(0, 2, -10), 0.99f, false},
        {"from above", Vec3(0, 10, 0), 0.99f, true},
        {"from below", Vec3(0, -10, 0), 0.99f, true},
        {"from behind, along the axis", Vec3(-10, 0.5f, 0.5f), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene_ = std::make_unique<Scene>("Fixture");
        Shape("Vehicle", Tags::Player, Vec3(10, 0, 5), Vec3(2, 1.5f, 5));
        SceneObject& arrow = Make("Arrow", nullptr, Vec3(0, 50, 0));
        SceneObject& face = Make("Face", &arrow, Vec3(0, 50, 0));
        auto& above = arrow.AddComponent<PointerAbovePlayer>();
        above.face = face.Xform();
        arrow.Xform().SetRotation(math::Euler(0, 90, 0));  // +z turned to +x
        SceneObject& eye = Make("Camera");
        eye.AddComponent<Camera>();
        Play();
        Frames(1);  // the arrow moves over the vehicle
        eye.Xform().SetPosition(arrow.Xform().Position() + c.camera);
        Frames(1);
        const Vec3 normal = face.Xform().Up(), to = glm::normalize(c.camera);
        const Vec3 across =
            glm::normalize(to - arrow.Xform().Forward() * glm::dot(to, arrow.Xform().Forward()));
        EXPECT_GE(std::fabs(glm::dot(normal, across)), c.facing);
        if (c.level) {
            EXPECT_NEAR(normal.y, 1, 1e-3f);
        }
        // Turned or moved by something else while nothing moves: back on the next frame.
        const Quat faced = face.Xform().LocalRotation();
        const Vec3 placed = arrow.Xform().Position();
        face.Xform().SetLocalRotation(math::Euler(0, 0, 70));
        Frames(1);
        EXPECT_NEAR(std::fabs(glm::dot(face.Xform().LocalRotation(), faced)), 1, 1e-6f);
        arrow.Xform().SetPosition(placed + Vec3(3, 5, 0));
        Frames(1);
        EXPECT_NEAR(math::Distance(arrow.Xform().Position(), placed), 0, 1e-5f);
    }
}

}  // namespace ah::test
