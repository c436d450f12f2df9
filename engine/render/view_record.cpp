/*
 * Copies views into plain rows that the defaulted comparison can check against another frame's.
 * of() fills one row per view and gives up on the first that record() refuses, so a record either
 * covers every view or does not exist.
 */
#include "engine/render/view_record.hpp"

namespace eng::render {

bool FrameRecord::record(const View& v, const std::function<bool(TextureId)>& isRenderTexture,
                         ViewRow& out) {
    if (v.filters.glitchFade > 0) return false;
    const TextureStore& store = TextureStore::shared();
    // Returns false for a render texture, which ends the recording. A quad without a texture still
    // pushes 0, so versions stay matched to the quads by position.
    auto version = [&](TextureId id) {
        if (id && isRenderTexture(id)) return false;
        out.textureVersions.push_back(id ? store.version(id) : 0);
        return true;
    };
    out.view = v.view;
    out.projection = v.projection;
    out.eye = v.eye;
    out.clear = v.clear;
    out.clearColor = v.clearColor;
    out.settings = v.settings;
    out.filters = v.filters;
    out.lights = v.lights;
    out.quads = v.quads;
    out.meshes.reserve(v.meshes.size());
    for (const MeshDraw& d : v.meshes)
        out.meshes.push_back({d.mesh->id, d.model, d.color, d.unlit, d.depth});
    for (const QuadDraw& q : v.quads)
        if (!version(q.texture)) return false;
    for (const DrawList2D* list : v.worldLists) {
        // Copies the list itself, since an equal pointer would not show changed contents.
        out.worldLists.push_back(*list);
        for (const Quad2D& q : list->quads)
            if (!version(q.texture)) return false;
    }
    return true;
}

std::optional<FrameRecord> FrameRecord::of(const std::vector<View>& views, Size size,
                                           const std::function<bool(TextureId)>& isRenderTexture) {
    FrameRecord r;
    r.size_ = size;
    r.views_.resize(views.size());
    for (size_t i = 0; i < views.size(); ++i)
        if (!record(views[i], isRenderTexture, r.views_[i])) return std::nullopt;
    return r;
}

} // namespace eng::render
