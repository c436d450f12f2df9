/*
 * Sizes canvases, places them on the screen and turns screen points into points on them. The point
 * conversion depends on the outermost enabled canvas: in screen space the world units are pixels,
 * while in the scene a camera ray must meet a plane. Enabling a canvas fits it to the screen and
 * then adds it to the current UI system; disabling removes it again.
 */
#include "engine/ui/canvas.hpp"

#include "engine/render/render_system.hpp"
#include "engine/ui/canvas_walk.hpp"
#include "engine/ui/ui_system.hpp"

#include <cmath>

namespace eng::ui {

ENG_REGISTER(Canvas)
ENG_REGISTER(GraphicRaycaster)

namespace {
Vec2 screenSize() {
    if (UiSystem* ui = UiSystem::current()) return ui->screenSize();
    return UiSystem::DefaultScreenSize;
}
} // namespace

float Canvas::scale() const {
    if (!isScreenSpace()) return 1;
    if (ScaleMode(scaleMode) == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1;
    Vec2 s = screenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || s.x <= 0 || s.y <= 0) return 1;
    // Blends the two ratios as logarithms, so doubling and halving weigh the same. A 3840x1080
    // screen against 1920x1080 gives lw = 1 and lh = 0; a match of 0.5 yields 2^0.5, about 1.41.
    float lw = std::log2(s.x / referenceResolution.x), lh = std::log2(s.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * math::clamp01(matchWidthOrHeight));
}

Vec2 Canvas::canvasSize() const {
    if (!isScreenSpace()) {
        const RectTransform* rt = get<RectTransform>();
        return rt ? rt->sizeDelta : Vec2(0);
    }
    return screenSize() / scale();
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Goes on to the top instead of stopping at the first match; a disabled canvas on the way is
    // passed over.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().get<Canvas>(); c && c->enabled()) root = c;
    return root;
}

void Canvas::fitToScreen() {
    if (!isScreenSpace() || rootCanvas() != this) return;
    Vec2 s = screenSize();
    float k = scale();
    transform().setPosition({s * 0.5f, 0});
    transform().setRotation(math::Identity);
    Transform* p = transform().parent();
    Vec3 parentScale = p ? p->lossyScale() : Vec3(1);
    // Dividing by the parent's scale leaves a world scale of k: with k = 1 under a parent scaled
    // by 2, the local scale is 0.5.
    transform().setLocalScale(Vec3(k, k, 1) / parentScale);
    if (RectTransform* rt = get<RectTransform>()) rt->pivot = Vec2(0.5f);
}

render::Camera* Canvas::camera() const {
    if (isScreenSpace()) return nullptr;
    if (render::Camera* c = eventCamera.get()) return c;
    auto* rs = render::RenderSystem::current();
    return rs ? rs->mainCamera() : nullptr;
}

std::vector<RaycastHit> Canvas::raycastAll(const Vec2& screenPoint) {
    if (UiSystem* ui = UiSystem::current()) return ui->raycastCanvasTree(*this, screenPoint);
    return raycastCanvas(*this, screenPoint);
}

void Canvas::OnEnable() {
    fitToScreen();
    if (UiSystem* ui = UiSystem::current()) ui->add(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::current()) ui->remove(*this);
}

std::vector<RaycastHit> GraphicRaycaster::raycastAll(const Vec2& screenPoint) {
    Canvas* c = getInParents<Canvas>();
    return c ? c->raycastAll(screenPoint) : std::vector<RaycastHit>{};
}

namespace {
/// The screen point on the plane of `plane` (its local z = 0): the point itself in an overlay,
/// the event camera's ray through it on a world-space canvas.
bool pointOnPlane(Canvas& root, const Vec2& screen, const Transform& plane, Vec3& world) {
    if (root.isScreenSpace()) {
        world = {screen, 0};
        return true;
    }
    render::Camera* cam = root.camera();
    if (!cam) return false;
    render::ViewRay ray = cam->viewportPointToRay(cam->screenToViewport(screen));
    Vec3 n = plane.forward(), o = plane.position();
    float d = glm::dot(ray.direction, n);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::abs(d) < 1e-6f) return false;
    float t = glm::dot(o - ray.origin, n) / d;
    // A negative t means the plane is behind the ray's origin.
    if (t < 0) return false;
    world = ray.origin + ray.direction * t;
    return true;
}
} // namespace

bool screenToWorld(Canvas& canvas, const Vec2& screen, Vec3& world) {
    Canvas* root = canvas.rootCanvas();
    return pointOnPlane(*root, screen, root->transform(), world);
}

bool screenToLocal(const RectTransform& rect, const Vec2& screen, Vec2& local) {
    Canvas* canvas = rect.getInParents<Canvas>();
    Vec3 world;
    // Uses the rectangle's own plane, so one tilted against its canvas is still hit where it lies.
    if (!canvas || !pointOnPlane(*canvas->rootCanvas(), screen, rect.transform(), world))
        return false;
    local = rect.worldToLocal(world);
    return true;
}

bool screenInside(const RectTransform& rect, const Vec2& screen, Vec2& local) {
    return screenToLocal(rect, screen, local) && rect.rect().contains(local);
}

} // namespace eng::ui
