#pragma once
// Images: a sprite (or plain colour) drawn simple, nine-sliced or filled; and texture
// images that show a render texture or any texture by name.
#include "engine/ui/graphic.hpp"
#include "engine/ui/sprites.hpp"

namespace eng::ui {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic {
    ENG_COMPONENT(Image)
public:
    AssetRef sprite; // empty: a plain rectangle in the colour
    int type = 0;    // ImageType
    int fillMethod = 0;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
    /// 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    /// Pointer rays pass where the sprite's alpha is below this (0: the whole rectangle).
    float alphaHitTestMinimumThreshold = 0;

    void setSprite(const std::string& name) { sprite.name = name; }
    const Sprite* spriteData() const;

    void populate(DrawContext& ctx) override;
    bool hitsLocalPoint(const Vec2& local) const override;

    static void Reflect(ClassBuilder<Image>& c) {
        c.base<Graphic>()
            .field("sprite", &Image::sprite)
            .field("imageType", &Image::type)
            .field("fillMethod", &Image::fillMethod)
            .field("fillOrigin", &Image::fillOrigin)
            .field("fillAmount", &Image::fillAmount)
            .field("fillClockwise", &Image::fillClockwise)
            .field("preserveAspect", &Image::preserveAspect)
            .field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold);
    }

private:
    Rect drawnRect(const Sprite* s) const;
    void populateSliced(DrawContext& ctx, const Sprite& s, const Rect& r, const Color& c);
    void populateFilled(DrawContext& ctx, render::TextureId tex, const Rect& r, const Color& c);
    void populateRadial(DrawContext& ctx, render::TextureId tex, const Rect& r, const Color& c);
    mutable std::string resolvedName_;
    mutable const Sprite* resolved_ = nullptr;
};

/// Shows a texture: a render texture by name, else a sprite's texture.
class RawImage : public Graphic {
    ENG_COMPONENT(RawImage)
public:
    std::string texture;
    Vec4 uvRect{0, 0, 1, 1}; // x, y, width, height

    render::TextureId textureId() const;
    void populate(DrawContext& ctx) override;

    static void Reflect(ClassBuilder<RawImage>& c) {
        c.base<Graphic>().field("texture", &RawImage::texture);
    }
};

} // namespace eng::ui
