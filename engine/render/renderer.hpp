#pragma once
// Things the cameras draw. Every renderer knows its bounds and whether any enabled camera
// had it in view in the last render (frustum only, no occlusion).
//
// The render system keeps the world bounds of most renderers cached in its culling grid,
// refreshed when their transform changes or after boundsChanged(). Renderers whose bounds
// follow fields that may change at any time (billboards, labels) say so with
// variableBounds(): they are prepared and bounded afresh every frame.
#include "engine/core/reflect.hpp"
#include "engine/render/backend.hpp"
#include "engine/render/bounds.hpp"
#include "engine/render/mesh.hpp"

#include <cstddef>
#include <string>

namespace eng::render {

class RenderSystem;

class Renderer : public Behaviour {
public:
    /// In the view of an enabled camera during the last render (one-off renders included),
    /// and still enabled on an active object.
    bool isVisible() const;
    virtual Aabb localBounds() const = 0;
    /// True when localBounds() may change without boundsChanged() being called.
    virtual bool variableBounds() const { return false; }
    /// The local bounds changed (a new mesh): the cached world bounds are refreshed at the
    /// next render.
    void boundsChanged();
    /// Brings cached data up to date once per frame, before culling (renderers with
    /// variable bounds only).
    virtual void prepare() {}
    /// Adds what it draws for a camera at `eye`; `model` is its local-to-world matrix.
    virtual void collect(const Mat4& model, const Vec3& eye, View& view) = 0;
    Aabb worldBounds() const { return localBounds().transformed(transform().localToWorldMatrix()); }

    void Awake() override;
    void OnDestroy() override;

protected:
    RenderSystem* system() const { return system_; }

private:
    friend class RenderSystem;
    friend class CullingGrid;
    RenderSystem* system_ = nullptr;
    size_t slot_ = size_t(-1);
    uint64_t seen_ = 0;
    int gridCell_ = -1; // place in the render system's culling grid
    size_t gridSlot_ = 0;
    bool boundsQueued_ = false;
};

/// A mesh with a flat colour: a built-in shape by name or a mesh set in code.
class MeshRenderer : public Renderer {
    ENG_COMPONENT(MeshRenderer)
public:
    std::string mesh = "box";
    Color color{1, 1, 1, 1};
    AssetRef material; // optional; its colour multiplies `color`

    void Awake() override;
    Aabb localBounds() const override;
    void collect(const Mat4& model, const Vec3& eye, View& view) override;

    /// The mesh drawn (null when the name is unknown).
    const MeshPtr& meshData() const { return meshData_; }
    void setMesh(MeshPtr m);
    void setMesh(const std::string& name);
    void setMaterial(const std::string& name) { material.name = name; }
    Color drawColor() const;
    bool unlit() const;

    static void Reflect(ClassBuilder<MeshRenderer>& c) {
        c.field("mesh", &MeshRenderer::mesh)
            .field("color", &MeshRenderer::color)
            .field("material", &MeshRenderer::material, Optional);
    }

private:
    MeshPtr meshData_;
};

} // namespace eng::render
