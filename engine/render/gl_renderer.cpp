#include "engine/render/gl_renderer.hpp"

#include "engine/core/log.hpp"
#include "engine/render/gl_painter.hpp"
#include "engine/render/view_record.hpp"

#include <SDL.h>
#include <algorithm>
#include <optional>
#include <unordered_map>

namespace eng::render {

struct GlRenderer::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ownsVideo = false;
    std::unique_ptr<gl::Painter> painter; // made once the context exists, gone before it
    gl::Target scene[2]; // the screen views at the 3D resolution, ping-ponged by filters
    int current = 0;
    gl::Target composite;        // window-sized when the 3D resolution differs: the image scaled
    gl::Target* shown = nullptr; // holds the frame being finished (composite or a scene target)
    gl::Target scratch;          // filter pass of render textures
    std::unordered_map<TextureId, gl::Target> textures;
    // The screen views wait until the 3D image is needed: when they match the last frame's,
    // the image kept from it is copied instead of drawing them again.
    std::vector<View> pending;
    std::optional<FrameRecord> last;
    gl::Target still; // the 3D image of `last`, once two frames in a row have matched
    bool stillValid = false;
    Size explicitRender{0, 0};
    bool resolved = false, haveFrame = false;
};

GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}

namespace {
const char* apiName(GlApi api) {
    return api == GlApi::Es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

Status checkWindowSize(int width, int height, int largest) {
    auto fits = [largest](int v) { return v >= MinWindowSide && v <= largest; };
    if (fits(width) && fits(height)) return Status::Ok();
    return Status::Error(str("a window of ", width, " x ", height,
                             " cannot be made: each side must be ", MinWindowSide, " to ", largest,
                             " pixels"));
}

int largestTarget() {
    GLint texture = 0, buffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &buffer);
    return std::min({MaxWindowSide, int(texture), int(buffer)});
}

// Some drivers hand out a context of the other flavour when the one asked for is missing;
// drawing on it would fail later and less clearly.
Status checkApi(GlApi api) {
    const bool es = epoxy_is_desktop_gl() == 0;
    if (es != (api == GlApi::Es) || epoxy_gl_version() < (es ? 30 : 33))
        return Status::Error(str("no ", apiName(api), " context: the driver gave ",
                                 reinterpret_cast<const char*>(glGetString(GL_VERSION))));
    return Status::Ok();
}
} // namespace

GlRenderer::~GlRenderer() {
    if (s_->context) {
        SDL_GL_MakeCurrent(s_->window, s_->context);
        // GL objects go before the context does.
        s_->textures.clear();
        for (auto& t : s_->scene)
            t.release();
        s_->composite.release();
        s_->scratch.release();
        s_->still.release();
        s_->painter.reset();
        SDL_GL_DeleteContext(s_->context);
    }
    if (s_->window) SDL_DestroyWindow(s_->window);
    if (s_->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Result<std::unique_ptr<GlRenderer>> GlRenderer::create(const WindowOptions& o) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    State& s = *r->s_;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Status::Error(std::string("SDL video does not start: ") + SDL_GetError());
    s.ownsVideo = true;
    if (Status st = checkWindowSize(o.width, o.height, MaxWindowSide); !st) return st;
    const bool es = o.api == GlApi::Es;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // views draw into their own targets
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                o.width, o.height, flags);
    if (!s.window) return Status::Error(std::string("no window: ") + SDL_GetError());
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) return Status::Error(str("no ", apiName(o.api), " context: ", SDL_GetError()));
    SDL_GL_MakeCurrent(s.window, s.context);
    if (Status st = checkApi(o.api); !st) return st;
    if (Status st = checkWindowSize(o.width, o.height, largestTarget()); !st) return st;
    r->setVsync(o.vsync);
    s.painter = std::make_unique<gl::Painter>();
    if (Status st = s.painter->init(o.api); !st) return st;
    s.painter->targetTexture = [state = r->s_.get()](TextureId id) -> GLuint {
        auto it = state->textures.find(id);
        return it == state->textures.end() ? 0 : it->second.color();
    };
    Log::info(str("render: ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", ",
                  reinterpret_cast<const char*>(glGetString(GL_VERSION))));
    return r;
}

SDL_Window* GlRenderer::window() const {
    return s_->window;
}

// ---- screen -------------------------------------------------------------------------------

Size GlRenderer::windowSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s_->window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

DisplayMode GlRenderer::display() const {
    SDL_DisplayMode m{};
    int index = std::max(0, SDL_GetWindowDisplayIndex(s_->window));
    if (SDL_GetDesktopDisplayMode(index, &m) != 0) {
        Size w = windowSize();
        return {w.width, w.height, 60};
    }
    // Some displays (virtual ones among them) report no rate; 60 is what they run at.
    return {m.w, m.h, m.refresh_rate > 0 ? m.refresh_rate : 60};
}

Size GlRenderer::renderSize() const {
    if (s_->explicitRender.width <= 0) return windowSize();
    // Up to twice the window: more would only cost memory.
    Size w = windowSize();
    return {std::min(s_->explicitRender.width, 2 * w.width),
            std::min(s_->explicitRender.height, 2 * w.height)};
}

void GlRenderer::setRenderSize(Size s) {
    s_->explicitRender = s;
}

bool GlRenderer::fullscreen() const {
    return SDL_GetWindowFlags(s_->window) & SDL_WINDOW_FULLSCREEN;
}

Status GlRenderer::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(s_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return Status::Error(std::string("full screen switch failed: ") + SDL_GetError());
    return Status::Ok();
}

void GlRenderer::setVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on)
        Log::warning(std::string("vertical sync unavailable: ") + SDL_GetError());
}

// ---- frames -------------------------------------------------------------------------------

void GlRenderer::beginFrame() {
    State& s = *s_;
    SDL_GL_MakeCurrent(s.window, s.context);
    s.painter->tick();
    Size r = renderSize();
    for (auto& t : s.scene)
        t.ensure(r.width, r.height);
    s.scene[s.current].bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.resolved = false;
    s.pending.clear();
}

void GlRenderer::drawView(const View& view) {
    if (view.target) {
        drawNow(view);
        return;
    }
    s_->pending.push_back(view);
}

void GlRenderer::drawNow(const View& view) {
    State& s = *s_;
    SDL_GL_MakeCurrent(s.window, s.context);
    gl::Target* dst = &s.scene[s.current];
    if (view.target) {
        dst = &s.textures[view.target->texture];
        if (Status st = dst->ensure(view.target->width, view.target->height); !st) {
            Log::error(st.message());
            return;
        }
    }
    dst->bind();
    const Color& bg = view.clearColor;
    switch (view.clear) {
    case ClearMode::Skybox:
        glClear(GL_DEPTH_BUFFER_BIT);
        s.painter->sky(view);
        break;
    case ClearMode::SolidColor:
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case ClearMode::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case ClearMode::Nothing:
        break;
    }
    s.painter->meshes(view);
    s.painter->quads(view);
    s.painter->worldLists(view);
    if (!view.filters.any()) return;
    float aspect = float(dst->width()) / float(std::max(1, dst->height()));
    gl::Target& out = view.target ? s.scratch : s.scene[1 - s.current];
    out.ensure(dst->width(), dst->height());
    out.bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    s.painter->filter(view, dst->color(), aspect);
    if (view.target)
        gl::blit(out.framebuffer(), out.width(), out.height(), dst->framebuffer(), dst->width(),
                 dst->height());
    else
        s.current = 1 - s.current;
}

void GlRenderer::drawScreenViews() {
    State& s = *s_;
    gl::Target& image = s.scene[s.current];
    auto record = FrameRecord::of(s.pending, {image.width(), image.height()},
                                  [&s](TextureId id) { return s.textures.count(id) > 0; });
    const bool same = record && s.last && *record == *s.last && !s.pending.empty();
    if (same && s.stillValid) {
        for (const View& v : s.pending)
            s.painter->keep(v);
        gl::blit(s.still.framebuffer(), s.still.width(), s.still.height(), image.framebuffer(),
                 image.width(), image.height());
    } else {
        for (const View& v : s.pending)
            drawNow(v);
        gl::Target& drawn = s.scene[s.current]; // filters may have moved to the other target
        s.stillValid = same && s.still.ensure(drawn.width(), drawn.height()).ok();
        if (s.stillValid)
            gl::blit(drawn.framebuffer(), drawn.width(), drawn.height(), s.still.framebuffer(),
                     s.still.width(), s.still.height());
        else
            s.still.release();
    }
    s.last = std::move(record);
    s.pending.clear();
}

void GlRenderer::resolveScene() {
    State& s = *s_;
    if (s.resolved) return;
    s.resolved = true;
    drawScreenViews();
    gl::Target& from = s.scene[s.current];
    Size win = windowSize();
    if (from.width() == win.width && from.height() == win.height) {
        s.shown = &from; // same size: the widgets draw straight onto the 3D image
        s.composite.release();
        return;
    }
    s.composite.ensure(win.width, win.height);
    gl::blit(from.framebuffer(), from.width(), from.height(), s.composite.framebuffer(),
             s.composite.width(), s.composite.height());
    s.shown = &s.composite;
}

void GlRenderer::drawOverlay(const std::vector<const DrawList2D*>& lists) {
    resolveScene();
    s_->shown->bind();
    s_->painter->screenLists(lists, {s_->shown->width(), s_->shown->height()});
}

void GlRenderer::endFrame() {
    State& s = *s_;
    resolveScene();
    Size win = windowSize();
    gl::blit(s.shown->framebuffer(), s.shown->width(), s.shown->height(), 0, win.width, win.height);
    SDL_GL_SwapWindow(s.window);
    s.haveFrame = true;
    // The next frame starts on the other scene target, so this one stays readable.
    if (s.shown != &s.composite) s.current = 1 - s.current;
}

Result<Image2D> GlRenderer::readFrame() {
    State& s = *s_;
    if (!s.haveFrame) return Status::Error("no frame has been drawn yet");
    SDL_GL_MakeCurrent(s.window, s.context);
    Image2D img;
    img.width = s.shown->width();
    img.height = s.shown->height();
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.shown->framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        img.rgba[i] = 255;
    return img;
}

} // namespace eng::render
