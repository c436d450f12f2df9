#pragma once
// GLSL 3.30 sources of the window backend.

namespace eng::render::gl::shaders {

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
