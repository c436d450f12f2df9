/*
 * Turns billboards and text labels into quads appended to a view's list. A label's prepare makes
 * or reuses its texture and records the pixel size; worldSize scales that to metres, and both
 * localBounds and collect build on it. The label owns its texture and releases it when the text
 * changes or the label is destroyed. One rasteriser is shared by all labels.
 */
#include "engine/render/billboard.hpp"

#include <cmath>

namespace eng::render {

namespace {
TextRasterizer& rasterizer() {
    static TextRasterizer r;
    return r;
}

size_t codepoints(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

QuadDraw quad(const Vec3 corners[4], const Color& color, TextureId texture, const Vec3& eye) {
    QuadDraw q;
    for (int i = 0; i < 4; ++i)
        q.corner[i] = corners[i];
    q.color = color;
    q.texture = texture;
    q.depth = glm::distance((corners[0] + corners[2]) * 0.5f, eye);
    return q;
}
} // namespace

void facingQuad(const Vec3& centre, const Vec2& size, const Vec3& eye, bool upright, Vec3 out[4]) {
    Vec3 look = centre - eye; // the viewer's forward
    if (upright) look.y = 0;
    look = math::normalize(look);
    // An eye at the centre, or straight above or below an upright quad, leaves no direction to
    // face.
    if (look == Vec3(0)) look = math::Forward;
    Vec3 right = glm::cross(math::Up, look);
    // Looking straight up or down makes the cross product vanish, and normalising it would give
    // NaN.
    if (glm::dot(right, right) < 1e-10f) right = math::Right;
    right = glm::normalize(right);
    Vec3 up = upright ? math::Up : glm::normalize(glm::cross(look, right));
    Vec3 r = right * (size.x * 0.5f), u = up * (size.y * 0.5f);
    out[0] = centre - r - u;
    out[1] = centre + r - u;
    out[2] = centre + r + u;
    out[3] = centre - r + u;
}

Aabb Billboard::localBounds() const {
    // Half the diagonal covers the quad at any angle: a 3 by 4 quad needs 2.5.
    float r = 0.5f * glm::length(size);
    return {Vec3(-r), Vec3(r)};
}

void Billboard::collect(const Mat4& model, const Vec3& eye, View& view) {
    Vec3 c[4];
    facingQuad(Vec3(model[3]), size, eye, upright, c);
    view.quads.push_back(quad(c, color, texture, eye));
}

TextLabel3D::~TextLabel3D() {
    if (texture_) TextureStore::shared().release(texture_);
}

void TextLabel3D::setRasterizer(TextRasterizer r) {
    rasterizer() = std::move(r);
}
bool TextLabel3D::hasRasterizer() {
    return bool(rasterizer());
}

void TextLabel3D::prepare() {
    if (rendered_ && shown_ == text) return;
    if (texture_) TextureStore::shared().release(texture_);
    texture_ = 0;
    // Estimate for text without a rasteriser, half as wide as high per character: four characters
    // give 2 by 1, so a height of 0.5 m makes the label 1 m wide.
    pixels_ = {0.5f * float(codepoints(text)), 1.f};
    if (rasterizer() && !text.empty()) texture_ = rasterizer()(text, pixels_);
    shown_ = text;
    rendered_ = true;
}

Vec2 TextLabel3D::worldSize() const {
    Vec2 px = rendered_ ? pixels_ : Vec2(0.5f * float(codepoints(text)), 1.f);
    if (px.y <= 0) return {0, 0};
    return {height * px.x / px.y, height};
}

Aabb TextLabel3D::localBounds() const {
    Vec2 s = worldSize();
    if (faceCamera) {
        float r = 0.5f * glm::length(s);
        return {Vec3(-r), Vec3(r)};
    }
    return {Vec3(-s.x * 0.5f, -s.y * 0.5f, -0.01f), Vec3(s.x * 0.5f, s.y * 0.5f, 0.01f)};
}

void TextLabel3D::collect(const Mat4& model, const Vec3& eye, View& view) {
    Vec2 s = worldSize();
    // Empty text has no width and draws nothing.
    if (s.x <= 0) return;
    Vec3 c[4];
    if (faceCamera) {
        facingQuad(Vec3(model[3]), s, eye, true, c);
    } else {
        const Vec2 local[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        // The full matrix applies here, rotation and scale included; the facing branch takes only
        // the position from it.
        for (int i = 0; i < 4; ++i)
            c[i] = Vec3(model * Vec4(local[i] * s, 0, 1));
    }
    Color placeholder{color.r, color.g, color.b, color.a * 0.35f};
    view.quads.push_back(quad(c, texture_ ? color : placeholder, texture_, eye));
}

ENG_REGISTER(Billboard)
ENG_REGISTER(TextLabel3D)

} // namespace eng::render
