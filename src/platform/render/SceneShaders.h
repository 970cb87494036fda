// GLSL ES 3.00 sources of the world's passes. Colours arrive as sRGB (scene files and pictures);
// light is summed on linear values and the result is encoded back to sRGB on output.
#pragma once

namespace ah::render::shaders {

// Mesh vertex attributes 0-3, per-instance attributes 4-9 (see InstanceData).
#define AH_INSTANCED_INPUTS                   \
    "layout(location = 0) in vec3 aPos;\n"    \
    "layout(location = 1) in vec3 aNormal;\n" \
    "layout(location = 2) in vec2 aUv;\n"     \
    "layout(location = 3) in vec4 aColor;\n"  \
    "layout(location = 4) in vec4 iModel0;\n" \
    "layout(location = 5) in vec4 iModel1;\n" \
    "layout(location = 6) in vec4 iModel2;\n" \
    "layout(location = 7) in vec4 iModel3;\n" \
    "layout(location = 8) in vec4 iColor;\n"  \
    "layout(location = 9) in vec4 iUv;\n"

// The sky's colour in a world direction; the fog uses it too, so distant ground fades into it.
#define AH_SKY_FUNCTION                                                                            \
    "uniform vec3 uSunDir;\n" /* towards the sun */                                                \
    "uniform vec3 uSunColor;\n"                                                                    \
    "uniform vec3 uSkyZenith;\n"                                                                   \
    "uniform vec3 uSkyHorizon;\n"                                                                  \
    "uniform vec3 uSkyGround;\n"                                                                   \
    "vec3 SkyColour(vec3 d, float sunDisc) {\n"                                                    \
    "    float h = d.y;\n"                                                                         \
    "    vec3 c = h >= 0.0 ? mix(uSkyHorizon, uSkyZenith, pow(h, 0.6))\n"                          \
    "                      : mix(uSkyHorizon, uSkyGround, clamp(pow(-h, 0.5) * 1.5, 0.0, 1.0));\n" \
    "    float s = max(dot(d, uSunDir), 0.0);\n"                                                   \
    "    c += uSunColor * (0.22 * pow(s, 10.0) + 0.35 * pow(s, 90.0));\n"                          \
    "    c += uSunColor * sunDisc * 12.0 * smoothstep(0.9994, 0.9997, s);\n"                       \
    "    return c;\n"                                                                              \
    "}\n"

// Filmic curve (a fit of the ACES one): bright sunlit surfaces roll off instead of clipping to white,
// then the sRGB encoding for the display.
#define AH_OUTPUT_FUNCTION                                                                 \
    "vec3 ToDisplay(vec3 x) {\n"                                                           \
    "    x = max(x, vec3(0.0));\n"                                                         \
    "    x = clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);\n" \
    "    return pow(x, vec3(1.0 / 2.2));\n"                                                \
    "}\n"

inline const char* kWorldVertex =
    "#version 300 es\n" AH_INSTANCED_INPUTS
    "uniform mat4 uViewProj;\n"
    "uniform mat4 uShadowViewProj;\n"
    "uniform float uNormalOffset;\n"
    "out vec3 vWorld;\n"
    "out vec3 vNormal;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "out vec4 vShadow;\n"
    "void main() {\n"
    "    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);\n"
    "    vec4 world = model * vec4(aPos, 1.0);\n"
    "    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);\n"
    "    vWorld = world.xyz;\n"
    "    vNormal = n;\n"
    "    vUv = aUv * iUv.xy + iUv.zw;\n"
    "    vColor = aColor * iColor;\n"
    // Receivers look up the map a little off their surface: no acne, no detached shadows.
    "    vShadow = uShadowViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);\n"
    "    gl_Position = uViewProj * world;\n"
    "}\n";

inline const char* kWorldFragment =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp sampler2DShadow;\n"
    "in vec3 vWorld;\n"
    "in vec3 vNormal;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "in vec4 vShadow;\n"
    "uniform sampler2D uTex;\n"
    "uniform sampler2DShadow uShadowMap;\n"
    "uniform float uShadowTexel;\n"  // in shadow-map uv units; 0: no shadows
    "uniform float uShadowFade;\n"   // distance at which shadows have faded out
    "uniform vec3 uEye;\n"
    "uniform vec3 uAmbientSky;\n"
    "uniform vec3 uAmbientGround;\n"
    "uniform float uFogDensity;\n"
    "uniform float uEmissive;\n" AH_SKY_FUNCTION AH_OUTPUT_FUNCTION
    "out vec4 fragColor;\n"
    "float Lit() {\n"
    "    if (uShadowTexel <= 0.0) return 1.0;\n"
    "    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;\n"
    "    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;\n"
    // 3x3 taps on a filtered comparison: a soft edge about four texels wide.
    "    float s = 0.0;\n"
    "    for (int x = -1; x <= 1; ++x)\n"
    "        for (int y = -1; y <= 1; ++y)\n"
    "            s += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.5, p.z - "
    "0.0008));\n"
    "    s /= 9.0;\n"
    "    float fade = smoothstep(uShadowFade * 0.8, uShadowFade, length(vWorld - uEye));\n"
    "    return mix(s, 1.0, fade);\n"
    "}\n"
    "void main() {\n"
    "    vec4 tex = texture(uTex, vUv);\n"
    "    vec4 base = vec4(pow(vColor.rgb, vec3(2.2)), vColor.a) * tex;\n"
    "    vec3 toEye = uEye - vWorld;\n"
    "    float dist = length(toEye);\n"
    "    vec3 n = normalize(vNormal);\n"
    "    if (dot(n, toEye) < 0.0) n = -n;\n"  // two-sided: planes and open meshes light from either side
    "    float sun = max(dot(n, uSunDir), 0.0) * Lit();\n"
    "    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);\n"
    "    vec3 c = base.rgb * (ambient + uSunColor * sun) + base.rgb * uEmissive;\n"
    "    float fog = 1.0 - exp(-pow(dist * uFogDensity, 2.0));\n"
    "    fog *= 1.0 - 0.6 * clamp(uEmissive, 0.0, 1.0);\n"  // glowing markers carry further
    "    c = mix(c, SkyColour(-toEye / max(dist, 1e-4), 0.0), fog);\n"
    "    fragColor = vec4(ToDisplay(c), base.a);\n"
    "}\n";

inline const char* kShadowVertex =
    "#version 300 es\n" AH_INSTANCED_INPUTS
    "uniform mat4 uViewProj;\n"
    "void main() {\n"
    "    gl_Position = uViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0));\n"
    "}\n";

inline const char* kShadowFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "void main() {}\n";

// One triangle over the screen at the far plane; the direction through each pixel picks the colour.
inline const char* kSkyVertex =
    "#version 300 es\n"
    "uniform mat4 uInvViewProj;\n"
    "out vec3 vFar;\n"
    "void main() {\n"
    "    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;\n"
    "    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);\n"
    "    vFar = far.xyz / far.w;\n"
    "    gl_Position = vec4(p, 1.0, 1.0);\n"
    "}\n";

inline const char* kSkyFragment =
    "#version 300 es\n"
    "precision highp float;\n"
    "in vec3 vFar;\n"
    "uniform vec3 uEye;\n" AH_SKY_FUNCTION AH_OUTPUT_FUNCTION
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec3 c = SkyColour(normalize(vFar - uEye), 1.0);\n"
    "    fragColor = vec4(ToDisplay(c), 1.0);\n"
    "}\n";

#undef AH_INSTANCED_INPUTS
#undef AH_SKY_FUNCTION
#undef AH_OUTPUT_FUNCTION

}  // namespace ah::render::shaders
