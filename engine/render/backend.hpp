#pragma once
// What the render system hands a backend: views already culled, with their lights and
// filters, and the screen overlays in order. Backends draw; they decide nothing.
#include "engine/core/status.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/filters.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_texture.hpp"

#include <string>
#include <vector>

namespace eng::render {

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct DisplayMode {
    int width = 0, height = 0, refreshRate = 0;
};

/// The OpenGL flavour of the window backend: desktop 3.3 core, or ES 3.0 as on phones.
enum class GlApi { Core, Es };

/// Window sides the backend accepts, in pixels. The window backend also refuses a side
/// beyond the driver's largest texture or render buffer, which its off-screen targets need.
constexpr int MinWindowSide = 64, MaxWindowSide = 16384;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    GlApi api = GlApi::Core;
    std::string title = "eng";
    bool vsync = false;
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    Mat4 model{1};
    Color color;
    bool unlit = false;
    float depth = 0; // along the view, for sorting see-through draws
};

struct QuadDraw {
    Vec3 corner[4]; // bottom-left, bottom-right, top-right, top-left
    Color color;
    TextureId texture = 0;
    float depth = 0;
    bool operator==(const QuadDraw&) const = default;
};

struct LightData {
    bool directional = false;
    Vec3 position{0};
    Vec3 direction{0, 0, 1}; // where the light travels
    Color color;             // times intensity
    float range = 0;
    bool operator==(const LightData&) const = default;
};

struct View {
    Mat4 view{1}, projection{1};
    Vec3 eye{0};
    ClearMode clear = ClearMode::Skybox;
    Color clearColor;
    RenderTexture* target = nullptr; // null: the screen
    float cameraDepth = 0;
    RenderSettings settings;
    FilterParams filters;
    float realTime = 0; // drives animated filters
    std::vector<MeshDraw> meshes;
    std::vector<QuadDraw> quads;
    std::vector<LightData> lights; // directional ones first
    std::vector<const DrawList2D*> worldLists;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    /// True when frames reach a real display (frame-rate limiting applies then).
    virtual bool presents() const = 0;
    /// False when the backend does nothing with views: the render system then culls only
    /// for visibility queries.
    virtual bool wantsViews() const { return true; }

    /// The window in pixels: the widget layer's space.
    virtual Size windowSize() const = 0;
    virtual DisplayMode display() const = 0;
    /// The 3D views' resolution; the screen is scaled up or down to the window.
    virtual Size renderSize() const = 0;
    virtual void setRenderSize(Size s) = 0;
    virtual bool fullscreen() const = 0;
    virtual Status setFullscreen(bool on) = 0;
    virtual void setVsync(bool on) = 0;

    /// Keeps the next frame for readFrame instead of showing it. Backends that show frames
    /// keep none otherwise: a screenshot draws the frame once more this way.
    virtual void keepNextFrame() {}
    virtual void beginFrame() = 0;
    /// Also called between frames for one-off renders into a texture.
    virtual void drawView(const View& view) = 0;
    virtual void drawOverlay(const std::vector<const DrawList2D*>& lists) = 0;
    virtual void endFrame() = 0;
    /// The last finished frame (where frames are shown: if it was kept), rows bottom-up, RGBA.
    virtual Result<Image2D> readFrame() = 0;
};

} // namespace eng::render
