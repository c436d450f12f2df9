#include "engine/ui/graphic.hpp"

#include <algorithm>

namespace eng::ui {

ENG_REGISTER(Mask)

void DrawContext::addQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], const Color& color,
                          render::TextureId tex, bool alphaMask) {
    if (!list || color.a <= 0) return;
    render::Quad2D q;
    for (int i = 0; i < 4; ++i) {
        q.corner[i] = Vec2(toCanvas * Vec4(corners[i], 0, 1));
        q.uv[i] = uv[i];
    }
    q.color = color;
    q.texture = tex;
    q.alphaMask = alphaMask;
    q.clip = clip;
    q.clipMin = clipMin;
    q.clipMax = clipMax;
    list->quads.push_back(q);
}

void DrawContext::addRect(const Rect& r, const Rect& uv, const Color& color, render::TextureId tex,
                          bool alphaMask) {
    Vec2 a = r.min, b = r.max(), ua = uv.min, ub = uv.max();
    Vec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    Vec2 uvs[4] = {{ua.x, ua.y}, {ub.x, ua.y}, {ub.x, ub.y}, {ua.x, ub.y}};
    addQuad(corners, uvs, color, tex, alphaMask);
}

Color Graphic::drawColor() const {
    Color c{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b,
            color.a * tint_.a * fadeAlpha_};
    c.a = std::clamp(c.a, 0.f, 1.f);
    return c;
}

} // namespace eng::ui
