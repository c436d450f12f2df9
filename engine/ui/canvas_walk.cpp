/*
 * Flattens a canvas's object tree into a list of graphics with depths and clip boxes, then tests
 * that list against screen points. The walk sets the draw order, and hit testing reads it
 * backwards so that the graphic drawn last comes first. Clip boxes are kept in the root canvas's
 * space, so points are brought there before they are compared.
 */
#include "engine/ui/canvas_walk.hpp"

#include <algorithm>

namespace eng::ui {

namespace {

struct Walker {
    Mat4 toCanvas;
    std::vector<GraphicEntry> out;
    int depth = 0;

    void visit(GameObject& obj, GraphicEntry clip, bool root) {
        if (!obj.activeInHierarchy()) return;
        // A nested canvas draws its own list; switched off, it hides what it holds.
        if (!root && obj.get<Canvas>()) return;
        Mask* mask = obj.get<Mask>();
        bool masking = mask && mask->enabled();
        for (auto& c : obj.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled() || (masking && !mask->showMaskGraphic)) continue;
            GraphicEntry e = clip;
            e.graphic = g;
            e.depth = depth++;
            out.push_back(e);
        }
        // Narrowed after the object's own graphics are stored, so a mask clips its children but
        // not itself. clip is a by-value parameter, so siblings keep the outer box.
        if (masking) clip = narrowed(clip, obj);
        for (Transform* t : obj.transform().children())
            visit(t->gameObject(), clip, false);
    }

    GraphicEntry narrowed(GraphicEntry clip, GameObject& obj) {
        RectTransform* rt = obj.get<RectTransform>();
        if (!rt) return clip;
        Vec2 lo(1e30f), hi(-1e30f);
        for (const Vec3& w : rt->worldCorners()) {
            Vec2 p = Vec2(toCanvas * Vec4(w, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        if (clip.clip) {
            lo = glm::max(lo, clip.clipMin);
            // Keeps hi from falling below lo when the boxes do not meet: an outer 0..100 and a
            // mask at 150..200 give lo = 150 and hi = 100, raised to 150.
            hi = glm::max(glm::min(hi, clip.clipMax), lo);
        }
        clip.clip = true;
        clip.clipMin = lo;
        clip.clipMax = hi;
        return clip;
    }
};

} // namespace

Mat4 worldToCanvas(Canvas& canvas) {
    Canvas* root = canvas.rootCanvas();
    if (!root || root->isScreenSpace()) return Mat4(1);
    return root->transform().worldToLocalMatrix();
}

std::vector<GraphicEntry> collectGraphics(Canvas& canvas) {
    Walker w{worldToCanvas(canvas), {}};
    w.visit(canvas.gameObject(), {}, true);
    // A member of a local is not moved by a plain return, hence the explicit move.
    return std::move(w.out);
}

std::vector<RaycastHit> raycastCanvas(Canvas& canvas, const Vec2& screen) {
    std::vector<RaycastHit> hits;
    if (!canvas.isActiveAndEnabled()) return hits;
    Mat4 toCanvas = worldToCanvas(canvas);
    auto entries = collectGraphics(canvas);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Graphic* g = it->graphic;
        RectTransform* rt = g->rectTransform();
        if (!g->raycastTarget || !rt) continue;
        Vec2 local;
        if (!screenInside(*rt, screen, local)) continue;
        Vec3 world = rt->transform().transformPoint({local, 0});
        if (!it->clipContains(Vec2(toCanvas * Vec4(world, 1)))) continue;
        if (!g->hitsLocalPoint(local)) continue;
        hits.push_back({&g->gameObject(), canvas.sortOrder, it->depth, screen, world});
    }
    return hits;
}

// Equal hits give false both ways, as a sort comparison needs.
bool hitAbove(const RaycastHit& a, bool aOverlay, const RaycastHit& b, bool bOverlay) {
    if (aOverlay != bOverlay) return aOverlay;
    if (a.canvasSortOrder != b.canvasSortOrder) return a.canvasSortOrder > b.canvasSortOrder;
    return a.depth > b.depth;
}

} // namespace eng::ui
