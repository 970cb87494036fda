/*
 * Draws a scene's cameras with OpenGL ES: shadow map, lit world and sky, then optional overlay
 * shapes. Draw sets up GL objects on first use, binds the window or a multisampled target,
 * rebuilds meshes and textures when the render plan changes, and runs DrawCamera for the active
 * cameras in depth order before resolving into the window. The plan's group numbers index groups_
 * too, so both must come from the same generation. target_ names the framebuffer that passes
 * return to, and DrawOverlay reuses the last camera's matrix and the GL state Draw leaves behind.
 */
#include "platform/render/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>

#include "platform/engine/Camera.h"
#include "platform/engine/Light.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Scene.h"
#include "platform/render/GlShader.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/SceneShaders.h"
#include "platform/render/plan/CameraView.h"

namespace ah::render {
namespace {

// The day's palette, in linear values.
const Vec3 kSkyZenith(0.05f, 0.22f, 0.68f);
const Vec3 kSkyHorizon(0.45f, 0.62f, 0.86f);
const Vec3 kSkyGround(0.32f, 0.36f, 0.38f);
const Vec3 kAmbientSky(0.30f, 0.36f, 0.46f);
const Vec3 kAmbientGround(0.13f, 0.12f, 0.10f);
const Vec3 kSunTint(1.0f, 0.93f, 0.82f);

// 3 + 3 + 2 + 4 floats, 48 bytes a vertex. Upload writes them in this order, and its table of
// sizes must add up to the same number.
constexpr int kVertexFloats = 12;  // position, normal, uv, colour
constexpr GLsizei kInstanceStride = sizeof(InstanceData);

// Writes to the program in use, so glUseProgram must come first. The order of loc is the one
// LookUpSky fills in.
void SetSky(const int loc[5], Vec3 sunDir, Vec3 sunColor) {
    glUniform3f(loc[0], sunDir.x, sunDir.y, sunDir.z);
    glUniform3f(loc[1], sunColor.x, sunColor.y, sunColor.z);
    glUniform3f(loc[2], kSkyZenith.x, kSkyZenith.y, kSkyZenith.z);
    glUniform3f(loc[3], kSkyHorizon.x, kSkyHorizon.y, kSkyHorizon.z);
    glUniform3f(loc[4], kSkyGround.x, kSkyGround.y, kSkyGround.z);
}

void LookUpSky(const GlShader& s, int loc[5]) {
    loc[0] = s.Uniform("uSunDir");
    loc[1] = s.Uniform("uSunColor");
    loc[2] = s.Uniform("uSkyZenith");
    loc[3] = s.Uniform("uSkyHorizon");
    loc[4] = s.Uniform("uSkyGround");
}

}  // namespace

SceneRenderer::SceneRenderer(const std::string& assetsDir) : assetsDir_(assetsDir) {}

void SceneRenderer::Init() {
    if (initialised_) return;
    // Set before the work, so shaders that fail to compile are not tried again, and logged again,
    // each frame.
    initialised_ = true;
    textures_ = std::make_unique<GlTextureCache>(assetsDir_);
    world_ = std::make_unique<GlShader>(shaders::kWorldVertex, shaders::kWorldFragment, "world");
    shadow_ = std::make_unique<GlShader>(shaders::kShadowVertex, shaders::kShadowFragment, "shadow");
    sky_ = std::make_unique<GlShader>(shaders::kSkyVertex, shaders::kSkyFragment, "sky");
    overlay_ = std::make_unique<GlShader>(
        "#version 300 es\nlayout(location = 0) in vec3 aPos;\nuniform mat4 uMvp;\n"
        "void main() { gl_Position = uMvp * vec4(aPos, 1.0); }\n",
        "#version 300 es\nprecision mediump float;\nuniform vec4 uColor;\nout vec4 fragColor;\n"
        "void main() { fragColor = uColor; }\n",
        "overlay");
    wViewProj_ = world_->Uniform("uViewProj");
    wShadowViewProj_ = world_->Uniform("uShadowViewProj");
    wNormalOffset_ = world_->Uniform("uNormalOffset");
    wTex_ = world_->Uniform("uTex");
    wShadowMap_ = world_->Uniform("uShadowMap");
    wShadowTexel_ = world_->Uniform("uShadowTexel");
    wShadowFade_ = world_->Uniform("uShadowFade");
    wEye_ = world_->Uniform("uEye");
    wAmbientSky_ = world_->Uniform("uAmbientSky");
    wAmbientGround_ = world_->Uniform("uAmbientGround");
    wFog_ = world_->Uniform("uFogDensity");
    wEmissive_ = world_->Uniform("uEmissive");
    LookUpSky(*world_, wSun_);
    LookUpSky(*sky_, sSun_);
    sInvViewProj_ = sky_->Uniform("uInvViewProj");
    sEye_ = sky_->Uniform("uEye");
    shViewProj_ = shadow_->Uniform("uViewProj");
    oMvp_ = overlay_->Uniform("uMvp");
    oColor_ = overlay_->Uniform("uColor");

    glGenBuffers(1, &worldInstances_);
    glGenBuffers(1, &shadowInstances_);
    // Stays without attributes, since the sky draw reads no vertex buffer.
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &lineVao_);
    glBindVertexArray(lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // Room for the two end points of one line; DrawOverlay overwrites them for each line it draws.
    glBufferData(GL_ARRAY_BUFFER, 6 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    overlaySphere_ = Mesh::Make(Mesh::Shape::Sphere, Vec3(2));
    overlayCube_ = Mesh::Make(Mesh::Shape::Box, Vec3(1));
    // Not instanced: overlay shapes are drawn one by one with their own matrix, and no instance
    // buffer is bound for them.
    Upload(overlaySphere_, nullptr, false);
    Upload(overlayCube_, nullptr, false);
}

SceneRenderer::~SceneRenderer() {
    // Handles names that are still zero, so it can run before the test for Init. Like the rest of
    // the destructor it needs the GL context.
    FreeTarget();
    if (!initialised_) return;
    for (auto& [_, m] : meshes_) FreeMesh(m);
    glDeleteBuffers(1, &worldInstances_);
    glDeleteBuffers(1, &shadowInstances_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &lineVbo_);
    glDeleteVertexArrays(1, &lineVao_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

// Returns the count really used: asking for 8 where the driver's limit is 4 gives 4, and 0 or less
// gives 1. Needs a current GL context.
int SceneRenderer::SetSamples(int samples) {
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::clamp(samples, 1, std::max(1, most));
    // BindTarget returns early for a single sample and would not free the old target itself.
    if (samples_ == 1) FreeTarget();
    msaaWidth_ = msaaHeight_ = 0;  // made again at the next Draw
    return samples_;
}

void SceneRenderer::FreeTarget() {
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
    if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
    msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
    msaaWidth_ = msaaHeight_ = 0;
}

// Chooses where the frame is drawn: target_ becomes the multisampled framebuffer, or 0 for the
// window. The early return leaves the framebuffer binding untouched, so the window must be bound
// by then. Storage is made again only when the size differs from the last one that worked.
void SceneRenderer::BindTarget(int width, int height) {
    target_ = 0;
    if (samples_ <= 1 || width <= 0 || height <= 0) return;
    if (width != msaaWidth_ || height != msaaHeight_) {
        FreeTarget();
        // A resolve into the window needs the window's own colour format.
        GLint red = 8, alpha = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE,
                                              &red);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                              &alpha);
        // Red 5 gives RGB565; red 8 gives RGBA8 with alpha bits and RGB8 without.
        const GLenum format = red <= 5 ? GL_RGB565 : alpha > 0 ? GL_RGBA8 : GL_RGB8;
        glGenRenderbuffers(1, &msaaColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, format, width, height);
        glGenRenderbuffers(1, &msaaDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {  // the driver cannot: draw straight into the window from now on
            FreeTarget();
            samples_ = 1;
            return;
        }
        // Recorded only after the completeness check, so these sizes always describe a target that
        // exists.
        msaaWidth_ = width;
        msaaHeight_ = height;
        checkResolve_ = true;
    }
    target_ = msaaFbo_;
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
}

// Copies the multisampled picture into the window and leaves the window bound; does nothing when
// the frame was drawn there directly. Source and destination rectangles are the same because ES 3
// does not allow a multisampled blit to scale or shift.
void SceneRenderer::ResolveTarget() {
    if (!target_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (checkResolve_) {
        // Drops errors left by earlier calls, so that the check after the blit sees only the
        // blit's own.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    glBlitFramebuffer(0, 0, msaaWidth_, msaaHeight_, 0, 0, msaaWidth_, msaaHeight_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    if (checkResolve_) {  // once per target: a driver that refuses the resolve gets single samples
        checkResolve_ = false;
        if (glGetError() != GL_NO_ERROR) {
            Log::Warning("Multisampling is off: the driver cannot resolve into the window");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            FreeTarget();
            // From the next frame on, BindTarget takes its early return and draws into the window.
            samples_ = 1;
            target_ = 0;
            return;
        }
    }
    // The samples need not be kept: tiled GPUs then skip writing them back to memory.
    const GLenum discard[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
    // Must follow the blit, which still reads the samples; the multisampled framebuffer is still
    // the one bound for reading.
    glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, discard);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target_ = 0;
}

// Clears the window without Init, the plan or the shaders. The first enabled camera found gives
// the colour, and a dark grey stands in when there is none.
void SceneRenderer::DrawBackground(Scene& scene, int width, int height) {
    Color bg{0.1f, 0.1f, 0.12f, 1};
    for (Camera* c : scene.FindObjectsOfType<Camera>())
        if (c->IsEnabled()) {
            bg = c->backgroundColor;
            break;
        }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(bg.r, bg.g, bg.b, 1);
    // glClear leaves the depth buffer alone while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The overlay shader is left out on purpose of this test: DrawOverlay checks it itself, and the
// scene can be drawn without it.
bool SceneRenderer::IsValid() const {
    return initialised_ && world_ && world_->IsValid() && shadow_->IsValid() && sky_->IsValid();
}

// Frees the GL objects and their share of the byte count, but leaves the map entry; a caller that
// keeps using the map must erase it.
void SceneRenderer::FreeMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    stats_.bufferBytes -= m.bytes;
}

// Returns the buffers for a mesh, making them on first use. The mesh's address is the key, and the
// entry holds a shared pointer so that the address cannot pass to another mesh meanwhile. On a hit
// the colours and the instanced flag play no part. Rebuild keeps the address of the returned
// entry, so meshes_ must be a container whose elements stay in place when others are added or
// erased.
SceneRenderer::GpuMesh& SceneRenderer::Upload(const std::shared_ptr<Mesh>& meshPtr,
                                              const std::vector<Color>* colours, bool instanced) {
    auto it = meshes_.find(meshPtr.get());
    if (it != meshes_.end()) {
        it->second.used = true;
        return it->second;
    }
    const Mesh& mesh = *meshPtr;
    GpuMesh g;
    g.mesh = meshPtr;
    std::vector<float> v;
    v.reserve(mesh.positions.size() * kVertexFloats);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3 p = mesh.positions[i];
        // Short attribute arrays are filled up: an upward normal and a zero uv for vertices past
        // their end, and likewise a default colour when a colour list is given.
        Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
        Color c = colours ? (i < colours->size() ? (*colours)[i] : Color{}) : VertexColour(mesh, i);
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    // Indices that point past the vertices would read outside the buffer: drop those triangles.
    std::vector<uint32_t> idx;
    idx.reserve(mesh.indices.size());
    // Written as t + 2 < size so that an empty list cannot wrap below zero. Seven indices give the
    // triangles at 0 and 3, and the odd last index is ignored.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        if (mesh.indices[t] < mesh.positions.size() && mesh.indices[t + 1] < mesh.positions.size() &&
            mesh.indices[t + 2] < mesh.positions.size())
            idx.insert(idx.end(), {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]});
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    // This binding is recorded in the vertex array, so it has to happen while that array is bound,
    // and draws then need only bind the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = kVertexFloats * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        // Byte offsets run 0, 12, 24 and 32 for position, normal, uv and colour.
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
    // Locations 4 to 9 advance once per instance. Their pointers are left to DrawList, which must
    // set them before such an array is drawn.
    for (GLuint a = 4; a < (instanced ? 10u : 4u); ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(idx.size());
    g.bytes = static_cast<int64_t>(v.size() * sizeof(float) + idx.size() * sizeof(uint32_t));
    stats_.bufferBytes += g.bytes;
    // A running total that FreeMesh does not lower, unlike bufferBytes above.
    stats_.uploadedBytes += g.bytes;
    return meshes_[meshPtr.get()] = std::move(g);
}

// Brings the GPU side in line with the plan's groups by marking and sweeping: clear the marks,
// touch what is needed, free the rest. The sweep has to come after the loop over the groups, or
// meshes shared with the previous lists would be freed and uploaded again.
void SceneRenderer::Rebuild() {
    // Everything the new lists do not use goes: the previous scene's meshes and pictures.
    ++stats_.rebuilds;
    for (auto& [_, m] : meshes_) m.used = false;
    // No group refers to the overlay meshes, so they are marked by hand; swept away, they would
    // make the lookup in DrawOverlay throw.
    Upload(overlaySphere_, nullptr, false);
    Upload(overlayCube_, nullptr, false);
    const auto& groups = plan_.Groups();
    // Same length and order as the plan's groups, because a draw call's group number is used on
    // both.
    groups_.assign(groups.size(), GpuGroup{});
    for (size_t i = 0; i < groups.size(); ++i) {
        const DrawGroup& g = groups[i];
        // A merged group brings its own colour list; for others the colours come from the mesh.
        groups_[i].mesh = &Upload(g.mesh, g.merged ? &g.colours : nullptr, true);
        groups_[i].texture = textures_->Get(g.look.texture, g.look.clamp);
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.used) {
            FreeMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // Only after the loop has asked for the textures still needed, since those requests are what
    // keeps them alive.
    textures_->ReleaseUnused();
    plan_.Reserve(worldList_);
    plan_.Reserve(shadowList_);
    cameras_.reserve(plan_.Cameras().size());
    // Draw compares this with the plan's generation to notice that the lists changed since the
    // last upload.
    uploadedGeneration_ = plan_.Generation();
}

// Made when the first caster shows up, with the map size set at that time. Leaves the window
// framebuffer bound, so the caller must bind the shadow framebuffer afterwards.
void SceneRenderer::EnsureShadowMap() {
    if (shadowFbo_) return;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSettings_.mapSize, shadowSettings_.mapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the result of a depth comparison, blended by the linear filter. Without the
    // compare mode, ES 3 treats a linearly filtered depth texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    GLenum none = GL_NONE;
    // There is no colour attachment, so colour output is switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Renders one frame into the window. The order matters: Init before anything that uses GL objects,
// the plan's sync and any Rebuild before draw lists are collected, and the resolve after the last
// camera.
void SceneRenderer::Draw(Scene& scene, int width, int height) {
    auto start = std::chrono::steady_clock::now();
    Init();
    stats_.drawCalls = stats_.shadowDrawCalls = 0;
    stats_.triangles = 0;
    BindTarget(width, height);
    glViewport(0, 0, width, height);
    // Stays false when no camera is drawn, which keeps DrawOverlay from using an old frame's
    // matrix.
    haveView_ = false;
    if (plan_.Sync(scene) || uploadedGeneration_ != plan_.Generation()) Rebuild();
    plan_.Update();

    cameras_.clear();
    for (Camera* c : plan_.Cameras())
        if (c->IsEnabled() && c->Object().ActiveInHierarchy()) cameras_.push_back(c);
    // Few cameras: an insertion sort keeps equal depths in hierarchy order and allocates nothing.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    // The camera with the lowest depth draws first and gives the clear colour; later cameras clear
    // only depth and paint over it.
    Color bg = cameras_.empty() ? Color{0.1f, 0.1f, 0.12f, 1} : cameras_.front()->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (IsValid() && !cameras_.empty()) {
        // Fallback sun for scenes without a usable directional light. sunDir_ points towards the
        // sun, against the light's travel.
        sunDir_ = glm::normalize(Vec3(-0.3f, 1.f, -0.4f));
        sunColor_ = kSunTint * 2.0f;
        // The first active directional light wins and the rest are ignored. A white light of
        // intensity 0.1 is raised to 0.3, giving a red part of 1 x 2 x 0.3 = 0.6.
        for (Light* l : plan_.Lights())
            if (l->IsEnabled() && l->Object().ActiveInHierarchy() && l->type == Light::Type::Directional) {
                Vec3 f = l->Xform().Forward();
                // A zero-length direction cannot be normalised; the fallback direction is kept
                // then.
                if (glm::length(f) > 1e-6f) sunDir_ = -glm::normalize(f);
                // Scene lights are authored for an unlit look: keep the sun bright enough for ours.
                sunColor_ = Vec3(l->color.r, l->color.g, l->color.b) * kSunTint * 2.0f *
                            std::clamp(l->intensity, 0.3f, 2.f);
                break;
            }
        float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
        for (size_t i = 0; i < cameras_.size(); ++i) DrawCamera(*cameras_[i], aspect, i == 0, width, height);
    }
    // Leaves a fixed state for whatever draws next. DrawOverlay counts on the blending set here,
    // as it does not enable it itself.
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    ResolveTarget();
    stats_.meshes = static_cast<int>(meshes_.size());
    stats_.textures = textures_->Count();
    // An estimate: 4 bytes per shadow texel, and 8 per sample for colour and depth. A 1280 x 720
    // target with 4 samples counts 29491200 bytes; without a target its width and height are 0 and
    // the term vanishes. The int64_t factors come first so the products do not overflow int.
    stats_.textureBytes = textures_->Bytes() +
                          (shadowTex_ ? int64_t{4} * shadowSettings_.mapSize * shadowSettings_.mapSize : 0) +
                          int64_t{8} * samples_ * msaaWidth_ * msaaHeight_;
    // Time spent on the CPU only, including a Rebuild; GPU work may still be running.
    stats_.cpuMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Fills an instance buffer from a draw list. The capacity belongs to that buffer and only grows,
// starting at 4096 bytes: from 0, a list of 1000 bytes makes it 4096, and a later one of 10000
// adds 5904 to the count.
void SceneRenderer::UploadInstances(const render::DrawList& list, unsigned vbo, int64_t& capacity) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    auto bytes = static_cast<int64_t>(list.instances.size() * sizeof(InstanceData));
    if (bytes > capacity) {
        stats_.bufferBytes += std::max<int64_t>(bytes, 4096) - capacity;
        capacity = std::max<int64_t>(bytes, 4096);
    }
    // A fresh store each frame: the driver need not wait for last frame's draws to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.instances.data());
}

// Issues a collected list's instanced draws. The caller must have uploaded the same list to
// instanceVbo and made the matching program current, as the emissive uniform is written here.
void SceneRenderer::DrawList(const render::DrawList& list, unsigned instanceVbo, bool shadowPass) {
    auto drawCalls = [&](const std::vector<DrawCall>& calls, bool blended) {
        for (const DrawCall& c : calls) {
            const GpuGroup& g = groups_[static_cast<size_t>(c.group)];
            // An empty mesh, or one whose triangles were all dropped by Upload, has nothing to
            // draw.
            if (!g.mesh || g.mesh->indexCount == 0) continue;
            glBindVertexArray(g.mesh->vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            // ES 3 has no first-instance argument for draws, so the attribute pointers are moved
            // instead: a call starting at instance 10 reads from byte 10 * sizeof(InstanceData).
            // The six Vec4 pointers match the locations enabled in Upload.
            auto base = static_cast<size_t>(c.firstInstance) * sizeof(InstanceData);
            for (GLuint a = 0; a < 6; ++a)
                glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                      reinterpret_cast<void*>(base + a * sizeof(Vec4)));
            if (!shadowPass) {
                const DrawGroup& dg = plan_.Groups()[static_cast<size_t>(c.group)];
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, g.texture);
                glUniform1f(wEmissive_, dg.look.emissive);
                // Blended surfaces are tested against depth but do not write it, so one does not
                // hide another drawn after it. Writes are switched on again after the list.
                if (blended) glDepthMask(GL_FALSE);
            }
            glDrawElementsInstanced(GL_TRIANGLES, g.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    c.instanceCount);
            ++stats_.drawCalls;
            if (shadowPass) ++stats_.shadowDrawCalls;
            stats_.triangles += static_cast<int64_t>(g.mesh->indexCount / 3) * c.instanceCount;
        }
    };
    glDisable(GL_BLEND);
    drawCalls(list.opaque, false);
    // Transparent groups are not drawn into the shadow map, so they cast no shadow.
    if (shadowPass) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawCalls(list.transparent, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws one camera into target_: shadow map first, as the world pass reads it, then the world,
// then the sky. Depth writes must be on at entry, or the depth clears would do nothing.
void SceneRenderer::DrawCamera(const Camera& camera, float aspect, bool first, int width, int height) {
    CameraView view = ViewOf(camera, aspect);
    // Overwritten by each camera, so the overlay ends up with the view of the one drawn last.
    lastViewProj_ = view.viewProj;
    haveView_ = true;
    // Keeps the colours of earlier cameras, while their depth no longer hides this camera's
    // objects.
    if (!first) glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // the Z flip of the view reverses winding, and planes are one-sided
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    // Shadow pass: the casters the sun sees around the camera's near view.
    float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    ShadowFit fit =
        FitShadow(view.cameraToWorld, camera.fieldOfView, aspect, nearPlane, -sunDir_, shadowSettings_);
    plan_.Collect(Frustum::FromViewProj(fit.viewProj), view.eye, shadowList_, true);
    const bool shadows = !shadowList_.opaque.empty();  // nothing casts: no pass, no map lookups
    if (shadows) {
        EnsureShadowMap();
        UploadInstances(shadowList_, shadowInstances_, shadowCapacity_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, shadowSettings_.mapSize, shadowSettings_.mapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(shadow_->Program());
        glUniformMatrix4fv(shViewProj_, 1, GL_FALSE, &fit.viewProj[0][0]);
        // Pushes the stored depths slightly away from the sun, so that lit surfaces do not shadow
        // themselves through rounding.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.f);
        DrawList(shadowList_, shadowInstances_, true);
        glDisable(GL_POLYGON_OFFSET_FILL);
        // The shadow pass changed both framebuffer and viewport; without restoring them the world
        // would be drawn into the shadow map.
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        glViewport(0, 0, width, height);
    }

    // World pass.
    plan_.Collect(Frustum::FromViewProj(view.viewProj), view.eye, worldList_, false);
    UploadInstances(worldList_, worldInstances_, worldCapacity_);
    glUseProgram(world_->Program());
    glUniformMatrix4fv(wViewProj_, 1, GL_FALSE, &view.viewProj[0][0]);
    glUniformMatrix4fv(wShadowViewProj_, 1, GL_FALSE, &fit.viewProj[0][0]);
    // One and a half times the fit's texel size: 0.04 gives an offset of 0.06.
    glUniform1f(wNormalOffset_, fit.texelWorld * 1.5f);
    glUniform1i(wTex_, 0);
    glUniform1i(wShadowMap_, 1);
    // A 2048 map gives 1/2048, about 0.00049. Zero tells the shader that this camera has no shadow
    // map to read.
    glUniform1f(wShadowTexel_, shadows ? 1.f / static_cast<float>(shadowSettings_.mapSize) : 0.f);
    glUniform1f(wShadowFade_, shadowSettings_.distance);
    glUniform3f(wEye_, view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(wAmbientSky_, kAmbientSky.x, kAmbientSky.y, kAmbientSky.z);
    glUniform3f(wAmbientGround_, kAmbientGround.x, kAmbientGround.y, kAmbientGround.z);
    // Fog thickens towards the far plane, so the world's edge melts into the sky.
    float fogRange = std::min(std::max(camera.farClipPlane, 50.f), 650.f);
    glUniform1f(wFog_, 1.1f / fogRange);
    SetSky(wSun_, sunDir_, sunColor_);
    // Unit 1 holds the shadow map and unit 0 the material pictures, as set in the sampler uniforms
    // above. DrawList rebinds unit 0 only.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    DrawList(worldList_, worldInstances_, false);
    glActiveTexture(GL_TEXTURE1);
    // Unbound so the map is not still set up for reading when the next camera renders into it.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    // Sky last, behind everything: only uncovered pixels pass the depth test.
    if (first) {
        glUseProgram(sky_->Program());
        Mat4 inv = glm::inverse(view.viewProj);
        glUniformMatrix4fv(sInvViewProj_, 1, GL_FALSE, &inv[0][0]);
        glUniform3f(sEye_, view.eye.x, view.eye.y, view.eye.z);
        SetSky(sSun_, sunDir_, sunColor_);
        glDepthMask(GL_FALSE);
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        ++stats_.drawCalls;
        stats_.triangles += 1;
    }
}

// Draws shapes over the finished frame, in list order. Call it after Draw: by then the window is
// bound, the viewport is set and blending is on. The haveView_ test comes first because overlay_
// exists only after Init.
void SceneRenderer::DrawOverlay(const std::vector<OverlayShape>& shapes) {
    if (!haveView_ || shapes.empty() || !overlay_->IsValid()) return;
    glUseProgram(overlay_->Program());
    // Shapes show even where the scene would hide them.
    glDisable(GL_DEPTH_TEST);
    for (const OverlayShape& sh : shapes) {
        glUniform4f(oColor_, sh.color.r, sh.color.g, sh.color.b, sh.color.a);
        if (sh.kind == OverlayShape::Kind::Line) {
            const float pts[] = {sh.from.x, sh.from.y, sh.from.z, sh.to.x, sh.to.y, sh.to.z};
            // Line end points are already in world space, so the camera matrix is used without a
            // model matrix.
            glUniformMatrix4fv(oMvp_, 1, GL_FALSE, &lastViewProj_[0][0]);
            glBindVertexArray(lineVao_);
            glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
            glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof pts, pts);
            glDrawArrays(GL_LINES, 0, 2);
            continue;
        }
        // Unit shapes scaled: a sphere of radius 1, a cube of edge 1.
        const GpuMesh& g =
            meshes_.at(sh.kind == OverlayShape::Kind::Sphere ? overlaySphere_.get() : overlayCube_.get());
        // Scales first, then moves to sh.from. A size of 0.5 makes a sphere of radius 0.5, but a
        // cube of edge 0.5, which reaches only 0.25 from its centre.
        Mat4 mvp = lastViewProj_ * glm::translate(Mat4(1), sh.from) * glm::scale(Mat4(1), Vec3(sh.size));
        glUniformMatrix4fv(oMvp_, 1, GL_FALSE, &mvp[0][0]);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    // Returns the depth test to the state in which Draw left it.
    glEnable(GL_DEPTH_TEST);
}

}  // namespace ah::render
