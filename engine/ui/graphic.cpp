#include "engine/ui/graphic.hpp"

#include <algorithm>

namespace eng::ui {

ENG_REGISTER(Mask)

namespace {
// A quad reaching well past its clip (a zoomed-in picture) is cut down to the clip and a pixel
// more, so that the clip test still decides the border pixels and no hidden ones are filled.
// Only upright rectangles whose texture coordinates are a parallelogram are cut: across them
// the coordinates are affine, so the cut corners keep every pixel's sample.
void cutToClip(render::Quad2D& q, Vec2 lo, Vec2 hi, Vec2 clipMin, Vec2 clipMax) {
    const Vec2* c = q.corner;
    bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x &&
                   c[0].x < c[1].x && c[0].y < c[3].y;
    Vec2 skew = q.uv[0] + q.uv[2] - q.uv[1] - q.uv[3];
    if (!upright || glm::dot(skew, skew) > 1e-12f) return;
    Vec2 cutLo = glm::max(lo, clipMin - 1.f), cutHi = glm::min(hi, clipMax + 1.f);
    if (cutLo == lo && cutHi == hi) return;
    Vec2 du = q.uv[1] - q.uv[0], dv = q.uv[3] - q.uv[0], base = q.uv[0];
    auto uvAt = [&](Vec2 p) {
        Vec2 f = (p - lo) / (hi - lo);
        return base + f.x * du + f.y * dv;
    };
    Vec2 corners[4] = {cutLo, {cutHi.x, cutLo.y}, cutHi, {cutLo.x, cutHi.y}};
    for (int i = 0; i < 4; ++i) {
        q.corner[i] = corners[i];
        q.uv[i] = uvAt(corners[i]);
    }
}
} // namespace

void DrawContext::addQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], const Color& color,
                          render::TextureId tex, bool alphaMask) {
    if (!list || color.a <= 0) return;
    render::Quad2D q;
    Vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 4; ++i) {
        q.corner[i] = Vec2(toCanvas * Vec4(corners[i], 0, 1));
        q.uv[i] = uv[i];
        lo = glm::min(lo, q.corner[i]);
        hi = glm::max(hi, q.corner[i]);
    }
    // Wholly outside the mask (text scrolled away): every pixel would fail the clip test.
    if (clip && (glm::any(glm::lessThan(hi, clipMin)) || glm::any(glm::greaterThan(lo, clipMax))))
        return;
    if (clip) cutToClip(q, lo, hi, clipMin, clipMax);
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
