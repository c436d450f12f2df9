#pragma once
// Canvases: the roots of widget trees. A screen-space canvas covers the window (origin
// bottom-left, pixels) and draws over the 3D view by sort order; its units scale to a
// reference resolution. A world-space canvas is a rectangle in the scene, drawn by the
// cameras that see its layer and hit-tested through its event camera.
#include "engine/core/reflect.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/rect_transform.hpp"

#include <vector>

namespace eng::ui {

enum class RenderMode { ScreenSpace = 0, WorldSpace = 1 };
enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas : public Behaviour {
    ENG_COMPONENT(Canvas)
public:
    int renderMode = 0; // RenderMode
    int sortOrder = 0;
    int scaleMode = 0; // ScaleMode
    float scaleFactor = 1;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0; // 0 matches the width, 1 the height
    /// World space: the camera screen points go through (the main camera when empty).
    Ref<render::Camera> eventCamera;

    bool isScreenSpace() const { return renderMode == int(RenderMode::ScreenSpace); }
    /// Screen pixels per canvas unit (screen space).
    float scale() const;
    /// The canvas rectangle in its own units.
    Vec2 canvasSize() const;
    /// The outermost enabled canvas above this one (itself when it is the root).
    Canvas* rootCanvas();
    /// Places a screen-space root on the window: centre, scale. The layout pass calls it.
    void fitToScreen();

    /// Raycast-target graphics of this canvas under a screen point, topmost first.
    std::vector<RaycastHit> raycastAll(const Vec2& screenPoint);
    /// The camera used for world-space hit tests; null for overlays or when none exists.
    render::Camera* camera() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(ClassBuilder<Canvas>& c) {
        c.field("renderMode", &Canvas::renderMode)
            .field("sortOrder", &Canvas::sortOrder)
            .field("scaleMode", &Canvas::scaleMode)
            .field("scaleFactor", &Canvas::scaleFactor)
            .field("referenceResolution", &Canvas::referenceResolution)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .field("eventCamera", &Canvas::eventCamera, Optional);
    }
};

/// The hit tester of a canvas as a component game code can fetch; it asks the canvas in
/// its parents.
class GraphicRaycaster : public Behaviour {
    ENG_COMPONENT(GraphicRaycaster)
public:
    std::vector<RaycastHit> raycastAll(const Vec2& screenPoint);
    static void Reflect(ClassBuilder<GraphicRaycaster>&) {}
};

} // namespace eng::ui

namespace eng::ui {

/// A screen point in a rectangle's own space: directly for overlays, through the canvas's
/// event camera onto the rectangle's plane for world-space canvases. False when the point
/// misses the plane or the rectangle is on no canvas.
bool screenToLocal(const RectTransform& rect, const Vec2& screen, Vec2& local);
/// screenToLocal, true only when the point falls inside the rectangle.
bool screenInside(const RectTransform& rect, const Vec2& screen, Vec2& local);
/// The world point under a screen point on a canvas's plane (the screen point itself, z 0,
/// for overlays).
bool screenToWorld(Canvas& canvas, const Vec2& screen, Vec3& world);

} // namespace eng::ui
