#pragma once
// Components that make the mesh of the MeshRenderer on their object from their fields.
#include "engine/core/reflect.hpp"
#include "engine/render/mesh.hpp"

#include <vector>

namespace eng::render {

/// A mesh made from the component's own fields: built when it prepares, handed to the
/// object's MeshRenderer when it awakes.
class GeneratedMesh : public Component {
public:
    void Prepare() override;
    void Awake() override;

protected:
    virtual Mesh build() const = 0;

private:
    std::shared_ptr<const Mesh> mesh_;
};

/// A terrain height field. With `heights` empty the surface is rolling noise of
/// `amplitude` metres from `seed` (stable for a seed).
class TerrainMesh : public GeneratedMesh {
    ENG_COMPONENT(TerrainMesh)
public:
    int columns = 33, rows = 33;
    float cell = 1;
    std::vector<float> heights;
    float amplitude = 0;
    float noiseScale = 0.1f;
    int seed = 1;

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

protected:
    Mesh build() const override;
};

/// A prism from an outline on XZ (walls, fences, rooftops as greybox).
class ExtrudedMesh : public GeneratedMesh {
    ENG_COMPONENT(ExtrudedMesh)
public:
    std::vector<Vec2> outline;
    float height = 1;

    static void Reflect(ClassBuilder<ExtrudedMesh>& c) {
        c.field("outline", &ExtrudedMesh::outline).field("height", &ExtrudedMesh::height);
    }

protected:
    Mesh build() const override;
};

} // namespace eng::render
