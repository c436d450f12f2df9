/*
 * Holds the GLSL sources for lit instanced meshes, quads, the sky and the image filter as string
 * constants that carry no version line. The text from the header function has to come first when
 * the pieces are joined, with defines such as PLAIN or FLAT_2D between it and the body. Fog and
 * light functions are macros pasted in front of the fragment sources that need them, so mesh and
 * quad pixels fade by the same formula. Mesh and quad stages read vertex attributes at fixed
 * locations, while the screen and sky stages build their positions from gl_VertexID alone. Uniform
 * names and attribute locations are the contract with the code that sets them.
 */
#include "engine/render/gl_shaders.hpp"

namespace eng::render::gl::shaders {

// GLSL accepts only comments and white space before the version line, so nothing else may be put
// ahead of this text.
const char* header(GlApi api) {
    // ES fragment shaders have no default float precision and would not compile without one; highp
    // for int and sampler2D replaces their lower defaults.
    if (api == GlApi::Es)
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2D;\n";
    return "#version 330 core\n";
}

// The factor is the share of the pixel's own colour that remains: 1 is no fog, 0 is fog colour
// only. With start 10 and end 50, a distance of 20 gives (50 - 20) / 40 = 0.75. An end at or
// before the start would divide by zero or turn the ramp round, so it becomes a hard step at the
// start. A mode other than 0, 1 or 2 leaves the colour as it is.
#define FOG_GLSL                                                                                   \
    "uniform int uFogMode;\n"                                                                      \
    "uniform vec3 uFogParams;\n" /* start, end, density */                                         \
    "uniform vec3 uFogColor;\n"                                                                    \
    "float fogFactor(float d) {\n"                                                                 \
    "    if (uFogMode == 0) {\n"                                                                   \
    "        float span = uFogParams.y - uFogParams.x;\n"                                          \
    "        if (span <= 0.0) return d < uFogParams.x ? 1.0 : 0.0;\n"                              \
    "        return clamp((uFogParams.y - d) / span, 0.0, 1.0);\n"                                 \
    "    }\n"                                                                                      \
    "    if (uFogMode == 1) return clamp(exp(-uFogParams.z * d), 0.0, 1.0);\n"                     \
    "    if (uFogMode == 2) { float k = uFogParams.z * d; return clamp(exp(-k * k), 0.0, 1.0); "   \
    "}\n"                                                                                          \
    "    return 1.0;\n"                                                                            \
    "}\n"

// Point lights come per draw as up to four indices into the view's list (-1 ends it): a
// prop far from every lamp pays for none.
#define LIGHT_GLSL                                                                                 \
    "uniform vec3 uAmbient;\n"                                                                     \
    "uniform int uDirCount;\n"                                                                     \
    "uniform vec3 uDirDir[2];\n"                                                                   \
    "uniform vec3 uDirColor[2];\n"                                                                 \
    "uniform vec4 uPointPosRange[8];\n"                                                            \
    "uniform vec3 uPointColor[8];\n"                                                               \
    "vec3 lighting(vec3 world, vec3 n, vec4 points) {\n"                                           \
    "    vec3 light = max(uAmbient, vec3(0.0));\n"                                                 \
    "    for (int i = 0; i < uDirCount; ++i)\n"                                                    \
    "        light += uDirColor[i] * max(dot(n, -uDirDir[i]), 0.0);\n"                             \
    "    for (int k = 0; k < 4; ++k) {\n"                                                          \
    "        int i = int(points[k]);\n"                                                            \
    "        if (i < 0) break;\n"                                                                  \
    "        vec3 toLight = uPointPosRange[i].xyz - world;\n"                                      \
    "        float d2 = dot(toLight, toLight);\n"                                                  \
    "        float r = uPointPosRange[i].w;\n"                                                     \
    "        float fall = clamp(1.0 - d2 / (r * r), 0.0, 1.0);\n"                                  \
    "        light += uPointColor[i] * max(dot(n, toLight * inversesqrt(max(d2, 1e-8))), 0.0) * "  \
    "fall * fall;\n"                                                                               \
    "    }\n"                                                                                      \
    "    return light;\n"                                                                          \
    "}\n"

// The matrix iModel fills locations 2 to 5, one per column. The normal leaves here unnormalised,
// since the cofactors scale it: a scale of (2, 1, 1) turns (1, 1, 0) into (1, 2, 0), which is
// still perpendicular to the stretched surface. Instance values are passed flat because
// interpolation could disturb the light indices, which travel as floats and are cast back to int.
const char* const meshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 9) in vec4 iColor;
layout(location = 10) in float iUnlit;
layout(location = 11) in vec4 iPoints;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out float vUnlit;
flat out vec4 vPoints;
void main() {
    vPoints = iPoints;
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // The cofactor matrix is the inverse transpose up to the determinant: right for any
    // scale without a per-instance normal matrix (a mirror flips the sign back).
    mat3 m = mat3(iModel);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = (dot(m[0], cof[0]) < 0.0 ? -1.0 : 1.0) * (cof * aNormal);
    vColor = iColor;
    vUnlit = iUnlit;
    gl_Position = uViewProj * w;
}
)";

// Unlit instances skip the lighting but still take fog, which is mixed in last so that light does
// not brighten it. A point light falls off as (1 - d²/r²)², so at half its range 0.5625 of it is
// left and at the range nothing. The indices must be packed from the front, as the loop stops at
// the first negative one.
const char* const meshFragment = FOG_GLSL LIGHT_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in float vUnlit;
flat in vec4 vPoints;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec3 c = vColor.rgb;
    if (vUnlit < 0.5) c *= lighting(vWorld, normalize(vNormal), vPoints);
    c = mix(uFogColor, c, fogFactor(distance(vWorld, uEye)));
    fragColor = vec4(c, vColor.a);
}
)";

// vLocal is the position before uModel, so the clip rectangle lies in the quad's own plane and
// still fits when the model matrix tilts it. A flat output comes from one vertex of each triangle,
// so the corners of a quad need the same clip and flags.
const char* const quadVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
layout(location = 4) in vec2 aFlags; // clip on, coverage-only texture
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vLocal;
out vec2 vUV;
out vec4 vColor;
flat out vec4 vClip;
flat out vec2 vFlags;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vLocal = aPos.xy;
    vUV = aUV;
    vColor = aColor;
    vClip = aClip;
    vFlags = aFlags;
    gl_Position = uViewProj * w;
}
)";

// The clip is min x, min y, max x, max y with its edges included: for a right edge of 50, x = 50
// stays and 50.1 goes. A coverage texture gives only its alpha, so colour alpha 0.5 over coverage
// 0.5 yields 0.25. Discarding empty pixels also keeps them from writing depth.
const char* const quadFragment = FOG_GLSL R"(
in vec3 vWorld;
in vec2 vLocal;
in vec2 vUV;
in vec4 vColor;
flat in vec4 vClip;
flat in vec2 vFlags;
uniform sampler2D uTex;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    if (vFlags.x > 0.5 && (vLocal.x < vClip.x || vLocal.y < vClip.y ||
                           vLocal.x > vClip.z || vLocal.y > vClip.w))
        discard;
#ifdef PLAIN
    vec4 c = vColor; // the white texture: sampling it changes nothing
#else
    vec4 t = texture(uTex, vUV);
    vec4 c = vFlags.y > 0.5 ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
#endif
    if (c.a <= 0.0) discard;
#ifndef FLAT_2D
    c.rgb = mix(uFogColor, c.rgb, fogFactor(distance(vWorld, uEye)));
#endif
    fragColor = c;
}
)";

// Draws with three vertices and no attributes: ids 0, 1, 2 give (0, 0), (2, 0), (0, 2), which land
// at (-1, -1), (3, -1), (-1, 3). That one triangle covers the whole viewport, and vUV runs from 0
// to 1 across the visible part.
const char* const screenVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Needs six vertices per grid cell. On a 4 by 2 grid vertex 8 is corner 2 of cell 1, grid point
// (2, 1), the centre of the screen. The gradient is worked out per vertex, so a coarser grid shows
// a rougher horizon. A tint of 0.5 leaves the colours unchanged because of the doubling. Depth is
// 0, not the far plane, so this pass must not leave its depth behind for later geometry to be
// tested against.
const char* const skyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uTint;
uniform ivec2 uGrid; // columns, rows
out vec3 vColor;
void main() {
    int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
    const ivec2 offsets[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1),
                                      ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
    ivec2 at = ivec2(cell % uGrid.x, cell / uGrid.x) + offsets[corner];
    vec2 ndc = vec2(at) / vec2(uGrid) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec3 zenith = vec3(0.36, 0.45, 0.62), horizon = vec3(0.78, 0.8, 0.82), ground = vec3(0.32);
    vec3 c = dir.y >= 0.0 ? mix(horizon, zenith, smoothstep(0.0, 0.6, dir.y))
                          : mix(horizon, ground, smoothstep(0.0, 0.15, -dir.y));
    vColor = c * uTint * 2.0;
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

const char* const skyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Reads neighbouring pixels, so the source must not be the image being written. Glitch time moves
// in steps, 12 a second at speed 1, and a band jumps sideways by at most 0.075 of the width at
// fade 1. Grey comes after the channel split and so removes its colour fringes. The edge value is
// 0 at the centre and 1 in the corners. Dirt uses vUV rather than the shifted uv, which keeps
// smudges still while bands jump. Neutral brightness is 1; 0 gives black.
const char* const filterFragment = R"(
in vec2 vUV;
uniform sampler2D uTex;
uniform float uTime;
uniform float uAspect;
uniform float uGray;
uniform vec2 uGlitch;   // speed, fade
uniform vec2 uVignette; // amount, dirt
uniform float uChroma;
uniform float uBrightness;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x),
               mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
void main() {
    vec2 uv = vUV;
    float split = uChroma * 0.01, shift = 0.0;
    if (uGlitch.y > 0.0) {
        float tick = floor(uTime * max(uGlitch.x, 0.0) * 12.0);
        float band = floor(uv.y * 24.0 + hash(vec2(tick, 3.0)) * 6.0);
        float pick = hash(vec2(band, tick));
        if (pick > 1.0 - 0.4 * clamp(uGlitch.y, 0.0, 1.0))
            uv.x += (hash(vec2(band + 7.0, tick)) - 0.5) * 0.15 * uGlitch.y;
        shift = 0.008 * uGlitch.y * hash(vec2(tick, 11.0));
    }
    vec2 dir = uv - 0.5;
    vec3 c;
    c.r = texture(uTex, uv + dir * split * 2.0 + vec2(shift, 0.0)).r;
    c.g = texture(uTex, uv).g;
    c.b = texture(uTex, uv - dir * split * 2.0 - vec2(shift, 0.0)).b;
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(c, vec3(grey), clamp(uGray, 0.0, 1.0));
    float edge = length(dir * vec2(uAspect, 1.0)) / length(vec2(uAspect, 1.0) * 0.5);
    c *= 1.0 - clamp(uVignette.x, 0.0, 1.0) * smoothstep(0.35, 1.0, edge);
    if (uVignette.y > 0.0) {
        vec2 q = vUV * vec2(uAspect, 1.0) * 5.0;
        float smudge = 0.6 * noise(q) + 0.4 * noise(q * 2.7 + 13.0);
        c *= 1.0 - clamp(uVignette.y, 0.0, 1.0) * smoothstep(0.45, 0.8, smudge) * (0.35 + 0.65 * edge);
    }
    fragColor = vec4(c * max(uBrightness, 0.0), 1.0);
}
)";

#undef FOG_GLSL
#undef LIGHT_GLSL

} // namespace eng::render::gl::shaders
