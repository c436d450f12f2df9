#pragma once
// Shader sources of the window backend, written once in what GLSL 3.30 core and GLSL ES 3.00
// share: no version line of their own (header() gives it), explicit attribute locations,
// `in`/`out`, one `fragColor` output, no desktop-only built-ins. Floats and ints are highp
// on both, so fog and lighting come out the same on a phone as on a desktop.
#include "engine/render/backend.hpp"

namespace eng::render::gl::shaders {

/// The version line and default precisions that start every shader of `api`.
const char* header(GlApi api);

/// Lit flat-colour meshes, instanced: per instance a model matrix, a normal matrix, a colour
/// and an unlit flag.
extern const char* const meshVertex;
extern const char* const meshFragment;
/// Textured quads: billboards, labels and widget lists, with optional clip rectangles,
/// coverage-only textures and fog.
extern const char* const quadVertex;
extern const char* const quadFragment;
/// A full-screen triangle; the image filters draw with it.
extern const char* const screenVertex;
extern const char* const filterFragment;
/// The sky: a screen grid whose vertices take the gradient's colour, so pixels only blend.
extern const char* const skyVertex;
extern const char* const skyFragment;
constexpr int SkyGridColumns = 8, SkyGridRows = 24;
constexpr int SkyGridVertices = SkyGridColumns * SkyGridRows * 6;

constexpr int MaxDirectional = 2;
constexpr int MaxPoint = 8;        // per view
constexpr int MaxPointPerDraw = 4; // per mesh drawn

} // namespace eng::render::gl::shaders
