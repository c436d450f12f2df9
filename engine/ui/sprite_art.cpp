// Our own UI pictures, drawn from distance functions at load time: every shape is a
// signed distance in pixels, and a pixel's coverage is how far inside the edge it lies.
#include "engine/ui/sprites.hpp"

#include <algorithm>
#include <cmath>

namespace eng::ui {

namespace {

using Sdf = std::function<float(Vec2)>;

// A canvas on which shapes are painted in call order, later ones over earlier ones. Colours are
// floats with straight alpha, not multiplied in, until image() turns them into bytes. The painting
// calls return the canvas, so they can be chained.
class Painter {
public:
    // Unpainted pixels are white with alpha 0, not black, so a filter that averages neighbouring
    // texels without regard to alpha does not darken the edges.
    Painter(int w, int h) : w_(w), h_(h), px_(size_t(w) * h, Color{1, 1, 1, 0}) {}

    /// Paints the inside of `shape` in `c`, over what is there.
    Painter& fill(const Sdf& shape, const Color& c) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                // Sampled at the pixel's centre: a distance of 0 gives half coverage, -0.5 or less
                // gives full and 0.5 or more gives none. That makes a soft edge one pixel wide.
                float cover = std::clamp(0.5f - shape({x + 0.5f, y + 0.5f}), 0.f, 1.f);
                if (cover > 0) blend(px_[size_t(y) * w_ + x], c, cover);
            }
        return *this;
    }
    /// The shape in `c` with an outline of `width` in `edge` around it.
    Painter& outlined(const Sdf& shape, const Color& c, const Color& edge, float width) {
        // The grown shape goes down first and the shape itself covers its middle. The outline lies
        // wholly outside the shape, so the canvas needs that much room around it.
        fill([&](Vec2 p) { return shape(p) - width; }, edge);
        return fill(shape, c);
    }
    // Row 0 comes first in the bytes and is the bottom of the picture: the shapes place their tops
    // at larger y, as with the fingers above the palm.
    render::Image2D image() const {
        render::Image2D img;
        img.width = w_;
        img.height = h_;
        img.rgba.resize(px_.size() * 4);
        for (size_t i = 0; i < px_.size(); ++i) {
            const Color& c = px_[i];
            // Clamped before the conversion, since a value outside 0 to 255 would not fit the
            // byte. A channel of 0.5 gives 128.
            img.rgba[i * 4 + 0] = uint8_t(std::lround(std::clamp(c.r, 0.f, 1.f) * 255));
            img.rgba[i * 4 + 1] = uint8_t(std::lround(std::clamp(c.g, 0.f, 1.f) * 255));
            img.rgba[i * 4 + 2] = uint8_t(std::lround(std::clamp(c.b, 0.f, 1.f) * 255));
            img.rgba[i * 4 + 3] = uint8_t(std::lround(std::clamp(c.a, 0.f, 1.f) * 255));
        }
        return img;
    }

private:
    // Source-over blending on straight alpha: each colour is weighted by its share of the
    // resulting alpha. Alpha 0.8 laid over 0.2 gives 0.8 + 0.2 * 0.2 = 0.84.
    static void blend(Color& dst, const Color& src, float cover) {
        float a = src.a * cover;
        float out = a + dst.a * (1 - a);
        // Nothing visible on either side; the division below would be by zero.
        if (out <= 0) return;
        auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / out; };
        dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), out};
    }
    int w_, h_;
    std::vector<Color> px_;
};

// ---- shapes ------------------------------------------------------------------------------

Sdf circle(Vec2 c, float r) {
    return [=](Vec2 p) { return glm::length(p - c) - r; };
}
Sdf ring(Vec2 c, float r, float w) {
    // The radius is that of the band's middle line and w its full width: radius 22 and width 3
    // cover 20.5 to 23.5.
    return [=](Vec2 p) { return std::abs(glm::length(p - c) - r) - w * 0.5f; };
}
// The half sizes include the rounding, so a larger radius cuts the corners without growing the
// box. It should not exceed the smaller half size; when equal to both, the box is a circle.
Sdf box(Vec2 c, Vec2 half, float radius = 0) {
    return [=](Vec2 p) {
        Vec2 q = glm::abs(p - c) - half + Vec2(radius);
        // The first term measures outside the inner box, the second inside it, and one of them is
        // zero at each point. Taking off the radius then moves the edge out and rounds it.
        return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - radius;
    };
}
Sdf boxOutline(Vec2 c, Vec2 half, float radius, float w) {
    // The middle line is drawn in by half the width, so the band stays inside the given size: half
    // size 31 and width 3 cover 28 to 31 from the centre.
    Sdf b = box(c, half - Vec2(w * 0.5f), std::max(0.f, radius - w * 0.5f));
    return [=](Vec2 p) { return std::abs(b(p)) - w * 0.5f; };
}
Sdf segment(Vec2 a, Vec2 b, float w) {
    return [=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        // Clamping to the ends gives round caps that reach half the width past a and b. The two
        // points must differ, or this divides zero by zero.
        float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
        return glm::length(pa - ba * h) - w * 0.5f;
    };
}
Sdf triangle(Vec2 a, Vec2 b, Vec2 c) {
    return [=](Vec2 p) {
        Vec2 v[3] = {a, b, c};
        // Holds the squared distance to the nearest edge; the root is taken once at the end.
        float d = glm::dot(p - a, p - a), s = 1;
        for (int i = 0, j = 2; i < 3; j = i, ++i) {
            Vec2 e = v[j] - v[i], w = p - v[i];
            Vec2 bq = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
            d = std::min(d, glm::dot(bq, bq));
            // Flips the sign for each edge that a horizontal line from p crosses on one side. An
            // odd number of crossings leaves it negative, which means inside, whichever way round
            // the corners are given.
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
Sdf unite(Sdf a, Sdf b) {
    return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
Sdf unite(std::initializer_list<Sdf> parts) {
    // Copied into a vector because the list's own storage does not outlive the call, while the
    // returned function does.
    std::vector<Sdf> v(parts);
    return [=](Vec2 p) {
        // Far outside, so an empty list paints nothing.
        float d = 1e9f;
        for (const Sdf& s : v)
            d = std::min(d, s(p));
        return d;
    };
}
Sdf intersect(Sdf a, Sdf b) {
    // Outside a corner this is less than the true distance, so an outline round an intersection
    // runs to a point instead of a curve.
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
Sdf subtract(Sdf a, Sdf b) {
    // Negating b swaps its inside and outside, so what remains is a without b.
    return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
const Color White{1, 1, 1, 1};
const Color Ink{0.08f, 0.08f, 0.1f, 0.85f};
const Color Grey{0.6f, 0.6f, 0.62f, 1};

// ---- pictures ----------------------------------------------------------------------------

render::Image2D solid(int size) {
    // A constant -1 counts as well inside everywhere, so each pixel is fully covered.
    return Painter(size, size).fill([](Vec2) { return -1.f; }, White).image();
}

/// A mouse with its left button lit.
void mouse(Painter& p, Vec2 c, float s) {
    Sdf body = box(c, Vec2(18, 27) * s, 17 * s);
    p.outlined(body, {0.9f, 0.9f, 0.92f, 1}, Ink, 3 * s);
    // Cut from the body so that the lit part follows its rounded corner. At scale 1 the box spans
    // x from -18 to -1 about the centre.
    Sdf left = intersect(body, box(c + Vec2(-9.5f, 13) * s, Vec2(8.5f, 14) * s));
    // Trims the lit part back to x = -2.5, which leaves a gap beside the dividing line.
    p.fill(subtract(left, box(c + Vec2(-1, 13) * s, Vec2(1.5f, 20) * s)), {1, 0.72f, 0.15f, 1});
    p.fill(box(c + Vec2(0, 10) * s, Vec2(1.2f, 18) * s), Ink);
    p.fill(box(c + Vec2(0, -1) * s, Vec2(18, 1.2f) * s), Ink);
}

/// A round face button with a ring on it, in the colours of one pad family.
void circleButton(Painter& p, Vec2 c, float r) {
    p.outlined(circle(c, r), {0.12f, 0.12f, 0.14f, 1}, {0.9f, 0.9f, 0.9f, 1}, 2);
    p.fill(ring(c, r * 0.5f, r * 0.16f), {0.95f, 0.36f, 0.42f, 1});
}

/// The other family's east button: a red disc with a B on it.
void letterButton(Painter& p, Vec2 c, float r) {
    p.outlined(circle(c, r), {0.82f, 0.18f, 0.16f, 1}, {0.95f, 0.95f, 0.95f, 1}, 2);
    // The letter is laid out for a radius of 28 and scaled from there.
    float u = r / 28;
    Vec2 o = c + Vec2(-9, 0) * u;
    Sdf stem = box(o + Vec2(0, 0), Vec2(3, 15) * u);
    auto bowl = [&](float y, float rr) {
        Vec2 bc = o + Vec2(7, y) * u;
        // The box begins at the ring's centre and keeps only its right half, which makes a bowl of
        // the B.
        return intersect(ring(bc, rr * u, 5.5f * u),
                         box(bc + Vec2(rr, 0) * u, Vec2(rr, rr + 4) * u));
    };
    // Short bars join the stem to the ends of the two bowls; the middle one serves both.
    Sdf bars = unite({box(o + Vec2(4, 12.3f) * u, Vec2(4, 2.7f) * u),
                      box(o + Vec2(4, -0.3f) * u, Vec2(4, 2.7f) * u),
                      box(o + Vec2(4, -12.3f) * u, Vec2(4, 2.7f) * u)});
    p.fill(unite({stem, bars, bowl(6.2f, 6.4f), bowl(-6.2f, 6.4f)}), White);
}

/// Four face buttons in a diamond with the right-hand one lit.
void diamond(Painter& p, Vec2 c, float s) {
    // Order is top, right, bottom, left, so index 1 is the right-hand button that is lit.
    Vec2 at[4] = {{0, 17}, {17, 0}, {0, -17}, {-17, 0}};
    for (int i = 0; i < 4; ++i)
        p.outlined(circle(c + at[i] * s, 9 * s), i == 1 ? Color{1, 0.8f, 0.2f, 1} : Grey, Ink, 2);
}

void tap(Painter& p, Vec2 c) {
    p.fill(ring(c, 22, 3), {1, 1, 1, 0.55f});
    p.outlined(circle(c, 11), White, Ink, 2.5f);
}

render::Image2D glyph(int index) {
    // Index 0 is twice as wide as the others: it shows the mouse and a pad button side by side
    // with a slash between them.
    if (index == 0) {
        Painter p(128, 64);
        mouse(p, {34, 32}, 1);
        p.fill(segment({66, 14}, {74, 50}, 3), {1, 1, 1, 0.8f});
        circleButton(p, {100, 32}, 24);
        return p.image();
    }
    Painter p(64, 64);
    Vec2 c{32, 32};
    if (index == 1) letterButton(p, c, 28);
    if (index == 2) diamond(p, c, 1);
    if (index == 3) circleButton(p, c, 28);
    if (index == 4) tap(p, c);
    // An index with no picture comes out fully transparent.
    return p.image();
}

render::Image2D hand() {
    Painter p(64, 64);
    Sdf palm = box({30, 22}, {12, 11}, 6);
    Sdf fingers = unite({segment({20, 28}, {20, 48}, 7), segment({27, 30}, {27, 53}, 7),
                         segment({34, 30}, {34, 52}, 7), segment({41, 28}, {41, 46}, 7)});
    Sdf thumb = segment({40, 18}, {51, 30}, 7);
    // United before painting, so that one outline runs round the whole hand and none shows between
    // palm and fingers.
    p.outlined(unite({palm, fingers, thumb}), White, Ink, 2.5f);
    return p.image();
}

render::Image2D door() {
    Painter p(64, 64);
    p.outlined(boxOutline({32, 32}, {16, 25}, 3, 4), White, Ink, 1.5f);
    p.fill(box({32, 30}, {10, 21}, 1), {1, 1, 1, 0.8f});
    p.fill(circle({38, 30}, 2.5f), Ink);
    return p.image();
}

render::Image2D eye() {
    Painter p(64, 64);
    // Two large circles, centred 20 below and 20 above the middle, overlap in an almond from y =
    // 19 to y = 45.
    Sdf lens = intersect(circle({32, 12}, 33), circle({32, 52}, 33));
    // Removing a slightly smaller almond, y = 22 to 42, leaves a rim 3 pixels thick at the middle.
    p.outlined(subtract(lens, intersect(circle({32, 13}, 29), circle({32, 51}, 29))), White, Ink,
               1.5f);
    p.outlined(circle({32, 32}, 9), White, Ink, 1.5f);
    p.fill(circle({32, 32}, 4), Ink);
    return p.image();
}

render::Image2D crosshair(int index) {
    Painter p(64, 64);
    Vec2 c{32, 32};
    switch (index) {
    case 0:
        p.outlined(circle(c, 3.5f), White, Ink, 1.5f);
        break;
    case 1:
        p.fill(ring(c, 13, 3), {0.95f, 0.15f, 0.12f, 1});
        p.fill(circle(c, 4), {0.95f, 0.15f, 0.12f, 1});
        break;
    case 2:
        return hand();
    case 3: {
        // The arms start 8 pixels from the centre, which leaves a clear gap round the dot.
        Sdf arms = unite({segment({32, 40}, {32, 54}, 3), segment({32, 24}, {32, 10}, 3),
                          segment({40, 32}, {54, 32}, 3), segment({24, 32}, {10, 32}, 3)});
        p.outlined(unite(arms, circle(c, 1.8f)), White, Ink, 1.5f);
        break;
    }
    case 4:
        p.outlined(unite(box(c, {6, 18}, 2), box(c, {18, 6}, 2)), {0.95f, 0.3f, 0.3f, 1}, White,
                   2.5f);
        break;
    case 5:
        return door();
    case 6:
        return eye();
    }
    return p.image();
}

render::Image2D roundedBox(int size, float radius, const Color& fill, float outline,
                           const Color& edge) {
    Painter p(size, size);
    Vec2 c(size * 0.5f);
    Sdf b = box(c, c - Vec2(1), radius);
    // The fill shrinks by the outline's width, so the outer size is the same either way: at size
    // 64 with outline 2, half size 29 plus 2 makes 31, one pixel short of the border. The radius
    // shrinks likewise, and the outline brings it back.
    if (outline > 0)
        p.outlined(box(c, c - Vec2(1 + outline), std::max(0.f, radius - outline)), fill, edge,
                   outline);
    else
        p.fill(b, fill);
    return p.image();
}

render::Image2D frame(int size, float radius, float width) {
    Painter p(size, size);
    Vec2 c(size * 0.5f);
    p.fill(boxOutline(c, c - Vec2(1), radius, width), White);
    return p.image();
}

// An outline is added outside the shape, so callers leave room for it: a circle of radius 28 with
// outline 2 reaches 30 of the 32 available.
render::Image2D shape(int w, int h, const Sdf& s, const Color& c = White, float outline = 0) {
    Painter p(w, h);
    if (outline > 0)
        p.outlined(s, c, Ink, outline);
    else
        p.fill(s, c);
    return p.image();
}

} // namespace

void defineBuiltinSprites(SpriteLibrary& lib) {
    lib.define("white", [] { return solid(4); });
    // The index is captured by value, since the loop variable changes and ends while the function
    // may be kept. The range matches the indices that glyph() draws.
    for (int i = 0; i <= 4; ++i)
        lib.define("glyphs/" + std::to_string(i), [i] { return glyph(i); });
    for (int i = 0; i <= 6; ++i)
        lib.define("crosshair/" + std::to_string(i), [i] { return crosshair(i); });

    // In the pictures that use these two, the rounded corners end within that many pixels of the
    // border: the panel needs 1 + 12 = 13 of 16. Keep this in mind when changing a radius.
    Vec4 b16(16), b12(12);
    lib.define(
        "ui/panel", [] { return roundedBox(64, 12, White, 0, White); }, b16);
    lib.define(
        "ui/frame", [] { return frame(64, 12, 3); }, b16);
    lib.define(
        "ui/button",
        [] {
            return roundedBox(64, 10, {0.95f, 0.95f, 0.95f, 1}, 2, Grey);
        },
        b16);
    lib.define(
        "ui/slot",
        [] {
            Painter p(64, 64);
            // The faint fill ends under the opaque frame, which covers 28 to 31 from the centre,
            // so its edge does not show.
            p.fill(box({32, 32}, {30, 30}, 6), {1, 1, 1, 0.25f});
            p.fill(boxOutline({32, 32}, {31, 31}, 6, 3), White);
            return p.image();
        },
        b12);
    lib.define(
        "ui/checkbox", [] { return frame(64, 8, 5); }, b16);
    lib.define("ui/checkmark", [] {
        // Both strokes share the point (27, 21), where their round caps make a smooth elbow.
        return shape(64, 64, unite(segment({16, 34}, {27, 21}, 8), segment({27, 21}, {49, 46}, 8)));
    });
    lib.define("ui/knob", [] { return shape(64, 64, circle({32, 32}, 28), White, 2); });
    lib.define(
        "ui/bar", [] { return roundedBox(32, 15, White, 0, White); }, Vec4(15));
    lib.define("ui/disc", [] { return shape(64, 64, circle({32, 32}, 31)); });
    lib.define("ui/radial", [] { return shape(64, 64, ring({32, 32}, 26, 8)); });
    lib.define("ui/arrow", [] {
        return shape(64, 64, triangle({32, 58}, {12, 8}, {52, 8}), White, 2);
    });
    lib.define("ui/marker", [] {
        // The triangle's top edge lies inside the circle, so the two join into one pin with its
        // tip at the bottom.
        return shape(64, 64, unite(circle({32, 40}, 16), triangle({20, 32}, {44, 32}, {32, 4})),
                     {1, 0.85f, 0.2f, 1}, 2);
    });
    lib.define("ui/cross", [] {
        return shape(64, 64, unite(segment({14, 14}, {50, 50}, 9), segment({14, 50}, {50, 14}, 9)),
                     {0.95f, 0.2f, 0.15f, 1}, 2);
    });
    lib.define("touch/button", [] {
        Painter p(96, 96);
        p.fill(circle({48, 48}, 44), {1, 1, 1, 0.2f});
        // Painted over the disc's edge, as the ring covers radius 42 to 46 and the disc ends at
        // 44.
        p.fill(ring({48, 48}, 44, 4), {1, 1, 1, 0.8f});
        return p.image();
    });
    lib.define("touch/stickBase", [] {
        Painter p(160, 160);
        p.fill(circle({80, 80}, 76), {1, 1, 1, 0.12f});
        p.fill(ring({80, 80}, 76, 4), {1, 1, 1, 0.6f});
        return p.image();
    });
    // A look zone over the whole screen: catches touches on its right 60 % only (alpha 0.2
    // there, 0 on the left, where the stick lives); drawn with a clear colour.
    lib.define("touch/lookZone", [] {
        // The box is taller than the canvas, so its top and bottom edges are not softened. Its
        // left edge at x = 40 falls between two pixels: column 39 has no coverage and column 40
        // has full coverage.
        return Painter(100, 4).fill(box({70, 2}, {30, 4}), {1, 1, 1, 0.2f}).image();
    });
    lib.define("touch/stick", [] { return shape(80, 80, circle({40, 40}, 36), {1, 1, 1, 0.65f}); });
}

} // namespace eng::ui
