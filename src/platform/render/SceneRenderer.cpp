#include "platform/render/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Light.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/render/GlShader.h"

namespace ah::render {
namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uModel;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = mat3(uModel) * aNormal;
    vUv = aUv;
    gl_Position = uMvp * vec4(aPos, 1.0);
})";

// Materials carry no pictures here; a material that names a texture gets a soft procedural
// pattern so that texture offsets (scrolling roads, water) still show movement.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uOffset;   // xy: texture offset, z: 1 when the material names a texture
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -normalize(uLightDir)), 0.0);
    float light = 0.45 + 0.55 * diffuse;
    vec3 c = uColor.rgb;
    if (uOffset.z > 0.5) {
        vec2 uv = fract((vUv + uOffset.xy) * 4.0);
        c *= 0.85 + 0.15 * step(0.5, uv.x) * step(0.5, uv.y);
    }
    fragColor = vec4(c * light, uColor.a);
})";

const char* kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); })";

const char* kOverlayFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; })";

// Our world is X right, Y up, Z forward; GL eye space looks down -Z.
Mat4 ViewFor(const Transform& t) {
    Mat4 camToWorld = glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(camToWorld);
}

}  // namespace

SceneRenderer::SceneRenderer() {
    shader_ = std::make_unique<GlShader>(kVertex, kFragment, "scene");
    uMvp_ = shader_->Uniform("uMvp");
    uModel_ = shader_->Uniform("uModel");
    uColor_ = shader_->Uniform("uColor");
    uLightDir_ = shader_->Uniform("uLightDir");
    uOffset_ = shader_->Uniform("uOffset");
    overlayShader_ = std::make_unique<GlShader>(kOverlayVertex, kOverlayFragment, "overlay");
    uOverlayMvp_ = overlayShader_->Uniform("uMvp");
    uOverlayColor_ = overlayShader_->Uniform("uColor");
    glGenVertexArrays(1, &lineVao_);
    glBindVertexArray(lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, 6 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &lineVbo_);
    glDeleteVertexArrays(1, &lineVao_);
    for (auto& [_, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
}

bool SceneRenderer::IsValid() const { return shader_ && shader_->IsValid(); }

const SceneRenderer::GpuMesh& SceneRenderer::Upload(const Mesh& mesh) {
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end() && it->second.indexCount == static_cast<int>(mesh.indices.size())) return it->second;
    GpuMesh g;
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * 8);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3 p = mesh.positions[i];
        Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(mesh.indices.size());
    if (it != meshes_.end()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
    }
    return meshes_[&mesh] = g;
}

void SceneRenderer::Draw(Scene& scene, int width, int height) {
    glViewport(0, 0, width, height);
    std::vector<Camera*> cameras;
    for (Camera* c : scene.FindObjectsOfType<Camera>())
        if (c->IsEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    haveView_ = false;
    Color bg = cameras.empty() ? Color{0.1f, 0.1f, 0.12f, 1} : cameras.front()->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!IsValid() || cameras.empty()) return;

    lightDir_ = Vec3(0.3f, -1.f, 0.4f);
    for (Light* l : scene.FindObjectsOfType<Light>())
        if (l->IsEnabled() && l->type == Light::Type::Directional) {
            lightDir_ = l->Xform().Forward();
            break;
        }
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
    for (size_t i = 0; i < cameras.size(); ++i) {
        if (i > 0) glClear(GL_DEPTH_BUFFER_BIT);
        DrawFrom(scene, *cameras[i], aspect);
    }
}

void SceneRenderer::DrawFrom(Scene& scene, Camera& camera, float aspect) {
    Mat4 proj = glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClipPlane, camera.farClipPlane);
    Mat4 viewProj = proj * ViewFor(camera.Xform());
    lastViewProj_ = viewProj;
    haveView_ = true;
    glUseProgram(shader_->Program());
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // the Z flip of the view reverses winding; planes are one-sided anyway
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUniform3f(uLightDir_, lightDir_.x, lightDir_.y, lightDir_.z);
    for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        if (!r->IsEnabled() || !r->mesh || r->mesh->indices.empty()) continue;
        const GpuMesh& g = Upload(*r->mesh);
        Mat4 model = r->Xform().LocalToWorld();
        Mat4 mvp = viewProj * model;
        Material m = r->GetMaterialCopy();
        Vec2 offset = m.GetTextureOffset("_MainTex");
        glUniformMatrix4fv(uMvp_, 1, GL_FALSE, &mvp[0][0]);
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, &model[0][0]);
        glUniform4f(uColor_, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform3f(uOffset_, offset.x, offset.y, m.texture.empty() ? 0.f : 1.f);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

}  // namespace ah::render

namespace ah::render {

void SceneRenderer::DrawOverlay(const std::vector<OverlayShape>& shapes) {
    if (!haveView_ || shapes.empty() || !overlayShader_->IsValid()) return;
    glUseProgram(overlayShader_->Program());
    glDisable(GL_DEPTH_TEST);
    for (const OverlayShape& sh : shapes) {
        glUniform4f(uOverlayColor_, sh.color.r, sh.color.g, sh.color.b, sh.color.a);
        if (sh.kind == OverlayShape::Kind::Line) {
            const float pts[] = {sh.from.x, sh.from.y, sh.from.z, sh.to.x, sh.to.y, sh.to.z};
            glUniformMatrix4fv(uOverlayMvp_, 1, GL_FALSE, &lastViewProj_[0][0]);
            glBindVertexArray(lineVao_);
            glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
            glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof pts, pts);
            glDrawArrays(GL_LINES, 0, 2);
            continue;
        }
        auto mesh = Mesh::Make(sh.kind == OverlayShape::Kind::Sphere ? Mesh::Shape::Sphere : Mesh::Shape::Box,
                               Vec3(sh.kind == OverlayShape::Kind::Sphere ? sh.size * 2 : sh.size));
        const GpuMesh& g = Upload(*mesh);
        Mat4 mvp = lastViewProj_ * glm::translate(Mat4(1), sh.from);
        glUniformMatrix4fv(uOverlayMvp_, 1, GL_FALSE, &mvp[0][0]);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace ah::render
