#pragma once
// Cameras: perspective views that render in ascending depth, the highest on top, into the
// screen or a render texture; projection of world points works whether or not they render.
#include "engine/core/reflect.hpp"

#include <string>

namespace eng::render {

class RenderSystem;

enum class ClearMode { Skybox = 0, SolidColor = 1, DepthOnly = 2, Nothing = 3 };

struct ViewRay {
    Vec3 origin{0}, direction{0, 0, 1};
};

class Camera : public Behaviour {
    ENG_COMPONENT(Camera)
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int clearMode = 0; // ClearMode
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int cullingMask = -1; // layers this camera draws
    float depth = 0;
    /// The camera screen points go through (also true for the tag "MainCamera").
    bool isMain = false;
    /// Name of a render texture; empty renders to the screen.
    std::string targetTexture;

    ClearMode clear() const { return static_cast<ClearMode>(clearMode); }
    bool drawsLayer(int layer) const { return (uint32_t(cullingMask) >> (layer & 31)) & 1u; }

    /// Width over height of what it renders into (the render texture, else the screen).
    float aspect() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    /// x and y in 0..1 from the bottom-left, z the depth along the view (negative behind).
    Vec3 worldToViewport(const Vec3& world) const;
    /// The inverse: z is the depth along the view.
    Vec3 viewportToWorld(const Vec3& viewport) const;
    /// Screen pixels (origin bottom-left) to viewport coordinates.
    Vec2 screenToViewport(const Vec2& screen) const;
    ViewRay viewportPointToRay(const Vec2& viewport) const;

    /// Renders once now into `targetTexture` (synchronous); counts for visibility.
    void render();
    /// Sets the target for one render, renders, and clears it again.
    void renderInto(const std::string& texture);

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(ClassBuilder<Camera>& c) {
        c.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("clearMode", &Camera::clearMode)
            .field("backgroundColor", &Camera::backgroundColor)
            .field("cullingMask", &Camera::cullingMask)
            .field("depth", &Camera::depth)
            .field("isMain", &Camera::isMain)
            .field("targetTexture", &Camera::targetTexture);
    }

private:
    RenderSystem* system() const;
};

enum class LightType { Directional = 0, Point = 1 };

class Light : public Behaviour {
    ENG_COMPONENT(Light)
public:
    int type = 1; // LightType
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10; // point lights reach nothing beyond it

    LightType lightType() const { return static_cast<LightType>(type); }
    void Awake() override;
    void OnDestroy() override;

    static void Reflect(ClassBuilder<Light>& c) {
        c.field("lightType", &Light::type)
            .field("color", &Light::color)
            .field("intensity", &Light::intensity)
            .field("range", &Light::range);
    }
};

} // namespace eng::render
