/*
 * Supplies camera matrices and conversions between world, viewport and screen, and registers
 * cameras and lights with the render system. The conversions share the field of view and aspect,
 * so points agree with what is drawn. Where no render system exists, aspect and window size fall
 * back to fixed defaults and rendering does nothing.
 */
#include "engine/render/camera.hpp"

#include "engine/render/render_system.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace eng::render {

namespace {
constexpr float DefaultAspect = 16.f / 9.f;
}

RenderSystem* Camera::system() const {
    return gameObject().engine().system<RenderSystem>();
}

float Camera::aspect() const {
    RenderSystem* rs = system();
    if (!rs) return DefaultAspect;
    if (!targetTexture.empty())
        if (RenderTexture* t = rs->findRenderTexture(targetTexture); t && t->height > 0)
            return float(t->width) / float(t->height);
    Size s = rs->backend().renderSize();
    return s.height > 0 ? float(s.width) / float(s.height) : DefaultAspect;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The conjugate inverts a unit rotation. Scale is left out of the view.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Mat4(1), -t.position());
}

Mat4 Camera::projectionMatrix() const {
    float n = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near, since equal planes would divide by zero in the projection.
    float f = std::max(farClipPlane, n * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), n, f);
}

Vec3 Camera::worldToViewport(const Vec3& world) const {
    Vec4 clip = viewProjection() * Vec4(world, 1);
    float w = clip.w;
    // Keeps the division finite for points level with the eye, preserving the sign of w.
    if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, clip.w};
}

Vec3 Camera::viewportToWorld(const Vec3& v) const {
    float halfH = std::tan(glm::radians(fieldOfView) * 0.5f);
    float halfW = halfH * aspect();
    // With a 90 degree field of view halfH is 1, so v.y = 1 at depth 10 lies 10 above the view
    // axis.
    Vec3 local((v.x * 2 - 1) * halfW * v.z, (v.y * 2 - 1) * halfH * v.z, v.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vec2 Camera::screenToViewport(const Vec2& screen) const {
    RenderSystem* rs = system();
    Size s = rs ? rs->windowSize() : Size{1280, 720};
    return {screen.x / float(std::max(1, s.width)), screen.y / float(std::max(1, s.height))};
}

ViewRay Camera::viewportPointToRay(const Vec2& v) const {
    // The ray starts on the near plane, not at the eye.
    Vec3 nearPoint = viewportToWorld({v.x, v.y, nearClipPlane});
    Vec3 eye = transform().position();
    return {nearPoint, math::normalize(nearPoint - eye)};
}

void Camera::render() {
    if (RenderSystem* rs = system()) rs->renderCamera(*this);
}

void Camera::renderInto(const std::string& texture) {
    // Copied so that the camera's earlier target, empty or not, comes back after the render.
    std::string previous = targetTexture;
    targetTexture = texture;
    render();
    targetTexture = previous;
}

void Camera::Awake() {
    if (RenderSystem* rs = system()) rs->add(*this);
}

void Camera::OnDestroy() {
    if (RenderSystem* rs = system()) rs->remove(*this);
}

void Light::Awake() {
    if (auto* rs = gameObject().engine().system<RenderSystem>()) rs->add(*this);
}

void Light::OnDestroy() {
    if (auto* rs = gameObject().engine().system<RenderSystem>()) rs->remove(*this);
}

ENG_REGISTER(Camera)
ENG_REGISTER(Light)

} // namespace eng::render
