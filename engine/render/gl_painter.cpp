/*
 * Turns a View and lists of 2D quads into OpenGL calls. Meshes and images are uploaded on first
 * use and cached by id, while instance data and quad vertices are streamed anew by the passes that
 * draw them. Quads go through pushQuad(), which gathers them into runs, and then drawQuadRuns(),
 * which issues those runs. init() has to succeed before any drawing, and tick() advances the frame
 * count on which mesh eviction rests. Scratch data such as points_ and instances_ lives in
 * members, so the step that fills it must come before the step that reads it.
 */
#include "engine/render/gl_painter.hpp"

#include "engine/render/gl_shaders.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numeric>
#include <tuple>

namespace eng::render::gl {

namespace {
// At 4 bytes a float this makes a stride of 100 bytes. uploadInstances() writes the floats in this
// order and bindInstances() reads them at fixed byte offsets, so the three have to change
// together.
constexpr int InstanceFloats = 25; // model 16, colour 4, unlit 1, point lights 4
constexpr uint64_t EvictAfterFrames = 600;
constexpr float CoverMinArea = 64 * 64; // screen quads smaller than this hide nothing

GLint loc(GLuint p, const char* name) {
    return glGetUniformLocation(p, name);
}

Color clamped(const Color& c) {
    return {math::clamp01(c.r), math::clamp01(c.g), math::clamp01(c.b), math::clamp01(c.a)};
}

// The pointer call records the buffer bound to GL_ARRAY_BUFFER in the bound vertex array, so both
// must be bound beforehand. A divisor of 0 steps the attribute per vertex, 1 per instance.
void enableAttrib(GLuint index, GLint size, GLsizei stride, size_t offset, GLuint divisor) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(index, divisor);
}

void alphaBlending(bool on) {
    if (!on) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target gathers coverage: alpha 0.5 over a target alpha
    // of 0 gives 0.5 * 1 + 0 * 0.5 = 0.5, where the colour factors would give 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}
} // namespace

// The GL context that owns these names must still be current here.
Painter::~Painter() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.tex);
    GLuint bufs[] = {quadVbo_, instanceVbo_};
    glDeleteBuffers(2, bufs);
    GLuint vaos[] = {emptyVao_, quadVao_};
    glDeleteVertexArrays(2, vaos);
    glDeleteTextures(1, &white_);
    for (GLuint p :
         {meshProgram_, quadProgram_, skyProgram_, filterProgram_, overlayProgram_, plainProgram_})
        glDeleteProgram(p);
}

// Builds the programs first and returns at the first failure, before any buffer or texture is
// made. Programs built by then stay in their members for the destructor to delete.
Status Painter::init(GlApi api) {
    struct Src {
        GLuint* out;
        const char *vs, *fs, *name;
    };
    for (const Src& s :
         {Src{&meshProgram_, shaders::meshVertex, shaders::meshFragment, "mesh"},
          Src{&quadProgram_, shaders::quadVertex, shaders::quadFragment, "quad"},
          Src{&skyProgram_, shaders::skyVertex, shaders::skyFragment, "sky"},
          Src{&filterProgram_, shaders::screenVertex, shaders::filterFragment, "filter"}}) {
        auto p = buildProgram(shaders::header(api), s.vs, s.fs, s.name);
        if (!p) return p.status();
        *s.out = p.value();
    }
    // Both overlay variants are the quad shaders again, with extra defines ahead of the source.
    // drawQuadRuns() picks the PLAIN one for runs that use the white texture.
    for (const auto& [out, defines, name] :
         {std::tuple{&overlayProgram_, "#define FLAT_2D\n", "overlay"},
          std::tuple{&plainProgram_, "#define FLAT_2D\n#define PLAIN\n", "plain overlay"}}) {
        const std::string head = std::string(shaders::header(api)) + defines;
        auto p = buildProgram(head.c_str(), shaders::quadVertex, shaders::quadFragment, name);
        if (!p) return p.status();
        *out = p.value();
    }
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    constexpr GLsizei stride = sizeof(QuadVertex);
    // The layout is recorded in quadVao_ once, so drawing later needs only that vertex array and
    // fresh data in quadVbo_. Locations and sizes must match both QuadVertex and the shader
    // inputs.
    enableAttrib(0, 3, stride, offsetof(QuadVertex, pos), 0);
    enableAttrib(1, 2, stride, offsetof(QuadVertex, uv), 0);
    enableAttrib(2, 4, stride, offsetof(QuadVertex, color), 0);
    enableAttrib(3, 4, stride, offsetof(QuadVertex, clip), 0);
    enableAttrib(4, 2, stride, offsetof(QuadVertex, flags), 0);
    glBindVertexArray(0);
    // Texture id 0 and images that are unknown or have no size resolve to this one texel, so plain
    // quads take the same path as textured ones.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return Status::Ok();
}

void Painter::tick() {
    ++frame_;
    // Sweeps run on every 120th frame, so eviction can come late: a mesh last used in frame 130 is
    // 590 frames old at 720 and stays, then goes at 840.
    if (frame_ % 120) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed < EvictAfterFrames) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = meshes_.erase(it);
    }
    // Textures do not age; they go once the store has released their image.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (TextureStore::shared().get(it->first)) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.tex);
        it = textures_.erase(it);
    }
}

// ---- resources ----------------------------------------------------------------------------

void Painter::keep(const View& view) {
    // Renews the age of meshes already on the GPU without uploading or drawing anything, so a
    // view's meshes can outlast the sweep while the view itself is not drawn.
    for (const MeshDraw& d : view.meshes)
        if (auto it = meshes_.find(d.mesh->id); it != meshes_.end()) it->second.lastUsed = frame_;
}

Painter::GpuMesh& Painter::gpuMesh(const Mesh& m) {
    GpuMesh& g = meshes_[m.id];
    g.lastUsed = frame_;
    // An uploaded mesh is returned as it stands: geometry changed under the same id does not reach
    // the GPU while this entry lives.
    if (g.vao) return g;
    std::vector<float> verts;
    verts.reserve(m.positions.size() * 6);
    // A normal is read for each position, so normals must be at least as long as positions.
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3& p = m.positions[i];
        const Vec3& n = m.normals[i];
        verts.insert(verts.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(float)), verts.data(),
                 GL_STATIC_DRAW);
    enableAttrib(0, 3, 6 * sizeof(float), 0, 0);
    enableAttrib(1, 3, 6 * sizeof(float), 3 * sizeof(float), 0);
    // The index buffer binding is part of the vertex array's state, so g.vao must still be bound
    // at this point.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    g.indexCount = GLsizei(m.indices.size());
    return g;
}

// The instanced draws start at instance 0, so a run is chosen by moving the attribute pointers:
// first = 3 gives a base of 300 bytes. The pointers are stored in the bound vertex array, hence
// the mesh's own must be bound before this call.
void Painter::bindInstances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    constexpr GLsizei stride = InstanceFloats * sizeof(float);
    size_t base = first * stride;
    for (GLuint col = 0; col < 4; ++col)
        enableAttrib(2 + col, 4, stride, base + col * 16, 1);
    // After the 64 bytes of matrix come the colour up to byte 80, the unlit flag up to 84 and the
    // light indices up to 100.
    enableAttrib(9, 4, stride, base + 64, 1);
    enableAttrib(10, 1, stride, base + 80, 1);
    enableAttrib(11, 4, stride, base + 84, 1);
}

// Resolves an id to a GL texture, uploading only when the stored version differs from the uploaded
// one. targetTexture is asked first, and a non-zero answer wins over a stored image of the same
// id. An upload also changes the 2D binding of the active texture unit.
GLuint Painter::texture(TextureId id) {
    if (id == 0) return white_;
    if (targetTexture)
        if (GLuint t = targetTexture(id)) return t;
    const TextureStore& store = TextureStore::shared();
    const Image2D* img = store.get(id);
    if (!img || img->width <= 0 || img->height <= 0) return white_;
    GpuTexture& g = textures_[id];
    uint64_t version = store.version(id);
    if (g.tex && g.version == version) return g.tex;
    // Worked out once per upload for opaque(); the scan ends at the first alpha byte other than
    // 255.
    g.opaque = true;
    for (size_t i = 3; i < img->rgba.size() && g.opaque; i += 4)
        g.opaque = img->rgba[i] == 255;
    if (!g.tex) glGenTextures(1, &g.tex);
    glBindTexture(GL_TEXTURE_2D, g.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.version = version;
    return g.tex;
}

// Appends the indices of lights whose range meets the box, padded with -1 so that each instance
// keeps its fixed length. When too many reach it, the first in points_ win, not the nearest.
void Painter::pointsReaching(const Aabb& box) {
    float picked[shaders::MaxPointPerDraw] = {-1, -1, -1, -1};
    int n = 0;
    for (size_t i = 0; i < points_.size() && n < shaders::MaxPointPerDraw; ++i) {
        Vec3 p(points_[i]);
        // Clamping gives the point of the box nearest to the light. A light at x = 5 with range 2,
        // level with a box that ends at x = 4, gives 1 < 4 and counts.
        Vec3 closest = glm::clamp(p, box.min, box.max);
        float r = points_[i].w;
        if (glm::dot(closest - p, closest - p) < r * r) picked[n++] = float(i);
    }
    instances_.insert(instances_.end(), picked, picked + shaders::MaxPointPerDraw);
}

// ---- views --------------------------------------------------------------------------------

void Painter::useFog(GLuint p, const RenderSettings& s, bool on) {
    // Mode -1 stands for no fog, whether the caller or the settings turn it off.
    glUniform1i(loc(p, "uFogMode"), on && s.fog ? int(s.fogMode) : -1);
    glUniform3f(loc(p, "uFogParams"), s.fogStart, s.fogEnd, s.fogDensity);
    glUniform3f(loc(p, "uFogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
}

void Painter::sky(const View& view) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    alphaBlending(false);
    glUseProgram(skyProgram_);
    Mat4 inv = glm::inverse(view.projection * view.view);
    glUniformMatrix4fv(loc(skyProgram_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(loc(skyProgram_, "uEye"), 1, glm::value_ptr(view.eye));
    const Color& t = view.settings.skyTint;
    glUniform3f(loc(skyProgram_, "uTint"), t.r, t.g, t.b);
    glUniform2i(loc(skyProgram_, "uGrid"), shaders::SkyGridColumns, shaders::SkyGridRows);
    // The draw reads no vertex attributes, but a core profile still demands a bound vertex array,
    // so an empty one serves.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, shaders::SkyGridVertices);
}

void Painter::meshUniforms(const View& view) {
    GLuint p = meshProgram_;
    glUseProgram(p);
    Mat4 vp = view.projection * view.view;
    glUniformMatrix4fv(loc(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(loc(p, "uEye"), 1, glm::value_ptr(view.eye));
    const Color& a = view.settings.ambient;
    glUniform3f(loc(p, "uAmbient"), a.r, a.g, a.b);
    std::vector<Vec3> dirDir, dirColor, pointColor;
    points_.clear();
    for (const LightData& l : view.lights) {
        Vec3 c(l.color.r, l.color.g, l.color.b);
        // Lights past the limits are dropped in list order. A surplus directional light fails both
        // tests, so it is not mistaken for a point light.
        if (l.directional && dirDir.size() < shaders::MaxDirectional) {
            dirDir.push_back(math::normalize(l.direction));
            dirColor.push_back(c);
        } else if (!l.directional && points_.size() < shaders::MaxPoint) {
            // The range travels in w, where pointsReaching() reads it back. points_ and pointColor
            // must grow together, since one index serves both.
            points_.emplace_back(l.position, l.range);
            pointColor.push_back(c);
        }
    }
    // Only directional lights get a count, because each instance names its point lights by index.
    glUniform1i(loc(p, "uDirCount"), GLint(dirDir.size()));
    if (!dirDir.empty()) {
        glUniform3fv(loc(p, "uDirDir"), GLsizei(dirDir.size()), &dirDir[0].x);
        glUniform3fv(loc(p, "uDirColor"), GLsizei(dirColor.size()), &dirColor[0].x);
    }
    if (!points_.empty()) {
        glUniform4fv(loc(p, "uPointPosRange"), GLsizei(points_.size()), &points_[0].x);
        glUniform3fv(loc(p, "uPointColor"), GLsizei(pointColor.size()), &pointColor[0].x);
    }
    useFog(p, view.settings, true);
}

// Writes one record per entry of order, so entry k becomes instance k in the buffer; drawRuns()
// relies on this when it passes a position in order to bindInstances().
void Painter::uploadInstances(const View& view, const std::vector<size_t>& order) {
    instances_.clear();
    for (size_t i : order) {
        const MeshDraw& d = view.meshes[i];
        const float* m = glm::value_ptr(d.model);
        instances_.insert(instances_.end(), m, m + 16);
        Color c = clamped(d.color);
        instances_.insert(instances_.end(), {c.r, c.g, c.b, c.a, d.unlit ? 1.f : 0.f});
        pointsReaching(d.mesh->bounds.transformed(d.model));
    }
    streamData(GL_ARRAY_BUFFER, instanceVbo_, instanceCapacity_, instances_.data(),
               instances_.size() * sizeof(float));
}

void Painter::drawRuns(const View& view, const std::vector<size_t>& order, size_t from, size_t to,
                       bool grouped) {
    // Grouped, neighbours with the same mesh id share one call: ids 7, 7, 9 give runs of 2 and 1.
    // Ungrouped, each entry gets a call of its own.
    for (size_t start = from; start < to;) {
        const Mesh* mesh = view.meshes[order[start]].mesh;
        size_t end = start + 1;
        while (grouped && end < to && view.meshes[order[end]].mesh->id == mesh->id)
            ++end;
        GpuMesh& g = gpuMesh(*mesh);
        glBindVertexArray(g.vao);
        bindInstances(start);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(end - start));
        start = end;
    }
}

void Painter::meshes(const View& view) {
    const auto& items = view.meshes;
    std::vector<size_t> order, seeThrough;
    for (size_t i = 0; i < items.size(); ++i) {
        // Alpha from 0.999 up counts as solid, and a mesh with alpha 0 or less is not drawn at
        // all.
        if (items[i].color.a >= 0.999f)
            order.push_back(i);
        else if (items[i].color.a > 0)
            seeThrough.push_back(i);
    }
    if (order.empty() && seeThrough.empty()) return;
    // By mesh for instancing, near to far within a mesh so hidden pixels fail the depth test;
    // see-through ones far to near after them.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const MeshDraw &x = items[a], &y = items[b];
        return x.mesh->id != y.mesh->id ? x.mesh->id < y.mesh->id : x.depth < y.depth;
    });
    std::stable_sort(seeThrough.begin(), seeThrough.end(),
                     [&](size_t a, size_t b) { return items[a].depth > items[b].depth; });
    // Solid entries fill the front of order, so one upload serves both passes and this count marks
    // where they part.
    size_t opaque = order.size();
    order.insert(order.end(), seeThrough.begin(), seeThrough.end());

    meshUniforms(view); // also picks this view's point lights
    uploadInstances(view, order);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // our outward-facing triangles appear clockwise on screen
    alphaBlending(false);
    drawRuns(view, order, 0, opaque, true);
    alphaBlending(true);
    // See-through surfaces are tested against the solid ones but write no depth, so one of them
    // cannot block another drawn after it.
    glDepthMask(GL_FALSE);
    drawRuns(view, order, opaque, order.size(), false);
    // The mask is put back because glClear obeys it too: with writes off, a later depth clear
    // would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// ---- quads --------------------------------------------------------------------------------

void Painter::pushQuad(std::vector<QuadVertex>& out, std::vector<Run>& runs, GLuint tex,
                       const Vec3 corner[4], const Vec2 uv[4], const Color& color, const Vec4& clip,
                       bool clipOn, bool coverage, bool blend) {
    // Only a quad that follows directly can join a run, which keeps the draw order: textures A, A,
    // B, A make three runs with first 0, 12, 18 and counts 12, 6, 6. Clip and coverage travel in
    // the vertices, so they do not break a run.
    if (runs.empty() || runs.back().texture != tex || runs.back().blend != blend)
        runs.push_back({tex, GLint(out.size()), 0, blend});
    Color c = clamped(color);
    // Two triangles that share the diagonal from corner 0 to corner 2, six vertices in all.
    for (int k : {0, 1, 2, 0, 2, 3}) {
        out.push_back({{corner[k].x, corner[k].y, corner[k].z},
                       {uv[k].x, uv[k].y},
                       {c.r, c.g, c.b, c.a},
                       {clip.x, clip.y, clip.z, clip.w},
                       {clipOn ? 1.f : 0.f, coverage ? 1.f : 0.f}});
    }
    runs.back().count += 6;
}

// Blending must be on at entry, since the local flag starts as true without asking GL, and it is
// on again at the end. Without programs, the caller's current program stays in use.
void Painter::drawQuadRuns(const std::vector<QuadVertex>& verts, const std::vector<Run>& runs,
                           const ListPrograms* programs) {
    if (verts.empty()) return;
    glBindVertexArray(quadVao_);
    streamData(GL_ARRAY_BUFFER, quadVbo_, quadCapacity_, verts.data(),
               verts.size() * sizeof(QuadVertex));
    glActiveTexture(GL_TEXTURE0);
    bool blending = true;
    for (const Run& r : runs) {
        // Blending and sampling cost every pixel: runs that need neither go without.
        if (r.blend != blending) alphaBlending(blending = r.blend);
        if (programs) glUseProgram(r.texture == white_ ? programs->plain : programs->textured);
        glBindTexture(GL_TEXTURE_2D, r.texture);
        glDrawArrays(GL_TRIANGLES, r.first, r.count);
    }
    if (!blending) alphaBlending(true);
    glBindVertexArray(0);
}

void Painter::quads(const View& view) {
    if (view.quads.empty()) return;
    std::vector<size_t> order(view.quads.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Far to near, because blended quads write no depth; the stable sort keeps quads of equal
    // depth in their given order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return view.quads[a].depth > view.quads[b].depth; });
    static const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<QuadVertex> verts;
    std::vector<Run> runs;
    for (size_t i : order) {
        const QuadDraw& q = view.quads[i];
        pushQuad(verts, runs, texture(q.texture), q.corner, uv, q.color, Vec4(0), false, false);
    }
    glUseProgram(quadProgram_);
    Mat4 vp = view.projection * view.view;
    glUniformMatrix4fv(loc(quadProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    // worldLists() leaves a list's matrix in this same uniform, so it must be set back to the
    // identity here.
    glUniformMatrix4fv(loc(quadProgram_, "uModel"), 1, GL_FALSE, glm::value_ptr(Mat4(1)));
    glUniform3fv(loc(quadProgram_, "uEye"), 1, glm::value_ptr(view.eye));
    glUniform1i(loc(quadProgram_, "uTex"), 0);
    useFog(quadProgram_, view.settings, true);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    alphaBlending(true);
    drawQuadRuns(verts, runs);
    glDepthMask(GL_TRUE);
}

void Painter::pushListQuad(const Quad2D& q, bool blend) {
    Vec3 corner[4];
    for (int k = 0; k < 4; ++k)
        corner[k] = Vec3(q.corner[k], 0);
    pushQuad(listVerts_, listRuns_, texture(q.texture), corner, q.uv, q.color,
             Vec4(q.clipMin, q.clipMax), q.clip, q.alphaMask, blend);
}

// Sets up what both list passes share and turns blending on, as drawQuadRuns() expects. The
// program stays in use afterwards, which lets worldLists() set uModel directly.
void Painter::listUniforms(GLuint program, const Mat4& viewProj) {
    glUseProgram(program);
    glUniformMatrix4fv(loc(program, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(loc(program, "uModel"), 1, GL_FALSE, glm::value_ptr(Mat4(1)));
    glUniform1i(loc(program, "uTex"), 0);
    glUniform3f(loc(program, "uEye"), 0, 0, 0);
    useFog(program, RenderSettings{}, false);
    alphaBlending(true);
}

bool Painter::hidden(size_t index) const {
    // Only covers later in the draw order count, since an earlier one lies beneath the quad.
    for (size_t c : covers_)
        if (c > index && listQuads_[c]->reachContains(*listQuads_[index])) return true;
    return false;
}

void Painter::worldLists(const View& view) {
    if (view.worldLists.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    listUniforms(quadProgram_, view.projection * view.view);
    for (const DrawList2D* list : view.worldLists) {
        // Each list has its own world matrix in uModel, so it is streamed and drawn by itself.
        listVerts_.clear();
        listRuns_.clear();
        for (const Quad2D& q : list->quads)
            pushListQuad(q);
        glUniformMatrix4fv(loc(quadProgram_, "uModel"), 1, GL_FALSE,
                           glm::value_ptr(list->worldTransform));
        drawQuadRuns(listVerts_, listRuns_);
    }
    glDepthMask(GL_TRUE);
}

bool Painter::opaque(const Quad2D& q) {
    // A quad that is not upright is ruled out because its bounds take in pixels it does not paint.
    if (q.alphaMask || q.color.a < 1 || !q.upright()) return false;
    GLuint tex = texture(q.texture);
    if (tex == white_) return true;
    // The texture() call above has brought the opaque flag up to date. A texture that came from
    // targetTexture does not match the cached name, so it counts as see-through.
    auto it = textures_.find(q.texture);
    return it != textures_.end() && it->second.tex == tex && it->second.opaque;
}

void Painter::screenLists(const std::vector<const DrawList2D*>& lists, Size window) {
    if (lists.empty()) return;
    glDisable(GL_DEPTH_TEST);
    // All lists share the window's space: one stream, drawn in order without fog.
    listQuads_.clear();
    // listQuads_ points into the caller's lists, which must stay unchanged until the draw, and
    // covers_ holds indices into listQuads_.
    for (const DrawList2D* list : lists)
        for (const Quad2D& q : list->quads)
            listQuads_.push_back(&q);
    // A quad whose pixels a later opaque one overwrites leaves nothing: only large covers
    // are looked for, so the search stays short.
    covers_.clear();
    // The area is what remains after clipping: 64 by 64 pixels is exactly 4096 and qualifies, 100
    // by 40 does not.
    for (size_t i = 0; i < listQuads_.size(); ++i)
        if (listQuads_[i]->reachArea() >= CoverMinArea && opaque(*listQuads_[i]))
            covers_.push_back(i);
    listVerts_.clear();
    listRuns_.clear();
    for (size_t i = 0; i < listQuads_.size(); ++i) {
        if (hidden(i)) continue;
        // Only large quads change the blending: a state change costs more than small ones save.
        const Quad2D& q = *listQuads_[i];
        pushListQuad(q, q.reachArea() < CoverMinArea || !opaque(q));
    }
    // Maps window pixels to clip space from the bottom left: in a window 800 wide, x = 200 lands
    // at -0.5.
    const Mat4 pixels = glm::ortho(0.f, float(window.width), 0.f, float(window.height), -1.f, 1.f);
    // Uniform values belong to one program, so both need theirs before drawQuadRuns() switches
    // between them.
    listUniforms(plainProgram_, pixels);
    listUniforms(overlayProgram_, pixels);
    const ListPrograms programs{overlayProgram_, plainProgram_};
    drawQuadRuns(listVerts_, listRuns_, &programs);
}

// Draws source into the current target with the view's filter values. source must not be the
// texture being drawn into, as GL leaves such reads undefined.
void Painter::filter(const View& view, GLuint source, float aspect) {
    const FilterParams& f = view.filters;
    GLuint p = filterProgram_;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    alphaBlending(false);
    glUseProgram(p);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform1i(loc(p, "uTex"), 0);
    glUniform1f(loc(p, "uTime"), view.realTime);
    glUniform1f(loc(p, "uAspect"), aspect);
    glUniform1f(loc(p, "uGray"), f.grayscale);
    glUniform2f(loc(p, "uGlitch"), f.glitchSpeed, f.glitchFade);
    glUniform2f(loc(p, "uVignette"), f.vignetteAmount, f.vignetteDirt);
    glUniform1f(loc(p, "uChroma"), f.chromaticOffset);
    glUniform1f(loc(p, "uBrightness"), f.brightness);
    glBindVertexArray(emptyVao_);
    // A single triangle with no vertex buffer behind it, hence the empty vertex array.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

} // namespace eng::render::gl
