/*
 * Scrolls a content rectangle by moving its transform behind a view. The scroll position is not
 * stored but derived from the two rectangles, both measured in the view's own space. Dragging, the
 * wheel, the scrollbars and the setters all shift the content through moveContent, and clamp pulls
 * it back into range. layoutUpdate then brings the scrollbars into line and reports a changed
 * position.
 */
#include "engine/ui/scroll_rect.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/scrollbar.hpp"
#include "engine/ui/ui_system.hpp"

#include <algorithm>

namespace eng::ui {

ENG_REGISTER(ScrollRect)

RectTransform* ScrollRect::view() const {
    // Without a viewport, the object's own rectangle is the view.
    if (RectTransform* v = viewport.get()) return v;
    return get<RectTransform>();
}

Rect ScrollRect::contentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return {};
    // The first corner replaces these extreme starting values. Taking all four gives the enclosing
    // upright box even when the content is rotated or scaled against the view.
    Vec2 lo(1e30f), hi(-1e30f);
    for (const Vec3& w : c->worldCorners()) {
        Vec2 p = v->worldToLocal(w);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

float ScrollRect::normalized(int axis) const {
    RectTransform* v = view();
    if (!content.get() || !v) return 0;
    Rect cb = contentBounds(), vb = v->rect();
    float hidden = cb.size[axis] - vb.size[axis];
    // Nothing is hidden, so dividing would fail or flip the sign; the answer is just one end or
    // the other.
    if (hidden <= 0) return vb.min[axis] > cb.min[axis] ? 1.f : 0.f;
    // 0 lines up the lower edges and 1 the upper ones, so vertically 1 shows the top. Content 300
    // with min -150 in a view of 100 with min -50 gives 100 / 200 = 0.5.
    return (vb.min[axis] - cb.min[axis]) / hidden;
}

Vec2 ScrollRect::normalizedPosition() const {
    return {normalized(0), normalized(1)};
}

void ScrollRect::setNormalized(int axis, float v) {
    RectTransform* vr = view();
    if (!content.get() || !vr) return;
    Rect cb = contentBounds(), vb = vr->rect();
    float hidden = cb.size[axis] - vb.size[axis];
    // The inverse of normalized: in that example v = 1 wants min at -250, a move of -100. The
    // value is not limited here; keeping it in range is left to clamp.
    float wantMin = vb.min[axis] - v * hidden;
    Vec2 d(0);
    d[axis] = wantMin - cb.min[axis];
    moveContent(d);
}

void ScrollRect::setNormalizedPosition(const Vec2& p) {
    setNormalized(0, p.x);
    setNormalized(1, p.y);
}

void ScrollRect::moveContent(const Vec2& viewDelta) {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v || viewDelta == Vec2(0)) return;
    Vec3 world = v->transform().transformVector({viewDelta, 0});
    Transform* parent = c->transform().parent();
    // Dividing by the parent's scale turns a world distance into the units of localPosition: at
    // scale 2, a shift of 10 becomes 5.
    Vec3 local = parent ? parent->inverseTransformDirection(world) / parent->lossyScale() : world;
    c->transform().setLocalPosition(c->transform().localPosition() + Vec3(Vec2(local), 0));
}

void ScrollRect::clamp() {
    if (MovementType(movementType) == MovementType::Unrestricted || !content.get() || !view())
        return;
    Rect cb = contentBounds(), vb = view()->rect();
    Vec2 d(0);
    for (int a = 0; a < 2; ++a) {
        if (cb.size[a] <= vb.size[a]) {
            // Smaller than the view: it sits where its pivot puts it.
            float pivot = content->pivot[a];
            // Content 60 high in a view of 100 with pivot 1 gets its min 40 above the view's, so
            // it sits at the top.
            d[a] = vb.min[a] + (vb.size[a] - cb.size[a]) * pivot - cb.min[a];
        } else if (cb.min[a] > vb.min[a]) {
            // Larger content may not leave a gap: its low edge is pulled back to the view's here,
            // its high edge in the next case.
            d[a] = vb.min[a] - cb.min[a];
        } else if (cb.max()[a] < vb.max()[a]) {
            d[a] = vb.max()[a] - cb.max()[a];
        }
    }
    // Rounding residue is zeroed so that moveContent returns early and content at rest does not
    // creep.
    if (std::abs(d.x) < 1e-4f) d.x = 0;
    if (std::abs(d.y) < 1e-4f) d.y = 0;
    moveContent(d);
}

void ScrollRect::syncScrollbar(Scrollbar* bar, int axis, float& last) {
    if (!bar) return;
    // A bar moved since the last sync (by the player or code) moves the content first.
    if (last >= 0 && bar->value != last) {
        setNormalized(axis, bar->value);
        clamp();
    }
    // view() is used unchecked because layoutUpdate has already tested it and the content.
    Rect cb = contentBounds(), vb = view()->rect();
    // The handle shows the visible share: a view of 100 over content of 300 gives a third.
    bar->setSize(cb.size[axis] > 0 ? math::clamp01(vb.size[axis] / cb.size[axis]) : 1.f);
    bar->setValue(normalized(axis));
    // Read back from the bar, so that whatever value it ended up with does not look like a user's
    // move at the next sync.
    last = bar->value;
}

void ScrollRect::layoutUpdate() {
    if (!content.get() || !view()) return;
    // Clamping comes first so that the bars and the listeners see a position within range.
    clamp();
    syncScrollbar(horizontalScrollbar.get(), 0, lastBar_[0]);
    syncScrollbar(verticalScrollbar.get(), 1, lastBar_[1]);
    Vec2 now = normalizedPosition();
    // The first run only records the position; later ones report changes above the small
    // tolerance.
    if (reported_ && glm::length(now - lastReported_) > 1e-5f) onValueChanged.invoke(now);
    lastReported_ = now;
    reported_ = true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = view();
    // From the press, so the content stays under the pointer across the drag threshold.
    dragging_ = v && content.get() && screenToLocal(*v, e.pressPosition, dragStartPointer_);
    // OnDrag measures from this saved position, so it has to be taken together with the pointer's
    // start.
    if (dragging_) dragStartContent_ = content->transform().localPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    Vec2 local;
    if (!dragging_ || !screenToLocal(*view(), e.position, local)) return;
    Vec2 d = local - dragStartPointer_;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    // Each event starts again from the saved position and applies the whole pointer offset, so
    // clamping and rounding do not build up over a drag.
    content->transform().setLocalPosition(dragStartContent_);
    moveContent(d);
    clamp();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    // On a single-axis view the larger component wins: a delta of (3, 1) on a vertical one becomes
    // (0, 3). On a tie the view's own axis is used.
    Vec2 d = e.scrollDelta;
    // A vertical-only view takes the horizontal wheel too, and the other way round.
    if (vertical && !horizontal) d = {0, std::abs(d.x) > std::abs(d.y) ? d.x : d.y};
    if (horizontal && !vertical) d = {std::abs(d.y) > std::abs(d.x) ? d.y : d.x, 0};
    // Turning the wheel away from the player shows what lies above.
    moveContent(Vec2(-d.x, -d.y) * scrollSensitivity);
    clamp();
}

void ScrollRect::OnEnable() {
    if (UiSystem* ui = UiSystem::current()) ui->add(*this);
}

void ScrollRect::OnDisable() {
    if (UiSystem* ui = UiSystem::current()) ui->remove(*this);
    // Cleared so that a drag cut off by disabling does not go on after enabling without a new
    // OnBeginDrag.
    dragging_ = false;
}

} // namespace eng::ui
