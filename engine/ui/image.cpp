/*
 * Turns images into textured quads for the canvas. Image::populate resolves the sprite, fits the
 * rectangle to its aspect if asked, and emits one quad, up to nine for slices, or a cut or
 * fan-shaped part for fills. The hit test uses the same sprite and fitted rectangle, so pointer
 * rays follow what aspect fitting leaves visible. RawImage skips all this and stretches a named
 * texture over its rectangle.
 */
#include "engine/ui/image.hpp"

#include "engine/render/render_system.hpp"
#include "engine/render/render_texture.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::ui {

ENG_REGISTER(Image)
ENG_REGISTER(RawImage)

namespace {
const Rect FullUv{{0, 0}, {1, 1}};
} // namespace

const Sprite* Image::spriteData() const {
    // The library is asked only when the name changes; its answer, null included, is kept until
    // then.
    if (sprite.name != resolvedName_) {
        resolvedName_ = sprite.name;
        resolved_ = SpriteLibrary::shared().get(sprite.name);
    }
    return resolved_;
}

// Largest centred rectangle of the sprite's aspect: a square sprite in 200 x 100 is drawn 100 x
// 100, with 50 free on either side.
Rect Image::drawnRect(const Sprite* s) const {
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    if (!preserveAspect || !s || s->size.y <= 0 || r.size.y <= 0) return r;
    float aspect = s->size.x / s->size.y;
    Vec2 size = r.size;
    if (size.x / size.y > aspect)
        size.x = size.y * aspect;
    else
        size.y = size.x / aspect;
    return {r.center() - size * 0.5f, size};
}

void Image::populate(DrawContext& ctx) {
    const Sprite* s = spriteData();
    Rect r = drawnRect(s);
    Color c = drawColor();
    render::TextureId tex = s ? s->texture : 0;
    switch (ImageType(type)) {
    case ImageType::Sliced:
        // Without a border there is nothing to slice, so the sprite is drawn as one stretched
        // quad.
        if (s && s->border != Vec4(0)) {
            populateSliced(ctx, *s, r, c);
            return;
        }
        break;
    case ImageType::Filled:
        populateFilled(ctx, tex, r, c);
        return;
    default:
        break;
    }
    ctx.addRect(r, FullUv, c, tex);
}

void Image::populateSliced(DrawContext& ctx, const Sprite& s, const Rect& r, const Color& c) {
    // Borders in local units, shrunk together when the rectangle is smaller than them.
    Vec2 lo{s.border.x, s.border.y}, hi{s.border.z, s.border.w};
    lo /= s.pixelsPerUnit;
    hi /= s.pixelsPerUnit;
    // Borders of 10 and 10 in a width of 10 scale by 0.5 to 5 each, so they meet instead of
    // crossing. The lower bound avoids dividing by zero when an axis has no border.
    Vec2 scale{std::min(1.f, r.size.x / std::max(1e-3f, lo.x + hi.x)),
               std::min(1.f, r.size.y / std::max(1e-3f, lo.y + hi.y))};
    lo *= scale;
    hi *= scale;
    float xs[4] = {r.min.x, r.min.x + lo.x, r.max().x - hi.x, r.max().x};
    float ys[4] = {r.min.y, r.min.y + lo.y, r.max().y - hi.y, r.max().y};
    // Texture cuts use the unscaled border: 16 on both sides of a sprite 64 wide gives 0.25 and
    // 0.75.
    float us[4] = {0, s.border.x / s.size.x, 1 - s.border.z / s.size.x, 1};
    float vs[4] = {0, s.border.y / s.size.y, 1 - s.border.w / s.size.y, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect cell{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
            // Drops cells without area, such as the middle column when the borders have used up
            // the width.
            if (cell.size.x <= 0 || cell.size.y <= 0) continue;
            Rect uv{{us[i], vs[j]}, {us[i + 1] - us[i], vs[j + 1] - vs[j]}};
            ctx.addRect(cell, uv, c, s.texture);
        }
}

void Image::populateFilled(DrawContext& ctx, render::TextureId tex, const Rect& r, const Color& c) {
    float f = std::clamp(fillAmount, 0.f, 1.f);
    if (f <= 0) return;
    if (FillMethod(fillMethod) == FillMethod::Radial360) {
        populateRadial(ctx, tex, r, c);
        return;
    }
    int axis = FillMethod(fillMethod) == FillMethod::Vertical ? 1 : 0;
    // Rectangle and texture are cut by the same fraction, so the picture is revealed rather than
    // squeezed.
    Rect part = r, uv = FullUv;
    part.size[axis] *= f;
    uv.size[axis] = f;
    // Filling from the far end: a quarter of a width of 200 covers 150 to 200 with u from 0.75 to
    // 1.
    if (fillOrigin == 1) {
        part.min[axis] = r.max()[axis] - part.size[axis];
        uv.min[axis] = 1 - f;
    }
    ctx.addRect(part, uv, c, tex);
}

void Image::populateRadial(DrawContext& ctx, render::TextureId tex, const Rect& r, const Color& c) {
    // A fan of triangles from the centre; each one ends on a single side of the rectangle,
    // so the corners are split points.
    const float startAngles[4] = {-90, 0, 90, 180};
    float start = startAngles[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise, so a clockwise fill runs in the negative direction.
    float dir = fillClockwise ? -1.f : 1.f;
    float span = std::clamp(fillAmount, 0.f, 1.f) * 360;
    Vec2 half = r.size * 0.5f, centre = r.center();
    std::vector<float> steps{0, span};
    for (Vec2 k : {Vec2(1, 1), Vec2(-1, 1), Vec2(-1, -1), Vec2(1, -1)}) {
        float a = std::atan2(k.y * half.y, k.x * half.x) * math::Rad2Deg;
        // Corner position measured along the sweep from the start. A square filled clockwise by
        // 0.25 from the bottom has span 90 and one corner inside, at 45, giving steps 0, 45, 90
        // and two triangles.
        float s = math::repeat((a - start) * dir, 360);
        if (s > 0 && s < span) steps.push_back(s);
    }
    // Corners were added after both ends, and the fan needs neighbours in sweep order.
    std::sort(steps.begin(), steps.end());
    auto edge = [&](float s) {
        float a = (start + dir * s) * math::Deg2Rad;
        Vec2 d{std::cos(a), std::sin(a)};
        // Distance to whichever side the ray meets first; a ray nearly parallel to a side gets a
        // huge value so the other side wins.
        float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                           std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
        return centre + d * t;
    };
    auto uvOf = [&](const Vec2& p) { return (p - r.min) / glm::max(r.size, Vec2(1e-6f)); };
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        if (steps[i + 1] - steps[i] <= 1e-4f) continue;
        Vec2 a = edge(steps[i]), b = edge(steps[i + 1]);
        // Repeating b folds the quad into a triangle.
        Vec2 corners[4] = {centre, a, b, b};
        Vec2 uvs[4] = {uvOf(centre), uvOf(a), uvOf(b), uvOf(b)};
        ctx.addQuad(corners, uvs, c, tex);
    }
}

bool Image::hitsLocalPoint(const Vec2& local) const {
    if (alphaHitTestMinimumThreshold <= 0) return true;
    const Sprite* s = spriteData();
    if (!s) return true;
    Rect r = drawnRect(s);
    // The bands left free by preserveAspect let the ray through.
    if (!r.contains(local)) return false;
    Vec2 uv = (local - r.min) / glm::max(r.size, Vec2(1e-6f));
    return s->alphaAt(uv) >= alphaHitTestMinimumThreshold;
}

render::TextureId RawImage::textureId() const {
    if (texture.empty()) return 0;
    // A render texture takes precedence over a sprite of the same name; 0 means neither was found.
    if (auto* rs = render::RenderSystem::current())
        if (auto* rt = rs->findRenderTexture(texture)) return rt->texture;
    const Sprite* s = SpriteLibrary::shared().get(texture);
    return s ? s->texture : 0;
}

void RawImage::populate(DrawContext& ctx) {
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    // uvRect holds an origin and a size, not two corners: {0.5, 0, 0.5, 1} shows the right half.
    Rect uv{{uvRect.x, uvRect.y}, {uvRect.z, uvRect.w}};
    ctx.addRect(r, uv, drawColor(), textureId());
}

} // namespace eng::ui
