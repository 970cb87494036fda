// Carries the destination arrow over whatever the player controls: the vehicle tagged "Player",
// or the walking driver (tag "Character") while one is on foot. It hovers `clearance` m above
// the top of what it follows, so the chase view sees it over the roof (and over the cars a
// transporter carries), and grows with a long vehicle, so it still reads over a truck or a ship;
// over the driver it is drawn small and just above the head, inside the close on-foot view.
// PointerHandler turns it toward the target; its drawn part (`face`) is then rolled about that
// axis to show the camera its flat face, since a camera level with a flat arrow sees only its edge.
#pragma once

#include <vector>

#include "platform/engine/Core.h"

namespace ah {

class Mesh;
class MeshRenderer;

class PointerAbovePlayer : public Component {
  public:
    float clearance = 0.6f;        // m between the top of what it follows and the arrow
    float smoothing = 12;          // 1/s: how fast the height follows a change of load
    float lengthPerScale = 10;     // m of the followed's length per unit of arrow scale (never below 1)
    float personScale = 0.4f;      // arrow scale over the walking driver
    float personClearance = 0.2f;  // m between the driver's head and the arrow
    Ref<Transform> face;           // the drawn part, a child: rolled toward the camera (may be unset)

    static void Reflect(TypeBuilder<PointerAbovePlayer>& t);
    void Start() override;
    void LateUpdate() override;

    /// World height of the top of `o`'s drawn meshes (its own and its active children's), and
    /// with `length` their extent along `o`'s heading (m).
    static float TopOf(const SceneObject& o, float* length = nullptr);

  private:
    struct Extent {
        float top, front = 0, back = 0;
    };
    static Vec3 Heading(const SceneObject& o);
    static void Add(const MeshRenderer& r, Vec3 origin, Vec3 heading, Extent& e);
    // The renderers of what it follows (inactive ones too), found again only when the scene's
    // structure changes: walking a dressed vehicle's objects every frame costs more than the rest
    // of the arrow. Each keeps its mesh's box in the followed object's frame while nothing between
    // the two moves (a carried car, the truck's body; not a turning wheel), so a frame turns one
    // box per renderer with the followed object's pose instead of working out every world matrix.
    // One that keeps moving (a spinning wheel, a leaning body, a deck on its way down) is measured
    // in the world once every few frames, and in between its last measure is carried along with
    // the followed object: the height eases toward its target anyway, so a few frames' lag of a
    // part that moves a little each frame does not show, and the world matrices the measure needs
    // are worked out for those frames only.
    struct Part {
        const MeshRenderer* renderer;
        const Mesh* mesh = nullptr;  // the box below is this mesh's
        // Transform::StampsUpTo from the renderer to the followed (a reparenting on the way moves
        // the scene's structure version, which lists the parts again).
        uint64_t chain = ~uint64_t(0);
        bool boxed = false;  // centre and axes hold
        bool moved = false;  // it had moved when last looked at (and was measured then)
        uint8_t skip = 0;    // frames its last measure stands before it is measured again
        Vec3 centre{0};      // the box in the followed object's frame: its centre ...
        Vec3 axes[3]{};      // ... and half extents along its own turned axes
        Extent last{0};      // its last measure: top above the followed's origin, reach along its heading
    };
    float TopOfFollowed(const SceneObject& o, float& length);
    // The rare steps of it, kept out of the per-frame path.
    void ListParts(const SceneObject& o, uint64_t version);
    static void Box(Part& p, const Transform& root);
    static void Measure(Part& p, Vec3 origin, Vec3 heading);
    void FaceTheCamera();
    Quat faceRest_{1, 0, 0, 0};  // the face's own rotation in the scene, kept under the roll
    // What the face's roll was last worked out from, and the face's stamp after it was set: while
    // neither the camera nor the arrow moves, the roll stands.
    struct Facing {
        Vec3 camera{0}, arrow{0};
        Quat rotation{1, 0, 0, 0};
        const Transform* face = nullptr;
        uint32_t stamp = 0;
    } faced_;
    std::vector<Part> parts_;
    const SceneObject* listFor_ = nullptr;
    uint64_t listVersion_ = 0;
    float height_ = 0;
    const SceneObject* followed_ = nullptr;
};

}  // namespace ah
