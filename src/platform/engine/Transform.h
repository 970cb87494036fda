// Position, rotation and scale of a scene object within the hierarchy. World values are computed
// from the parent chain when first asked for after a change, then kept: a change marks the
// transform and everything below it stale (stopping where it already is), so a frame pays for
// each world pose once, not once per question up the whole chain. The kept values come in three
// parts worked out apart, each only when asked for: the pose (position, rotation, scale), the
// world matrix (which children need for their poses) and its inverse. Setters keep the other
// space consistent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ah {

class SceneObject;

class Transform : public Object {
  public:
    explicit Transform(SceneObject& owner);
    ~Transform() override;

    SceneObject& Object() const { return *owner_; }
    const std::string& Name() const;

    // Local space (relative to the parent).
    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(math::Euler(e)); }

    // World space.
    Vec3 Position() const { return Pose().worldPosition_; }
    Quat Rotation() const { return Pose().worldRotation_; }
    Vec3 LossyScale() const { return Pose().worldScale_; }
    Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 e) { SetRotation(math::Euler(e)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Mat4 LocalToWorld() const { return Matrix().world_; }
    /// The inverse of LocalToWorld (glm::inverse of it, kept until the transform moves).
    const Mat4& WorldToLocal() const;
    /// Rotate by Euler degrees, in local space (default) or world space.
    void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void Translate(Vec3 delta, bool worldSpace = false);
    /// Point forward at a world position.
    void LookAt(Vec3 worldPosition, Vec3 up = Vec3(0, 1, 0));

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    /// Child by index; throws MissingReference when out of range.
    Transform& GetChild(int index) const;
    /// Direct child by name, or a "a/b/c" path below this one; nullptr when absent.
    Transform* Find(const std::string& nameOrPath) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int SiblingIndex() const;
    bool IsChildOf(const Transform& other) const;
    Transform& Root();

    /// Increments whenever this transform's local pose is set (physics uses it to see teleports).
    uint32_t ChangeStamp() const { return stamp_; }
    /// The sum of the change stamps from this transform up to `ancestor`, which is left out (up
    /// to the root when null); `reached` tells whether `ancestor` lies above. It grows whenever a
    /// pose on the way is set, so a reader that kept it sees a move of anything in between.
    uint64_t StampsUpTo(const Transform* ancestor, bool* reached = nullptr) const;
    /// Changes when the world pose may have changed (this or an ancestor was set or reparented)
    /// since the world pose was last read: whoever reads the pose after seeing a new value learns
    /// of every later change by the next one.
    uint32_t WorldVersion() const { return worldVersion_; }

    /// A watched transform is queued on its scene (Scene::TakeMovedTransforms) when its world pose
    /// may have changed: set, scaled or reparented, itself or an ancestor. Queued once until taken,
    /// so a watcher hears of each moved transform once per look, and of no other. Counted: each
    /// watcher adds itself and removes itself.
    void AddWatcher();
    void RemoveWatcher();

  private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    uint32_t stamp_ = 0;

    // The local pose or the parent changed. Spinners and wheels set a pose nobody read since the
    // last one many times a frame: then there is nothing more to mark.
    void Changed() {
        ++stamp_;
        if (fresh_) MarkWorldStale();
    }
    void MarkWorldStale();  // this and, where not stale already, everything below
    // Which kept world values are current. A child works its pose and matrix out from its
    // parent's matrix, so while a transform's matrix is stale nothing below it is current: a
    // change stops going down where it meets a stale matrix.
    enum : uint8_t { kPose = 1, kMatrix = 2, kInverse = 4 };
    const Transform& Pose() const {
        if (!(fresh_ & kPose)) ComputePose();
        return *this;
    }
    const Transform& Matrix() const {
        if (!(fresh_ & kMatrix)) ComputeMatrix();
        return *this;
    }
    void ComputePose() const;
    void ComputeMatrix() const;
    mutable Mat4 world_{1};
    mutable Mat4 worldInverse_{1};
    mutable Vec3 worldPosition_{0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1};
    mutable uint8_t fresh_ = 0;
    bool queued_ = false;  // in the scene's list of moved watched transforms
    uint16_t watchers_ = 0;
    uint32_t worldVersion_ = 1;
};

}  // namespace ah
