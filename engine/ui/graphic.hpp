#pragma once
// Graphics: widgets that draw into their canvas's quad list and catch pointer rays.
#include "engine/core/reflect.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/ui/rect_transform.hpp"

namespace eng::ui {

/// Where a graphic's quads go: local rectangle space to canvas pixels, plus the clip.
struct DrawContext {
    render::DrawList2D* list = nullptr;
    Mat4 toCanvas{1};
    bool clip = false;
    Vec2 clipMin{0}, clipMax{0};

    /// A quad from the local rectangle `r` with texture coordinates `uv` (min, max).
    void addRect(const Rect& r, const Rect& uv, const Color& color, render::TextureId tex,
                 bool alphaMask = false);
    /// A quad from four local corners (bottom-left, bottom-right, top-right, top-left); none
    /// when it is fully transparent or lies wholly outside the clip.
    void addQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], const Color& color,
                 render::TextureId tex, bool alphaMask = false);
};

class Graphic : public Behaviour {
public:
    /// Named in reference errors; the concrete classes register themselves.
    static const char* staticClassName() { return "Graphic"; }
    Color color{1, 1, 1, 1};
    /// Catches pointer rays (and so blocks what lies under it).
    bool raycastTarget = true;

    /// The colour drawn: colour × the selectable's tint × the fade alpha; alpha clamped.
    Color drawColor() const;
    /// Tint set by selectable colour transitions; the colour field stays as it is.
    void setTint(const Color& c) { tint_ = c; }
    const Color& tint() const { return tint_; }
    /// Extra alpha (toggle check marks); 1 by default.
    void setFadeAlpha(float a) { fadeAlpha_ = a; }
    float fadeAlpha() const { return fadeAlpha_; }

    RectTransform* rectTransform() const { return get<RectTransform>(); }
    /// Appends this graphic's quads.
    virtual void populate(DrawContext& ctx) = 0;
    /// Whether a point of the local rectangle catches the ray (alpha hit tests).
    virtual bool hitsLocalPoint(const Vec2& local) const { return true; }

    static void Reflect(ClassBuilder<Graphic>& c) {
        c.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    }

private:
    Color tint_{1, 1, 1, 1};
    float fadeAlpha_ = 1;
};

/// Clips the drawing and the hit tests of its children to its rectangle.
class Mask : public Behaviour {
    ENG_COMPONENT(Mask)
public:
    /// Draws the graphic on the mask's own object.
    bool showMaskGraphic = true;
    static void Reflect(ClassBuilder<Mask>& c) {
        c.field("showMaskGraphic", &Mask::showMaskGraphic);
    }
};

} // namespace eng::ui
