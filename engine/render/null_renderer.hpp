#pragma once
// The headless backend: no window and no GL. It keeps a record of what each frame drew,
// which the tests read; culling, visibility and projection are the render system's, so they
// answer the same as with a window. Made with recordViews false (the game's headless runs),
// it asks for no views, and the render system culls only once something asks for visibility.
#include "engine/render/backend.hpp"

#include <vector>

namespace eng::render {

class NullRenderer : public RenderBackend {
public:
    struct ViewRecord {
        std::string target; // render texture name, empty for the screen
        float cameraDepth = 0;
        size_t meshes = 0, quads = 0, lights = 0, worldLists = 0;
        FilterParams filters;
    };
    struct FrameRecord {
        std::vector<ViewRecord> views;
        std::vector<int> overlaySortOrders; // in the order drawn
        size_t overlayQuads = 0;
    };

    explicit NullRenderer(const WindowOptions& options = {}, int refreshRate = 60,
                          bool recordViews = true);

    const char* name() const override { return "null"; }
    bool presents() const override { return false; }
    bool wantsViews() const override { return recordViews_; }
    Size windowSize() const override { return window_; }
    DisplayMode display() const override { return display_; }
    Size renderSize() const override { return render_; }
    void setRenderSize(Size s) override { render_ = s; }
    bool fullscreen() const override { return fullscreen_; }
    Status setFullscreen(bool on) override;
    void setVsync(bool) override {}

    void beginFrame() override;
    void drawView(const View& view) override;
    void drawOverlay(const std::vector<const DrawList2D*>& lists) override;
    void endFrame() override;
    Result<Image2D> readFrame() override;

    /// The last finished frame.
    const FrameRecord& lastFrame() const { return last_; }
    /// Views drawn outside frames (one-off renders into textures), in order.
    const std::vector<ViewRecord>& offFrameViews() const { return offFrame_; }
    uint64_t framesPresented() const { return frames_; }

private:
    static ViewRecord record(const View& v);
    Size window_, render_;
    DisplayMode display_;
    bool fullscreen_ = false;
    bool inFrame_ = false;
    bool recordViews_ = true;
    FrameRecord current_, last_;
    std::vector<ViewRecord> offFrame_;
    uint64_t frames_ = 0;
};

} // namespace eng::render
