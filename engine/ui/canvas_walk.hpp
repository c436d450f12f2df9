#pragma once
// Walking a canvas: its graphics in draw order (parents before children, siblings in
// order) with the clip their masks give them, in the canvas's drawing space (screen
// pixels for overlays, the root's own units for world-space canvases).
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"

#include <vector>

namespace eng::ui {

struct GraphicEntry {
    Graphic* graphic = nullptr;
    int depth = 0;
    bool clip = false;
    Vec2 clipMin{0}, clipMax{0};
    bool clipContains(const Vec2& p) const {
        return !clip ||
               (p.x >= clipMin.x && p.y >= clipMin.y && p.x <= clipMax.x && p.y <= clipMax.y);
    }
};

/// World to drawing space of a canvas.
Mat4 worldToCanvas(Canvas& canvas);
/// Active, enabled graphics of the canvas; nested canvases (and what they hold) left out.
std::vector<GraphicEntry> collectGraphics(Canvas& canvas);
/// Raycast-target graphics of one canvas under a screen point, topmost first.
std::vector<RaycastHit> raycastCanvas(Canvas& canvas, const Vec2& screen);
/// Hit order: overlays above world-space canvases, then sort order, then draw order.
bool hitAbove(const RaycastHit& a, bool aOverlay, const RaycastHit& b, bool bOverlay);

} // namespace eng::ui
