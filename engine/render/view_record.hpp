#pragma once
// What the pixels of a frame's screen views depend on, kept by value so that the next frame
// can tell whether its 3D image would come out the same (a stopped game under an open menu)
// and reuse the last one instead of drawing the world again.
//
// A view is recorded by its matrices, clear, settings, filters, every mesh draw (by mesh id:
// a mesh's arrays never change once it has an id), every textured quad and world-space widget
// quad with the version of its texture, and its lights. A view cannot be recorded when it
// shows something that changes without a version: a render texture, or a filter that runs on
// the clock (the glitch).
#include "engine/render/backend.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace eng::render {

class FrameRecord {
public:
    /// Null when one of the views cannot be recorded. `isRenderTexture` tells the ids whose
    /// pixels a camera draws.
    static std::optional<FrameRecord> of(const std::vector<View>& views, Size size,
                                         const std::function<bool(TextureId)>& isRenderTexture);
    bool operator==(const FrameRecord&) const = default;

private:
    struct MeshRow {
        uint64_t mesh;
        Mat4 model;
        Color color;
        bool unlit;
        float depth;
        bool operator==(const MeshRow&) const = default;
    };
    struct ViewRow {
        Mat4 view, projection;
        Vec3 eye;
        ClearMode clear;
        Color clearColor;
        RenderSettings settings;
        FilterParams filters;
        std::vector<MeshRow> meshes;
        std::vector<QuadDraw> quads;
        std::vector<LightData> lights;
        std::vector<DrawList2D> worldLists;
        std::vector<uint64_t> textureVersions; // of the quads, then of the lists' quads
        bool operator==(const ViewRow&) const = default;
    };
    static bool record(const View& v, const std::function<bool(TextureId)>& isRenderTexture,
                       ViewRow& out);

    Size size_;
    std::vector<ViewRow> views_;
};

} // namespace eng::render
