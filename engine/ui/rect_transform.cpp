/*
 * Derives rectangles from the parent's size and keeps each transform's local position in step with
 * the anchors. The anchored position is not stored after start-up: it is the local position minus
 * reference_, the anchor point as last computed. The anchor and pivot setters refresh that point
 * at once, while syncToParent picks up changes in the parent and direct writes to the fields.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/ui/canvas.hpp"

namespace eng::ui {

ENG_REGISTER(RectTransform)

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().get<RectTransform>() : nullptr;
}

Vec2 RectTransform::parentSize() const {
    RectTransform* p = parentRect();
    return p ? p->size() : Vec2(0);
}

Rect RectTransform::rect() const {
    Vec2 size;
    // A screen-space canvas takes its size from the canvas and ignores its own anchors and
    // sizeDelta.
    if (const Canvas* c = gameObject().get<Canvas>(); c && c->isScreenSpace())
        size = c->canvasSize();
    else
        size = parentSize() * (anchorMax - anchorMin) + sizeDelta;
    // With a parent 400 wide, anchors 0 to 1 and sizeDelta -20, the width is 380; a pivot of 0.5
    // puts min at -190.
    return {-pivot * size, size};
}

Vec2 RectTransform::anchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return Vec2(0);
    Rect pr = p->rect();
    // When the anchors differ, the pivot picks the point between them: anchors 0 and 1 with pivot
    // 0.25 give 0.25 of the parent's size.
    Vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return pr.min + pr.size * anchor;
}

// Runs before each use of reference_, and is const with mutable state so that plain reads can
// trigger it. The first call applies the reflected starting position.
void RectTransform::rebaseIfReparented() const {
    Transform* parent = transform().parent();
    if (!referenced_) {
        reference_ = anchorReference();
        referenceParent_ = parent;
        referenced_ = true;
        // Under another rectangle the anchors place it; a root keeps its transform's pose.
        if (parentRect()) {
            Vec3 lp = transform().localPosition();
            transform().setLocalPosition({reference_ + initialPosition_, lp.z});
        }
        return;
    }
    if (parent != referenceParent_) {
        // Re-parenting keeps the local position the transform was given; the anchored
        // position is measured from the new parent's anchors from now on.
        reference_ = anchorReference();
        referenceParent_ = parent;
    }
}

Vec2 RectTransform::anchoredPosition() const {
    rebaseIfReparented();
    return Vec2(transform().localPosition()) - reference_;
}

void RectTransform::setAnchoredPosition(const Vec2& p) {
    rebaseIfReparented();
    Vec3 lp = transform().localPosition();
    transform().setLocalPosition({reference_ + p, lp.z});
}

void RectTransform::syncToParent() {
    // Handling a new parent first makes the references equal, so the move to another parent causes
    // no jump here.
    rebaseIfReparented();
    Vec2 ref = anchorReference();
    if (ref == reference_) return;
    Vec3 lp = transform().localPosition();
    // If a centred parent grows from 400 to 600 wide, a child anchored at its right edge has its
    // reference go from 200 to 300 and moves by 100.
    transform().setLocalPosition({Vec2(lp) + ref - reference_, lp.z});
    reference_ = ref;
}

void RectTransform::setSize(Axis axis, float size) {
    int i = int(axis);
    // This is the size formula of rect() solved for sizeDelta: size 300 in a parent of 400 with an
    // anchor span of 0.5 stores 100.
    sizeDelta[i] = size - parentSize()[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::setSize(const Vec2& size) {
    setSize(Axis::Horizontal, size.x);
    setSize(Axis::Vertical, size.y);
}

void RectTransform::setAnchorMin(const Vec2& a) {
    // The anchored position must be read against the old reference, and reference_ renewed before
    // it is written back. The other two setters keep the same order.
    Vec2 ap = anchoredPosition();
    anchorMin = a;
    reference_ = anchorReference();
    setAnchoredPosition(ap);
}

void RectTransform::setAnchorMax(const Vec2& a) {
    Vec2 ap = anchoredPosition();
    anchorMax = a;
    reference_ = anchorReference();
    setAnchoredPosition(ap);
}

// The pivot stays at the same anchored position, so with equal anchors the rectangle shifts around
// it: at width 100, going from pivot 0.5 to 0 changes its span from -50..50 to 0..100.
void RectTransform::setPivot(const Vec2& p) {
    Vec2 ap = anchoredPosition();
    pivot = p;
    reference_ = anchorReference();
    setAnchoredPosition(ap);
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    Rect r = rect();
    Mat4 m = transform().localToWorldMatrix();
    Vec2 mx = r.max();
    auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
    return {at(r.min.x, r.min.y), at(mx.x, r.min.y), at(mx.x, mx.y), at(r.min.x, mx.y)};
}

Vec2 RectTransform::worldToLocal(const Vec3& world) const {
    // Depth is dropped, so a point in front of or behind the rectangle's plane is projected along
    // its local z axis.
    return Vec2(transform().worldToLocalMatrix() * Vec4(world, 1));
}

bool RectTransform::containsWorldPoint(const Vec3& world) const {
    return rect().contains(worldToLocal(world));
}

void RectTransform::Awake() {
    // Applies the starting position even if nothing asks for the anchored position.
    rebaseIfReparented();
}

} // namespace eng::ui
