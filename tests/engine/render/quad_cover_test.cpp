// Quad2D::reachContains: when an opaque widget quad overwrites every pixel of an earlier one.
#include "engine/render/draw2d.hpp"

#include <gtest/gtest.h>

namespace {

using namespace eng;
using namespace eng::render;

// Checks when one quad surely covers another, using rectangles built from two corners and, where
// needed, a clip. What counts is a quad's reach, its bounds cut by its clip, so an oversized quad
// matters for its visible part alone.
Quad2D rect(Vec2 lo, Vec2 hi) {
    Quad2D q;
    q.corner[0] = lo;
    q.corner[1] = {hi.x, lo.y};
    q.corner[2] = hi;
    q.corner[3] = {lo.x, hi.y};
    return q;
}

Quad2D clipped(Quad2D q, Vec2 lo, Vec2 hi) {
    q.clip = true;
    q.clipMin = lo;
    q.clipMax = hi;
    return q;
}

TEST(QuadCover, AnOpaqueQuadHidesOnlyWhatItSurelyOverwrites) {
    const Quad2D panel = rect({113.333f, 100}, {940, 673.333f});
    // Pixel centres lie at .5, so these edges run exactly through them and the pixels there may go
    // either way; even an identical quad is not surely covered.
    const Quad2D onCentres = rect({113.5f, 100.5f}, {940.5f, 673.5f});
    const struct {
        const char* name;
        Quad2D cover, under;
        bool hides;
    } cases[] = {
        {"the same rectangle, edges between pixel centres", panel, panel, true},
        {"the same rectangle, edges on pixel centres", onCentres, onCentres, false},
        {"well inside, edges on pixel centres", onCentres, rect({200.5f, 200.5f}, {300.5f, 300.5f}),
         true},
        {"a fifth of a pixel out", panel, rect({113.133f, 100}, {940, 673.333f}), false},
        {"a zoomed picture clipped to the panel it lies on",
         clipped(rect({-900, -900}, {1900, 1900}), {113.333f, 100}, {940, 673.333f}), panel, true},
        {"a long label clipped inside", panel,
         clipped(rect({0, 300}, {2000, 340}), {120, 0}, {900, 720}), true},
        {"a label reaching past the cover", panel, rect({0, 300}, {2000, 340}), false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(k.cover.reachContains(k.under), k.hides) << k.name;
}

TEST(QuadCover, ReachIsTheBoundsCutByTheClip) {
    Quad2D q = clipped(rect({-50, 10}, {150, 20}), {0, 0}, {100, 100});
    EXPECT_TRUE(q.upright());
    // The clip cuts x from -50..150 to 0..100 and leaves y at 10..20.
    EXPECT_FLOAT_EQ(q.reachArea(), 100 * 10);
    // The clip now starts at 200, beyond the quad's right edge and the clip's own end at 100. The
    // width would come out negative, and the area must be 0 instead.
    q.clipMin = {200, 0};
    EXPECT_FLOAT_EQ(q.reachArea(), 0) << "outside its clip it reaches nothing";
    // Moving a single corner slants an edge, so the quad is no longer an upright rectangle.
    q.corner[1].y = 15;
    EXPECT_FALSE(q.upright());
}

} // namespace
