/*
 * Registers renderers with the render system and turns each mesh renderer into an entry of the
 * view being drawn. Awake() settles the mesh before registering, so the bounds are known by then.
 * Setting a mesh later reports new bounds, and collect() picks the detail and looks up the
 * material again on each call, so edits to either show in the next view.
 */
#include "engine/render/renderer.hpp"

#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/render/render_system.hpp"

#include <algorithm>

namespace eng::render {

bool Renderer::isVisible() const {
    // An unregistered or disabled renderer answers false here without asking the render system.
    return system_ && isActiveAndEnabled() && system_->seenInLastRender(*this);
}

void Renderer::Awake() {
    if (auto* rs = engine().system<RenderSystem>()) rs->add(*this);
}

void Renderer::OnDestroy() {
    if (system_) system_->remove(*this);
}

void Renderer::boundsChanged() {
    if (system_) system_->boundsChanged(*this);
}

void MeshRenderer::setMesh(MeshPtr m) {
    meshData_ = std::move(m);
    boundsChanged();
}

void MeshRenderer::Awake() {
    // A mesh set in code before this point wins over the name.
    if (!meshData_) setMesh(mesh);
    Renderer::Awake();
}

void MeshRenderer::setMesh(const std::string& name) {
    mesh = name;
    // An unknown name leaves no mesh, so nothing is drawn and the bounds are empty.
    meshData_ = MeshLibrary::shared().find(name);
    boundsChanged();
    if (!meshData_ && !name.empty())
        Log::warning(
            str("MeshRenderer on '", gameObject().name(), "': no mesh named '", name, "'"));
}

Aabb MeshRenderer::localBounds() const {
    return meshData_ ? meshData_->bounds : Aabb::empty();
}

void MeshRenderer::collect(const Mat4& model, const Vec3& eye, View& view) {
    if (!meshData_) return;
    Aabb world = meshData_->bounds.transformed(model);
    float dist = glm::distance(world.center(), eye);
    // projection[1][1] is 1 / tan(fov / 2): the size over the half-height seen at dist.
    Vec3 e = world.extents();
    // With a 90 degree view, an extent of 1 at distance 10 gives 0.1. The floor on dist avoids
    // dividing by zero at the centre.
    float coverage = std::max({e.x, e.y, e.z}) * view.projection[1][1] / std::max(dist, 1e-3f);
    view.meshes.push_back({&meshData_->forCoverage(coverage), model, drawColor(), unlit(), dist});
}

Color MeshRenderer::drawColor() const {
    if (material.empty()) return color;
    auto m = MaterialLibrary::shared().find(material.name);
    if (!m) return color;
    return {m->color.r * color.r, m->color.g * color.g, m->color.b * color.b, m->color.a * color.a};
}

bool MeshRenderer::unlit() const {
    if (material.empty()) return false;
    auto m = MaterialLibrary::shared().find(material.name);
    return m && m->unlit;
}

std::optional<Material> MaterialLibrary::find(const std::string& name) const {
    auto it = materials_.find(name);
    if (it == materials_.end()) return std::nullopt;
    return it->second;
}

MaterialLibrary& MaterialLibrary::shared() {
    static MaterialLibrary lib;
    return lib;
}

ENG_REGISTER(MeshRenderer)

} // namespace eng::render
