#pragma once
// Components that build a mesh for the MeshRenderer on their object: built when they
// prepare, handed over when they awake.
#include "engine/core/reflect.hpp"
#include "engine/render/mesh.hpp"

#include <vector>

namespace eng::render {

/// A terrain height field. With `heights` empty the surface is rolling noise of
/// `amplitude` metres from `seed` (stable for a seed).
class TerrainMesh : public Component {
    ENG_COMPONENT(TerrainMesh)
public:
    int columns = 33, rows = 33;
    float cell = 1;
    std::vector<float> heights;
    float amplitude = 0;
    float noiseScale = 0.1f;
    int seed = 1;

    void Prepare() override;
    void Awake() override;
    /// The heights used (given or generated).
    std::vector<float> resolvedHeights() const;

    static void Reflect(ClassBuilder<TerrainMesh>& c) {
        c.field("columns", &TerrainMesh::columns)
            .field("rows", &TerrainMesh::rows)
            .field("cell", &TerrainMesh::cell)
            .field("heights", &TerrainMesh::heights)
            .field("amplitude", &TerrainMesh::amplitude)
            .field("noiseScale", &TerrainMesh::noiseScale)
            .field("seed", &TerrainMesh::seed);
    }

private:
    std::shared_ptr<const Mesh> mesh_;
};

/// A prism from an outline on XZ (walls, fences, rooftops as greybox).
class ExtrudedMesh : public Component {
    ENG_COMPONENT(ExtrudedMesh)
public:
    std::vector<Vec2> outline;
    float height = 1;

    void Prepare() override;
    void Awake() override;

    static void Reflect(ClassBuilder<ExtrudedMesh>& c) {
        c.field("outline", &ExtrudedMesh::outline).field("height", &ExtrudedMesh::height);
    }

private:
    std::shared_ptr<const Mesh> mesh_;
};

} // namespace eng::render
