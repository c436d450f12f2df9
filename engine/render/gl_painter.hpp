#pragma once
// Draws views into whatever framebuffer is bound: the sky, lit meshes (instanced by mesh),
// textured quads, widget lists and the image-filter pass. Owns the programs and the GPU
// copies of meshes and textures.
#include "engine/render/backend.hpp"
#include "engine/render/gl_util.hpp"

#include <functional>
#include <unordered_map>
#include <vector>

namespace eng::render::gl {

class Painter {
public:
    Painter() = default;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    ~Painter();

    /// Compiles the programs for the context's flavour.
    Status init(GlApi api);
    /// Once per frame: drops GPU copies nobody has drawn for a while.
    void tick();
    /// Render textures shown by widgets: the colour texture for an id, or 0.
    std::function<GLuint(TextureId)> targetTexture;

    void sky(const View& view);
    void meshes(const View& view);
    void quads(const View& view);
    void worldLists(const View& view);
    void screenLists(const std::vector<const DrawList2D*>& lists, Size window);
    void filter(const View& view, GLuint source, float aspect);
    /// Keeps the GPU copies of a view's meshes as if it had been drawn (its image was reused).
    void keep(const View& view);

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        GLuint tex = 0;
        uint64_t version = 0;
        bool opaque = false; // every pixel's alpha is full
    };
    struct QuadVertex {
        float pos[3], uv[2], color[4], clip[4], flags[2];
    };
    struct Run {
        GLuint texture;
        GLint first;
        GLsizei count;
        bool blend = true; // false: every pixel of the run is opaque and overwrites
    };
    /// The programs a run of widget quads is drawn with: `plain` when the run has no texture.
    struct ListPrograms {
        GLuint textured, plain;
    };

    GpuMesh& gpuMesh(const Mesh& m);
    void bindInstances(size_t firstInstance);
    /// Appends the indices of the view's point lights whose range reaches `box`.
    void pointsReaching(const Aabb& box);
    void uploadInstances(const View& view, const std::vector<size_t>& order);
    /// Draws order[from, to): runs of one mesh as one instanced draw when `grouped`.
    void drawRuns(const View& view, const std::vector<size_t>& order, size_t from, size_t to,
                  bool grouped);

    GLuint texture(TextureId id);
    void useFog(GLuint program, const RenderSettings& s, bool on);
    void meshUniforms(const View& view);
    void drawQuadRuns(const std::vector<QuadVertex>& verts, const std::vector<Run>& runs,
                      const ListPrograms* programs = nullptr);
    static void pushQuad(std::vector<QuadVertex>& out, std::vector<Run>& runs, GLuint texture,
                         const Vec3 corner[4], const Vec2 uv[4], const Color& color,
                         const Vec4& clip, bool clipOn, bool coverage, bool blend = true);
    void pushListQuad(const Quad2D& q, bool blend = true);
    /// Whether the quad overwrites what lies under it (upright, full alpha, opaque texture).
    bool opaque(const Quad2D& q);
    /// Whether a later cover overwrites every pixel of the screen quad `index`.
    bool hidden(size_t index) const;
    void listUniforms(GLuint program, const Mat4& viewProj);

    GLuint meshProgram_ = 0, quadProgram_ = 0, skyProgram_ = 0, filterProgram_ = 0;
    GLuint overlayProgram_ = 0; // the quad program without fog, for screen lists
    GLuint plainProgram_ = 0;   // the same without a texture: quads of one colour
    GLuint emptyVao_ = 0, quadVao_ = 0, quadVbo_ = 0, instanceVbo_ = 0, white_ = 0;
    size_t quadCapacity_ = 0, instanceCapacity_ = 0;
    uint64_t frame_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<TextureId, GpuTexture> textures_;
    std::vector<float> instances_;
    std::vector<QuadVertex> listVerts_; // widget quads of the list being drawn
    std::vector<Run> listRuns_;
    std::vector<const Quad2D*> listQuads_; // the screen lists' quads in drawing order
    std::vector<size_t> covers_;           // large opaque ones among them
    std::vector<Vec4> points_;             // this view's point lights: position, range
};

} // namespace eng::render::gl
