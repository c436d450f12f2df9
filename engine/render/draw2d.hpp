#pragma once
// The hand-over between the widget layer and the renderer: CPU-side images, and per-frame
// lists of textured quads in canvas pixels (origin bottom-left, y up).
#include "engine/core/math.hpp"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng::render {

using TextureId = uint32_t; // 0 = plain white

struct Image2D {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // width * height * 4, rows bottom-up
};

/// Owns the CPU copies of 2D images; a renderer uploads a texture again when its version moves.
class TextureStore {
public:
    TextureId create(Image2D image);
    void update(TextureId id, Image2D image);
    /// The stored image, for changes made in place (a font page gaining glyphs) without a copy;
    /// they reach the renderers at the next touch(). Null for an unknown id. The pointer stays
    /// valid until the image is released.
    Image2D* pixels(TextureId id);
    /// Marks the image changed: the renderers upload it again.
    void touch(TextureId id);
    void release(TextureId id);
    const Image2D* get(TextureId id) const;
    uint64_t version(TextureId id) const;
    /// The process-wide store the widget layer and the renderers share.
    static TextureStore& shared();

private:
    struct Entry {
        Image2D image;
        uint64_t version = 0;
    };
    TextureId next_ = 1;
    std::unordered_map<TextureId, Entry> entries_;
};

struct Quad2D {
    Vec2 corner[4]; // bottom-left, bottom-right, top-right, top-left
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Color color;
    TextureId texture = 0;
    bool clip = false;
    Vec2 clipMin{0}, clipMax{0}; // in the same pixel space
    bool alphaMask = false;      // texture holds coverage in alpha (text glyphs)
    bool operator==(const Quad2D&) const = default;

    /// An axis-aligned rectangle.
    bool upright() const;
    /// The pixels the quad may touch: its bounds, cut by the clip.
    void reach(Vec2& lo, Vec2& hi) const;
    float reachArea() const;
    /// Whether this upright quad, drawn opaque in window pixels (centres at x.5), covers every
    /// pixel `other` may touch. A shared edge counts only where no pixel centre lies near it,
    /// so that the rasteriser's edge rule and the clip test cannot tell them apart.
    bool reachContains(const Quad2D& other) const;
};

/// One canvas's quads for this frame, in draw order.
struct DrawList2D {
    int sortOrder = 0;
    bool worldSpace = false;
    Mat4 worldTransform{1}; // worldSpace: maps canvas pixels to world units
    int cameraMask = ~0;    // worldSpace: layers of the cameras that draw it
    std::vector<Quad2D> quads;
    bool operator==(const DrawList2D&) const = default;
};

/// Per-frame overlay submissions; the widget layer fills it in its layout pass and the
/// renderer draws and then clears it.
class OverlayQueue {
public:
    void submit(DrawList2D list) { lists_.push_back(std::move(list)); }
    const std::vector<DrawList2D>& lists() const { return lists_; }
    void clear() { lists_.clear(); }
    /// Hands the lists over, leaving the queue empty.
    std::vector<DrawList2D> take() { return std::exchange(lists_, {}); }
    static OverlayQueue& shared();

private:
    std::vector<DrawList2D> lists_;
};

} // namespace eng::render
