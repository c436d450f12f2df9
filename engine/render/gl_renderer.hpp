#pragma once
// The window backend: an SDL2 window with an OpenGL 3.3 core context. Views render into an
// off-screen target at the 3D resolution, image filters run per camera, the result is
// scaled to the window, widgets draw on top at window pixels, and the finished frame is
// kept for screenshots.
#include "engine/render/backend.hpp"

#include <memory>

struct SDL_Window;

namespace eng::render {

class GlRenderer : public RenderBackend {
public:
    /// Opens the window; fails with the reason when SDL or GL cannot start.
    static Result<std::unique_ptr<GlRenderer>> create(const WindowOptions& options);
    ~GlRenderer() override;

    const char* name() const override { return "gl"; }
    bool presents() const override { return true; }
    Size windowSize() const override;
    DisplayMode display() const override;
    Size renderSize() const override;
    void setRenderSize(Size s) override;
    bool fullscreen() const override;
    Status setFullscreen(bool on) override;
    void setVsync(bool on) override;

    void beginFrame() override;
    void drawView(const View& view) override;
    void drawOverlay(const std::vector<const DrawList2D*>& lists) override;
    void endFrame() override;
    Result<Image2D> readFrame() override;

    SDL_Window* window() const;

private:
    GlRenderer();
    struct State;
    void drawNow(const View& view);
    void drawScreenViews();
    void resolveScene();
    std::unique_ptr<State> s_;
};

} // namespace eng::render
