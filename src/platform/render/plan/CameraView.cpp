/*
 * Builds the GL view matrix by inverting a camera-to-world matrix made of position and rotation
 * alone, so the transform's scale plays no part, then flipping Z.
 */
#include "platform/render/plan/CameraView.h"

#include "platform/engine/Camera.h"

namespace ah::render {

Mat4 ViewFor(const Transform& t) {
    Mat4 camToWorld = glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(camToWorld);
}

CameraView ViewOf(const Camera& camera, float aspect) {
    CameraView v;
    const Transform& t = camera.Xform();
    v.eye = t.Position();
    v.cameraToWorld = glm::translate(Mat4(1), v.eye) * glm::mat4_cast(t.Rotation());
    v.view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(v.cameraToWorld);
    // The floors keep the perspective division finite: near 0 and far 0 become 0.001 and 0.00101.
    float nearPlane = std::max(camera.nearClipPlane, 0.001f);
    float farPlane = std::max(camera.farClipPlane, nearPlane * 1.01f);
    v.proj = glm::perspective(glm::radians(glm::clamp(camera.fieldOfView, 1.f, 179.f)),
                              std::max(aspect, 0.01f), nearPlane, farPlane);
    v.viewProj = v.proj * v.view;
    return v;
}

}  // namespace ah::render
