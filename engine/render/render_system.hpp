#pragma once
// The render service: owns a backend (the OpenGL window or the null renderer), keeps the
// cameras, lights and renderers, culls once per camera and records visibility, then hands
// the views and the widget overlays to the backend. Add it before a scene loads.
//
// Culling walks a grid of cached world bounds (culling_grid.hpp), refreshed from the
// renderers whose transforms changed, plus the few renderers with variable bounds. With a
// backend that wants no views (headless), frames cull nothing until some renderer's
// isVisible() is asked; from then on every render culls.
#include "engine/core/engine.hpp"
#include "engine/render/backend.hpp"
#include "engine/render/culling_grid.hpp"
#include "engine/render/frame_limiter.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng::render {

class Camera;
class Light;
class Renderer;
class PostProcessVolume;

struct ScreenInfo {
    int width = 0, height = 0, refreshRate = 0;
    /// "W x H @ RHz".
    std::string text() const;
};

class RenderSystem : public System {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    RenderBackend& backend() { return *backend_; }
    /// The running engine's render system, or null.
    static RenderSystem* current();

    // Scene render settings; reset to defaults whenever a scene unloads.
    RenderSettings& settings() { return settings_; }
    const RenderSettings& settings() const { return settings_; }

    // Quality level by index (clamped to the table); persists across scenes. Every change
    // of a level applies at the next frame, so there are no deferred "expensive" ones.
    void setQualityLevel(int level, bool applyExpensiveChanges = true);
    int qualityLevel() const { return quality_; }
    const QualityLevel& quality() const { return qualityLevels()[size_t(quality_)]; }

    // Screen.
    /// The 3D resolution and the display's refresh rate.
    ScreenInfo screen() const;
    /// The display's own size (the native resolution).
    DisplayMode nativeResolution() const { return backend_->display(); }
    /// The widget layer's pixel space.
    Size windowSize() const { return backend_->windowSize(); }
    /// Sets the 3D render resolution and full screen; the window and UI keep their pixels.
    Status setResolution(int width, int height, bool fullscreen);
    Status setFullscreen(bool on) { return backend_->setFullscreen(on); }
    bool fullscreen() const { return backend_->fullscreen(); }

    // Frame rate: target frames per second (0 or less: uncapped) and vertical sync. A cap is
    // kept in software, so setting one turns vertical sync off.
    void setTargetFrameRate(int fps);
    int targetFrameRate() const { return limiter_.target(); }
    void setVsync(bool on);
    bool vsync() const { return vsync_; }
    FrameLimiter& limiter() { return limiter_; }

    // Render textures.
    /// Makes the named texture, or resizes it when it exists.
    RenderTexture& createRenderTexture(const std::string& name, int width, int height);
    /// Null when no texture of that name exists.
    RenderTexture* findRenderTexture(const std::string& name);

    // Screenshots.
    /// Writes the last frame to a PNG file. A window does not keep the frames it shows, so
    /// the frame is drawn once more (the world as it is now, the last frame's widgets) into
    /// a kept image: between two steps that is the frame the window shows.
    Status saveScreenshot(const std::string& path);
    /// Saves a screenshot right after the render of frame `frame` (the engine's count).
    void scheduleScreenshot(std::string path, uint64_t frame);
    /// The result of the scheduled screenshot once taken.
    const std::optional<Status>& scheduledScreenshot() const { return screenshotResult_; }

    /// The camera screen points go through: the first enabled one marked main (or tagged
    /// "MainCamera"), else null.
    Camera* mainCamera() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }

    /// Renders one camera now (Camera::render).
    void renderCamera(Camera& cam);
    /// Renders counted so far (frames and one-off renders).
    uint64_t renderCount() const { return renders_; }

    // System hooks.
    void renderPhase() override;
    void sceneUnloading(Scene& scene) override;

    // Registration, called by the components.
    void add(Camera& c);
    void remove(Camera& c);
    void add(Light& l);
    void remove(Light& l);
    void add(Renderer& r);
    void remove(Renderer& r);
    void add(PostProcessVolume& v);
    void remove(PostProcessVolume& v);
    bool seenInLastRender(const Renderer& r) const;
    void boundsChanged(Renderer& r);

private:
    /// Culls and draws every camera and the screen widgets `lists` as one frame.
    void drawFrame(const std::vector<DrawList2D>& lists);
    View buildView(Camera& cam, const std::vector<DrawList2D>& lists);
    /// The camera's render texture (made at the render size on first use), or null.
    RenderTexture* targetOf(const Camera& cam);
    void cull(Camera& cam, View& view);
    void consider(Renderer& r, const Mat4& model, const Aabb& bounds, const Camera& cam,
                  const Frustum& frustum, View& view);
    /// Brings the grid up to the renderers moved or changed since the last render.
    void refreshBounds();
    bool culls() const { return backend_->wantsViews() || visibilityAsked_; }
    void chooseLights(View& view, const Frustum& frustum) const;
    FilterParams filtersFor(const Camera& cam) const;
    void drawScreenOverlays(const std::vector<DrawList2D>& lists);
    void takeScheduledScreenshot();

    std::unique_ptr<RenderBackend> backend_;
    RenderSettings settings_;
    int quality_ = 0;
    bool vsync_ = false;
    FrameLimiter limiter_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<Renderer*> renderers_;
    std::vector<Renderer*> variable_; // renderers with variable bounds, culled one by one
    std::vector<PostProcessVolume*> volumes_;
    CullingGrid grid_;
    int watchChannel_ = -1; // renderers' transforms
    std::unordered_map<const Transform*, std::vector<Renderer*>> onTransform_;
    std::vector<Renderer*> boundsQueue_; // added or with new local bounds
    bool gridFilled_ = false;            // false until the first culling render
    std::vector<Transform*> moved_;      // scratch for the drained queue
    mutable bool visibilityAsked_ = false;
    std::map<std::string, RenderTexture> textures_;
    uint64_t window_ = 1; // visibility window: bumped at the start of every frame's render
    uint64_t renders_ = 0;
    std::vector<DrawList2D> shownLists_; // the widgets of the last frame, for a screenshot
    std::string screenshotPath_;
    uint64_t screenshotFrame_ = 0;
    std::optional<Status> screenshotResult_;
};

} // namespace eng::render
