/*
 * Draws two lines of render statistics as plain triangles, one small square for each lit glyph
 * pixel. The constructor builds the shader and a vertex array tied to one buffer. Each Draw
 * formats the figures, refills quads_ with a backing plate followed by the text, uploads the lot
 * once and draws it in two colour ranges. Positions are in pixels with y running down, and the
 * vertex shader flips them into clip space. Construction, drawing and destruction all need the GL
 * context to be current.
 */
#include "platform/render/StatsOverlay.h"

#include <GLES3/gl3.h>

#include <cstdio>

#include "platform/render/GlShader.h"
#include "platform/render/SceneRenderer.h"

namespace ah::render {
namespace {

// 5x7 glyphs, one byte per row, high bit on the left (bits 4..0).
struct Glyph {
    char c;
    // Row value 12 is binary 01100, so it lights columns 1 and 2 of the five.
    unsigned char rows[7];
};
const Glyph kGlyphs[] = {
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {':', {0, 12, 12, 0, 12, 12, 0}},
    {'a', {0, 0, 14, 1, 15, 17, 15}},    {'c', {0, 0, 14, 16, 16, 17, 14}},
    {'d', {1, 1, 13, 19, 17, 17, 15}},   {'e', {0, 0, 14, 17, 31, 16, 14}},
    {'f', {6, 9, 8, 28, 8, 8, 8}},       {'i', {4, 0, 12, 4, 4, 4, 14}},
    {'l', {12, 4, 4, 4, 4, 4, 14}},      {'m', {0, 0, 26, 21, 21, 17, 17}},
    {'r', {0, 0, 22, 25, 16, 16, 16}},   {'s', {0, 0, 14, 16, 14, 1, 30}},
    {'t', {8, 8, 28, 8, 8, 9, 6}},       {'w', {0, 0, 17, 17, 21, 21, 10}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'i', {4, 0, 12, 4, 4, 4, 14}},      {'x', {0, 0, 17, 10, 4, 10, 17}},
    {'h', {16, 16, 22, 25, 17, 17, 17}}, {'o', {0, 0, 14, 17, 17, 17, 14}},
};

// A linear search that returns null for a character without a glyph; Text relies on that for
// spaces.
const Glyph* Find(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

}  // namespace

StatsOverlay::StatsOverlay() {
    shader_ = std::make_unique<GlShader>(
        "#version 300 es\nlayout(location = 0) in vec2 aPos;\nuniform vec2 uScreen;\n"
        "void main() { gl_Position = vec4(aPos / uScreen * vec2(2.0, -2.0) + vec2(-1.0, 1.0), 0.0, 1.0); }\n",
        "#version 300 es\nprecision mediump float;\nuniform vec4 uColor;\nout vec4 fragColor;\n"
        "void main() { fragColor = uColor; }\n",
        "stats");
    uScreen_ = shader_->Uniform("uScreen");
    uColor_ = shader_->Uniform("uColor");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this moment, so Draw can refill vbo_ later
    // without describing the attribute again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    // Counted in floats: at 12 per lit pixel this holds about 1365 pixels before the vector has to
    // grow.
    quads_.reserve(16384);
}

StatsOverlay::~StatsOverlay() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// Appends to quads_ without clearing it, so lines add up until Draw uploads them. A character
// advances 6 * px: five columns and one of spacing.
void StatsOverlay::Text(const char* s, float x, float y, float px) {
    for (; *s; ++s, x += 6 * px) {
        const Glyph* g = Find(*s);
        if (!g) continue;  // spaces and unknown characters leave a gap
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                // 16 >> col walks from bit 4 to bit 0, so column 0 is the leftmost pixel.
                if (!(g->rows[row] & (16 >> col))) continue;
                float x0 = x + static_cast<float>(col) * px, y0 = y + static_cast<float>(row) * px;
                float x1 = x0 + px, y1 = y0 + px;
                quads_.insert(quads_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
            }
    }
}

void StatsOverlay::Draw(double frameMs, const RenderStats& st, int width, int height) {
    if (!shader_->IsValid() || width <= 0 || height <= 0) return;
    char line1[96], line2[96];
    std::snprintf(line1, sizeof line1, "frame %.2f ms  cpu %.2f ms", frameMs, st.cpuMs);
    std::snprintf(line2, sizeof line2, "draws %d  shadow %d  tris %lld  mem %.1f MiB", st.drawCalls,
                  st.shadowDrawCalls, static_cast<long long>(st.triangles),
                  static_cast<double>(st.textureBytes + st.bufferBytes) / (1024.0 * 1024.0));
    float px = height >= 1000 ? 3.f : 2.f;
    quads_.clear();
    float x = 12, y = 12;
    // A dark backing plate first, then the glyphs.
    float w = 6 * px * 46, h = 20 * px;
    quads_.insert(quads_.end(),
                  {x - 6, y - 6, x + w, y - 6, x + w, y + h, x - 6, y - 6, x + w, y + h, x - 6, y + h});
    // Two floats make a vertex, so this is 6: the plate's vertex count and also the index where
    // the text starts.
    const size_t plate = quads_.size() / 2;
    Text(line1, x, y, px);
    Text(line2, x, y + 10 * px, px);
    glUseProgram(shader_->Program());
    glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(float)), quads_.data(),
                 GL_STREAM_DRAW);
    // The colour is a uniform, not a vertex attribute, so plate and text need separate draw calls
    // from the same buffer.
    glUniform4f(uColor_, 0, 0, 0, 0.55f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(plate));
    glUniform4f(uColor_, 1, 1, 0.6f, 1);
    glDrawArrays(GL_TRIANGLES, static_cast<GLsizei>(plate), static_cast<GLsizei>(quads_.size() / 2 - plate));
    glBindVertexArray(0);
    // The depth test comes back on for later drawing, while blending stays enabled.
    glEnable(GL_DEPTH_TEST);
}

}  // namespace ah::render
