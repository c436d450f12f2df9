#pragma once
// The window backend: an SDL2 window with an OpenGL 3.3 core (or ES 3.0) context.
//
// A frame is finished in the window's own framebuffer: the screen views draw straight into
// it, and the widgets on top at window pixels. Only when the 3D resolution differs from the
// window's, or an image filter has to read what a view drew, do the views go through an
// off-screen target at the 3D resolution (the last filter pass still writes the window).
// A frame whose 3D views match the last one's reuses the image kept from it (one copy).
//
// Frames shown in the window are not kept: a frame asked for with keepNextFrame is finished
// in an off-screen target of the window's size instead, not shown, and readFrame reads it.
#include "engine/render/backend.hpp"

#include <memory>

struct SDL_Window;

namespace eng::render {

namespace gl {
struct Surface;
}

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

    void keepNextFrame() override;
    void beginFrame() override;
    void drawView(const View& view) override;
    void drawOverlay(const std::vector<const DrawList2D*>& lists) override;
    void endFrame() override;
    Result<Image2D> readFrame() override;

    SDL_Window* window() const;

private:
    GlRenderer();
    struct State;
    /// The view's clear, world and world-space widgets into `dst`.
    void paint(const View& view, const gl::Surface& dst);
    void drawIntoTexture(const View& view);
    /// The screen views at `size`; returns where their image is (the frame, or a target).
    gl::Surface drawViews(Size size);
    void drawScreenViews();
    void resolveScene();
    std::unique_ptr<State> s_;
};

} // namespace eng::render
