/*
 * Answers geometric questions about canvas quads and keeps CPU images with a version count for
 * each. reach() gives a quad's clipped bounds, on which reachArea() and reachContains() build.
 * Image ids count up from 1 and release() does not return them for reuse, so an id held too long
 * finds nothing instead of another image.
 */
#include "engine/render/draw2d.hpp"

#include <cmath>

namespace eng::render {

namespace {
constexpr float EdgeSlack = 0.01f; // above the rasteriser's sub-pixel step

bool clearOfCentres(float edge) {
    return std::fabs(edge - std::floor(edge) - 0.5f) > EdgeSlack;
}

// `inward` is +1 for a low edge, -1 for a high one.
bool within(float inner, float outer, float inward) {
    float d = (inner - outer) * inward;
    // An edge inside by more than the slack passes at once. A nearly shared edge passes only away
    // from pixel centres: an outer edge at 10.0 is 0.5 from the nearest centre and passes, while
    // one at 10.5 lies on a centre and fails.
    return d > EdgeSlack || (d > -EdgeSlack && clearOfCentres(outer));
}
} // namespace

bool Quad2D::upright() const {
    const Vec2* c = corner;
    return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
}

void Quad2D::reach(Vec2& lo, Vec2& hi) const {
    lo = hi = corner[0];
    for (const Vec2& c : corner) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    if (!clip) return;
    // A clip that misses the quad leaves lo above hi, which reachArea() turns into zero.
    lo = glm::max(lo, clipMin);
    hi = glm::min(hi, clipMax);
}

float Quad2D::reachArea() const {
    Vec2 lo, hi;
    reach(lo, hi);
    Vec2 size = glm::max(hi - lo, Vec2(0));
    return size.x * size.y;
}

bool Quad2D::reachContains(const Quad2D& other) const {
    Vec2 lo, hi, otherLo, otherHi;
    reach(lo, hi);
    other.reach(otherLo, otherHi);
    return within(otherLo.x, lo.x, 1) && within(otherLo.y, lo.y, 1) &&
           within(otherHi.x, hi.x, -1) && within(otherHi.y, hi.y, -1);
}

TextureId TextureStore::create(Image2D image) {
    TextureId id = next_++;
    entries_[id] = {std::move(image), 1};
    return id;
}

void TextureStore::update(TextureId id, Image2D image) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    it->second.image = std::move(image);
    ++it->second.version;
}

Image2D* TextureStore::pixels(TextureId id) {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second.image;
}

void TextureStore::touch(TextureId id) {
    if (auto it = entries_.find(id); it != entries_.end()) ++it->second.version;
}

void TextureStore::release(TextureId id) {
    entries_.erase(id);
}

const Image2D* TextureStore::get(TextureId id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second.image;
}

uint64_t TextureStore::version(TextureId id) const {
    auto it = entries_.find(id);
    // Stored images start at version 1, so 0 stands for an unknown id.
    return it == entries_.end() ? 0 : it->second.version;
}

TextureStore& TextureStore::shared() {
    static TextureStore s;
    return s;
}

OverlayQueue& OverlayQueue::shared() {
    static OverlayQueue q;
    return q;
}

} // namespace eng::render
