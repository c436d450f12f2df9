#include "engine/render/gl_renderer.hpp"

#include "engine/core/log.hpp"
#include "engine/render/gl_painter.hpp"
#include "engine/render/view_record.hpp"

#include <SDL.h>
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace eng::render {

struct GlRenderer::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ownsVideo = false;
    std::unique_ptr<gl::Painter> painter; // made once the context exists, gone before it
    // The screen views go straight into the frame when they can; they are drawn into these
    // at the 3D resolution when it differs from the window's or a filter reads the image.
    gl::Target scene[2];
    int current = 0;    // of `scene`, the one holding the image so far
    gl::Target kept;    // a frame kept for readFrame instead of shown
    gl::Surface frame;  // where this frame is finished: the window, or `kept`
    gl::Target scratch; // filter pass of render textures
    std::unordered_map<TextureId, gl::Target> textures;
    // The screen views wait until the 3D image is needed: when they match the last frame's,
    // the image kept from it is copied instead of drawing them again.
    std::vector<View> pending;
    std::optional<FrameRecord> last;
    gl::Target still; // the 3D image of `last`, once two frames in a row have matched
    bool stillValid = false;
    Size explicitRender{0, 0};
    bool resolved = false;
    bool keepNext = false, keeping = false, haveKept = false;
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

// Without a display that answers, SDL falls back to video drivers that show nothing: a game
// running in a window nobody can see. Those drivers are taken only when asked for by name.
Status checkDisplay() {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "offscreen" && driver != "dummy") return Status::Ok();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && std::string(asked).find(driver) != std::string::npos) return Status::Ok();
    return Status::Error(str("no display to open a window on (SDL found only its '", driver,
                             "' video driver, which shows nothing); --headless runs without one"));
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
        s_->kept.release();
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
    if (Status st = checkDisplay(); !st) return st;
    if (Status st = checkWindowSize(o.width, o.height, MaxWindowSide); !st) return st;
    const bool es = o.api == GlApi::Es;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24); // views draw straight into the window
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

void GlRenderer::keepNextFrame() {
    s_->keepNext = true;
}

void GlRenderer::beginFrame() {
    State& s = *s_;
    SDL_GL_MakeCurrent(s.window, s.context);
    s.painter->tick();
    s.keeping = std::exchange(s.keepNext, false);
    Size win = windowSize();
    s.frame = {0, win.width, win.height};
    if (s.keeping) {
        if (Status st = s.kept.ensure(win.width, win.height); st)
            s.frame = s.kept.surface();
        else
            Log::error(st.message());
    }
    s.resolved = false;
    s.pending.clear();
}

void GlRenderer::drawView(const View& view) {
    if (view.target) {
        drawIntoTexture(view);
        return;
    }
    s_->pending.push_back(view);
}

namespace {
// Whether the view's clear writes every pixel's colour and depth.
bool clearsAll(const View& v) {
    return v.clear == ClearMode::Skybox || v.clear == ClearMode::SolidColor;
}

void clearBlack() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

float aspectOf(const gl::Surface& s) {
    return float(s.width) / float(std::max(1, s.height));
}
} // namespace

void GlRenderer::paint(const View& view, const gl::Surface& dst) {
    dst.bind();
    const Color& bg = view.clearColor;
    switch (view.clear) {
    case ClearMode::Skybox: // the sky writes every pixel
        glClear(GL_DEPTH_BUFFER_BIT);
        s_->painter->sky(view);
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
    s_->painter->meshes(view);
    s_->painter->quads(view);
    s_->painter->worldLists(view);
}

void GlRenderer::drawIntoTexture(const View& view) {
    State& s = *s_;
    SDL_GL_MakeCurrent(s.window, s.context);
    gl::Target& dst = s.textures[view.target->texture];
    if (Status st = dst.ensure(view.target->width, view.target->height); !st) {
        Log::error(st.message());
        return;
    }
    paint(view, dst.surface());
    if (!view.filters.any()) return;
    if (Status st = s.scratch.ensure(dst.width(), dst.height()); !st) {
        Log::error(st.message());
        return;
    }
    s.scratch.bind();
    s.painter->filter(view, dst.color(), aspectOf(dst.surface()));
    std::swap(dst, s.scratch); // the filtered image becomes the texture
}

gl::Surface GlRenderer::drawViews(Size size) {
    State& s = *s_;
    const bool filtered = std::any_of(s.pending.begin(), s.pending.end(),
                                      [](const View& v) { return v.filters.any(); });
    const gl::Surface& out = s.frame;
    if (!filtered && size == Size{out.width, out.height}) {
        out.bind();
        if (s.pending.empty() || !clearsAll(s.pending.front())) clearBlack();
        for (const View& v : s.pending)
            paint(v, out);
        return out;
    }
    for (auto& t : s.scene)
        if (Status st = t.ensure(size.width, size.height); !st) {
            Log::error(st.message());
            return out;
        }
    s.scene[s.current].bind();
    if (s.pending.empty() || !clearsAll(s.pending.front())) clearBlack();
    for (const View& v : s.pending) {
        paint(v, s.scene[s.current].surface());
        if (!v.filters.any()) continue;
        // The last view's filter writes the frame itself when the sizes agree.
        const bool last = &v == &s.pending.back() && size == Size{out.width, out.height};
        const gl::Surface dst = last ? out : s.scene[1 - s.current].surface();
        dst.bind();
        s.painter->filter(v, s.scene[s.current].color(), aspectOf(dst));
        if (last) return out;
        s.current = 1 - s.current;
    }
    return s.scene[s.current].surface();
}

void GlRenderer::drawScreenViews() {
    State& s = *s_;
    const Size size = renderSize();
    auto record =
        FrameRecord::of(s.pending, size, [&s](TextureId id) { return s.textures.count(id) > 0; });
    const bool same = record && s.last && *record == *s.last && !s.pending.empty();
    if (same && s.stillValid) {
        for (const View& v : s.pending)
            s.painter->keep(v);
        gl::blit(s.still.surface(), s.frame);
    } else {
        const gl::Surface image = drawViews(size);
        s.stillValid = same && s.still.ensure(size.width, size.height).ok();
        // The still is taken before the widgets cover the image.
        if (s.stillValid)
            gl::blit(image, s.still.surface());
        else
            s.still.release();
        if (image != s.frame) gl::blit(image, s.frame);
    }
    s.last = std::move(record);
    s.pending.clear();
}

void GlRenderer::resolveScene() {
    if (s_->resolved) return;
    s_->resolved = true;
    drawScreenViews();
}

void GlRenderer::drawOverlay(const std::vector<const DrawList2D*>& lists) {
    resolveScene();
    s_->frame.bind();
    s_->painter->screenLists(lists, {s_->frame.width, s_->frame.height});
}

void GlRenderer::endFrame() {
    State& s = *s_;
    resolveScene();
    s.haveKept = s.keeping;
    if (s.keeping) return; // read, not shown
    s.kept.release();
    SDL_GL_SwapWindow(s.window);
}

Result<Image2D> GlRenderer::readFrame() {
    State& s = *s_;
    if (!s.haveKept)
        return Status::Error("the last frame went to the window unkept: call keepNextFrame "
                             "before drawing the frame to read");
    SDL_GL_MakeCurrent(s.window, s.context);
    Image2D img;
    img.width = s.kept.width();
    img.height = s.kept.height();
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.kept.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        img.rgba[i] = 255;
    return img;
}

} // namespace eng::render
