// The destination arrow rides over what the player controls: above the top of its drawn meshes,
// over the driver while one walks, and larger over a long vehicle.
#include "LevelFixture.h"
#include "core/TriggerTags.h"
#include "level/PointerAbovePlayer.h"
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
};

TEST_F(PointerAboveTest, HoversOverWhatThePlayerControlsAndGrowsWithItsLength) {
    struct Case {
        const char* name;
        Vec3 size;            // the vehicle's drawn box
        bool onFoot;          // a driver walks beside it
        float height, scale;  // where the arrow hovers, how large it is drawn
    };
    const float clearance = PointerAbovePlayer{}.clearance;
    const Case cases[] = {
        {"car", Vec3(1.9f, 1.5f, 4.5f), false, 1.5f + clearance, 1},
        {"loaded truck", Vec3(2.8f, 5.3f, 17), false, 5.3f + clearance, 1.7f},
        {"ship", Vec3(18, 20, 80), false, 20 + clearance, 8},
        {"driver on foot", Vec3(18, 20, 80), true, 2 + clearance, 1},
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
