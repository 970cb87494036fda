// A camera's view and projection in GL conventions. Our world is X right, Y up, Z forward; GL eye
// space looks down -Z, so the view flips Z (which also flips triangle winding).
#pragma once

#include "platform/engine/Math.h"

namespace ah {
class Camera;
class Transform;
}  // namespace ah

namespace ah::render {

struct CameraView {
    Mat4 view{1};
    Mat4 proj{1};
    Mat4 viewProj{1};
    Mat4 cameraToWorld{1};
    Vec3 eye{0};
};

Mat4 ViewFor(const Transform& t);
CameraView ViewOf(const Camera& camera, float aspect);

}  // namespace ah::render
