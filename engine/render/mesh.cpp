/*
 * Gives meshes their bounds and ids, picks the level of detail to draw and resolves mesh names.
 * The built-in shapes are made once, by the first lookup that gets as far as them. Added meshes
 * are searched first, so one named "box" hides the built-in box.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>
#include <atomic>

namespace eng::render {

// Ids start at 1, which leaves 0 for a mesh not finished yet. The counter is atomic, so threads
// finishing meshes at once still get different ids.
void Mesh::finish() {
    static std::atomic<uint64_t> next{1};
    bounds = Aabb::empty();
    for (const Vec3& p : positions)
        bounds.grow(p);
    id = next++;
}

const Mesh& Mesh::forCoverage(float coverage) const {
    const Mesh* pick = this;
    // The last match wins, so `lods` must run from high to low coverage. With limits 0.2, 0.07 and
    // 0.035, a coverage of 0.05 passes the first two and picks the second.
    for (const Lod& l : lods)
        if (coverage < l.coverage) pick = l.mesh.get();
    return *pick;
}

namespace {
struct Builtin {
    const char* name;
    MeshPtr mesh;
};

MeshPtr make(Mesh m) {
    return std::make_shared<const Mesh>(std::move(m));
}

/// Round shapes drop segments as they shrink on screen; far props cost little that way.
template <typename Build> MeshPtr withLods(Build build) {
    Mesh full = build(24, 8);
    full.lods = {
        {0.2f, make(build(12, 4))}, {0.07f, make(build(8, 3))}, {0.035f, make(build(6, 2))}};
    return make(std::move(full));
}

const std::vector<Builtin>& builtins() {
    static const std::vector<Builtin> list = {
        {"box", make(shapes::box())},
        {"sphere", withLods([](int s, int r) { return shapes::sphere(0.5f, s, 2 * r); })},
        {"capsule", withLods([](int s, int r) { return shapes::capsule(0.5f, 2, s, r); })},
        {"cylinder", withLods([](int s, int) { return shapes::cylinder(0.5f, 2, s); })},
        {"plane", make(shapes::plane())},
        {"quad", make(shapes::plane(1.f, 1))},
    };
    return list;
}
} // namespace

MeshPtr MeshLibrary::find(const std::string& name) const {
    for (auto& [n, m] : custom_)
        if (n == name) return m;
    for (const Builtin& b : builtins())
        if (name == b.name) return b.mesh;
    return nullptr;
}

void MeshLibrary::add(const std::string& name, MeshPtr mesh) {
    for (auto& [n, m] : custom_)
        if (n == name) {
            // Holders of the old pointer keep the old mesh alive; later lookups get the new one.
            m = std::move(mesh);
            return;
        }
    custom_.emplace_back(name, std::move(mesh));
}

MeshLibrary& MeshLibrary::shared() {
    static MeshLibrary lib;
    return lib;
}

} // namespace eng::render
