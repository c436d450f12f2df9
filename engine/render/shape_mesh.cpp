/*
 * Builds terrain and extruded meshes from component fields and gives them to the MeshRenderer on
 * the same object. Prepare() has to run before Awake(), which moves the finished mesh out. The
 * MeshRenderer may awake before or after that, since it keeps a mesh it already has and accepts a
 * replacement later.
 */
#include "engine/render/shape_mesh.hpp"

#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"

#include <cmath>

namespace eng::render {

namespace {
float hash(int x, int z, int seed) {
    // Unsigned arithmetic wraps by definition, so a lattice point and seed give a repeatable
    // value.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(z) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.f;
}

float smooth(float t) {
    return t * t * (3 - 2 * t);
}

/// Value noise in 0..1.
float noise(float x, float z, int seed) {
    // floor, not a cast, keeps negatives right: -0.25 lies in cell -1 at fraction 0.75.
    int xi = int(std::floor(x)), zi = int(std::floor(z));
    float fx = smooth(x - float(xi)), fz = smooth(z - float(zi));
    float a = hash(xi, zi, seed), b = hash(xi + 1, zi, seed);
    float c = hash(xi, zi + 1, seed), d = hash(xi + 1, zi + 1, seed);
    return math::lerpUnclamped(math::lerpUnclamped(a, b, fx), math::lerpUnclamped(c, d, fx), fz);
}

} // namespace

std::vector<float> TerrainMesh::resolvedHeights() const {
    size_t count = size_t(std::max(columns, 0)) * size_t(std::max(rows, 0));
    // A list that is too short is ignored as a whole, not padded.
    if (heights.size() >= count) return heights;
    std::vector<float> out(count);
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < columns; ++x) {
            float u = float(x) * cell * noiseScale, v = float(z) * cell * noiseScale;
            // The weights add up to 1, so heights stay between 0 and amplitude.
            float n = 0.65f * noise(u, v, seed) + 0.35f * noise(u * 2.3f, v * 2.3f, seed + 7);
            out[size_t(z) * size_t(columns) + size_t(x)] = amplitude * n;
        }
    return out;
}

void GeneratedMesh::Prepare() {
    mesh_ = std::make_shared<const Mesh>(build());
}

void GeneratedMesh::Awake() {
    auto* r = get<MeshRenderer>();
    if (!r) {
        Log::warning(str(className(), " on '", name(), "' has no MeshRenderer to draw it"));
        return;
    }
    r->setMesh(std::move(mesh_));
}

Mesh TerrainMesh::build() const {
    return shapes::heightField(resolvedHeights(), columns, rows, cell);
}

Mesh ExtrudedMesh::build() const {
    return shapes::extrude(outline, height);
}

ENG_REGISTER(TerrainMesh)
ENG_REGISTER(ExtrudedMesh)

} // namespace eng::render
