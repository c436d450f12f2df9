#pragma once
// Flat things in the world: camera-facing billboards and text labels (signs, place names).
#include "engine/render/draw2d.hpp"
#include "engine/render/renderer.hpp"

#include <functional>

namespace eng::render {

/// A quad of `size` metres that turns to face each camera (about Y only when `upright`).
class Billboard : public Renderer {
    ENG_COMPONENT(Billboard)
public:
    Vec2 size{1, 1};
    Color color{1, 1, 1, 1};
    bool upright = true;
    TextureId texture = 0; // set in code; 0 draws plain colour

    Aabb localBounds() const override;
    bool variableBounds() const override { return true; }
    void collect(const Mat4& model, const Vec3& eye, View& view) override;

    static void Reflect(ClassBuilder<Billboard>& c) {
        c.field("size", &Billboard::size)
            .field("color", &Billboard::color)
            .field("upright", &Billboard::upright);
    }
};

/// Rasterises a line of text into a new texture of TextureStore::shared() that the caller
/// then owns, reporting its size in pixels. The widget layer installs one with its fonts.
using TextRasterizer = std::function<TextureId(const std::string& text, Vec2& pixelSize)>;

/// World-space text: faces along its transform's forward, readable from the front, centred
/// on its position; `height` is the height of a line in metres. Without a rasteriser it
/// draws a placeholder block of about the text's width.
class TextLabel3D : public Renderer {
    ENG_COMPONENT(TextLabel3D)
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float height = 0.5f;
    bool faceCamera = false;

    ~TextLabel3D() override;
    Aabb localBounds() const override;
    bool variableBounds() const override { return true; }
    void prepare() override;
    void collect(const Mat4& model, const Vec3& eye, View& view) override;
    /// Width and height in metres of the text last prepared.
    Vec2 worldSize() const;
    /// The rasterised text (0 before the first frame or without a rasteriser).
    TextureId texture() const { return texture_; }

    static void setRasterizer(TextRasterizer r);
    static bool hasRasterizer();

    static void Reflect(ClassBuilder<TextLabel3D>& c) {
        c.field("text", &TextLabel3D::text)
            .field("color", &TextLabel3D::color)
            .field("height", &TextLabel3D::height)
            .field("faceCamera", &TextLabel3D::faceCamera);
    }

private:
    std::string shown_;
    bool rendered_ = false;
    TextureId texture_ = 0;
    Vec2 pixels_{0};
};

/// Corners of a quad of `size` centred on `centre`, turned to face `eye`.
void facingQuad(const Vec3& centre, const Vec2& size, const Vec3& eye, bool upright, Vec3 out[4]);

} // namespace eng::render
