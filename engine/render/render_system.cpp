/*
 * Draws the cameras: for each one it gathers visible renderers, lights, filters and world-space
 * lists into a View and hands that to the backend. Objects register as raw pointers, so they must
 * be removed before they are destroyed. Renderers with fixed bounds sit in a grid kept current
 * from watched transforms and a queue of changed bounds; those with variable bounds are prepared
 * and tested one by one. window_ counts render phases, and a renderer stamped with the current
 * count has been seen.
 */
#include "engine/render/render_system.hpp"

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/filters.hpp"
#include "engine/render/png.hpp"
#include "engine/render/renderer.hpp"

#include <algorithm>

namespace eng::render {

namespace {
// Keeps the order of what remains, which matters for cameras and lights, and does nothing when `x`
// is absent.
template <typename T> void erase(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

Color scaled(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
} // namespace

std::string ScreenInfo::text() const {
    return str(width, " x ", height, " @ ", refreshRate, "Hz");
}

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(std::move(backend)), watchChannel_(Transform::openWatchChannel()) {}

RenderSystem::~RenderSystem() {
    // Renderers can outlive the system, so their link back is cut; a later remove() or
    // boundsChanged() then has no stale system to match.
    for (Renderer* r : renderers_) {
        r->system_ = nullptr;
        r->gridCell_ = -1;
        r->boundsQueued_ = false;
    }
    // The transforms may be gone already; a later owner of the channel skips strangers.
    Transform::closeWatchChannel(watchChannel_);
    for (auto& [name, t] : textures_)
        TextureStore::shared().release(t.texture);
}

RenderSystem* RenderSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<RenderSystem>() : nullptr;
}

// ---- settings and screen ------------------------------------------------------------------

void RenderSystem::setQualityLevel(int level, bool applyExpensiveChanges) {
    // Out-of-range levels take the nearest one: with two levels, 5 becomes 1.
    quality_ = std::clamp(level, 0, int(qualityLevels().size()) - 1);
}

ScreenInfo RenderSystem::screen() const {
    Size r = backend_->renderSize();
    return {r.width, r.height, backend_->display().refreshRate};
}

Status RenderSystem::setResolution(int width, int height, bool fullscreen) {
    // Checked before anything changes, so a refused size leaves the current resolution alone.
    if (width <= 0 || height <= 0)
        return Status::Error(str("resolution ", width, " x ", height, " is not a size"));
    backend_->setRenderSize({width, height});
    return backend_->setFullscreen(fullscreen);
}

void RenderSystem::setTargetFrameRate(int fps) {
    limiter_.setTarget(fps);
    // Vsync would hold frames to the display's rate whatever the cap. A target of 0 or less leaves
    // vsync as it was.
    if (fps > 0) setVsync(false);
}

void RenderSystem::setVsync(bool on) {
    vsync_ = on;
    backend_->setVsync(on);
}

// ---- render textures and screenshots -------------------------------------------------------

RenderTexture& RenderSystem::createRenderTexture(const std::string& name, int width, int height) {
    // A known name reuses its entry, so the size changes but the texture id that widgets show
    // stays the same.
    RenderTexture& t = textures_[name];
    t.name = name;
    t.width = std::max(1, width);
    t.height = std::max(1, height);
    // The pixels live in the backend; the store entry gives widgets an id to show.
    if (!t.texture) t.texture = TextureStore::shared().create({1, 1, {0, 0, 0, 255}});
    return t;
}

RenderTexture* RenderSystem::findRenderTexture(const std::string& name) {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : &it->second;
}

// A presenting backend must be told to keep the frame before it is drawn, so the frame is drawn
// again, using the lists of the last render phase because the queue has been emptied since. Other
// backends go straight to readFrame(), whose error is passed on.
Status RenderSystem::saveScreenshot(const std::string& path) {
    if (backend_->presents()) {
        backend_->keepNextFrame();
        drawFrame(shownLists_);
    }
    auto frame = backend_->readFrame();
    if (!frame) return frame.status();
    return writePng(path, frame.value());
}

void RenderSystem::scheduleScreenshot(std::string path, uint64_t frame) {
    screenshotPath_ = std::move(path);
    screenshotFrame_ = frame;
    // The result doubles as the "done" mark, so clearing it arms the new request.
    screenshotResult_.reset();
}

void RenderSystem::takeScheduledScreenshot() {
    Engine* e = Engine::currentOrNull();
    if (screenshotPath_.empty() || screenshotResult_ || !e) return;
    // Compares with less-than, not equality, so a request for a frame already past is served at
    // the next render phase.
    if (e->clock().frameCount < screenshotFrame_) return;
    // A failure fills the result as well, so each request is tried once and not again every frame.
    screenshotResult_ = saveScreenshot(screenshotPath_);
    if (screenshotResult_->ok())
        Log::info("screenshot written to " + screenshotPath_);
    else
        Log::error(screenshotResult_->message());
}

// ---- registration -------------------------------------------------------------------------

void RenderSystem::add(Camera& c) {
    cameras_.push_back(&c);
}
void RenderSystem::remove(Camera& c) {
    erase(cameras_, &c);
}
void RenderSystem::add(Light& l) {
    lights_.push_back(&l);
}
void RenderSystem::remove(Light& l) {
    erase(lights_, &l);
}
void RenderSystem::add(PostProcessVolume& v) {
    volumes_.push_back(&v);
}
void RenderSystem::remove(PostProcessVolume& v) {
    erase(volumes_, &v);
}

void RenderSystem::add(Renderer& r) {
    // Adding twice would leave two entries but one slot_, and remove() could then clear just one
    // of them.
    if (r.system_ == this) return;
    r.system_ = this;
    r.slot_ = renderers_.size();
    renderers_.push_back(&r);
    // These bounds can change without the transform moving, so such renderers stay out of the grid
    // and its watch list.
    if (r.variableBounds()) {
        variable_.push_back(&r);
        return;
    }
    Transform& t = r.transform();
    onTransform_[&t].push_back(&r);
    t.setWatched(watchChannel_, true);
    boundsChanged(r);
}

void RenderSystem::remove(Renderer& r) {
    if (r.system_ != this) return;
    // Removes in constant time by moving the last renderer into the gap: of five, removing slot 1
    // puts slot 4 there. When `r` is itself the last, it is written over itself. slot_ is read
    // here before it is reset below.
    Renderer* last = renderers_.back();
    renderers_[r.slot_] = last;
    last->slot_ = r.slot_;
    renderers_.pop_back();
    r.system_ = nullptr;
    r.slot_ = size_t(-1);
    erase(variable_, &r);
    grid_.remove(r);
    // A pointer left in the queue would be followed by the next refreshBounds().
    if (r.boundsQueued_) erase(boundsQueue_, &r);
    r.boundsQueued_ = false;
    Transform& t = r.transform();
    auto it = onTransform_.find(&t);
    if (it == onTransform_.end()) return;
    erase(it->second, &r);
    // Another renderer on the same transform still needs its moves, so watching ends with the last
    // one.
    if (!it->second.empty()) return;
    onTransform_.erase(it);
    t.setWatched(watchChannel_, false);
}

// Queues `r` at most once between refreshes, however often its bounds change; the flag is cleared
// when the queue is worked off.
void RenderSystem::boundsChanged(Renderer& r) {
    // Before the first culling render the grid is filled whole.
    if (!gridFilled_ || r.system_ != this || r.boundsQueued_ || r.variableBounds()) return;
    r.boundsQueued_ = true;
    boundsQueue_.push_back(&r);
}

// Compares stamps, so nothing has to be cleared between frames. A camera rendered through
// renderCamera() stamps with the same count, so what it saw counts too. Asking is also noted,
// since visibility has to be worked out from then on.
bool RenderSystem::seenInLastRender(const Renderer& r) const {
    visibilityAsked_ = true;
    return r.seen_ == window_;
}

// Brings the grid up to date before culling. The first call places each fixed-bounds renderer;
// later calls place those whose transform moved or whose bounds were queued.
void RenderSystem::refreshBounds() {
    auto place = [&](Renderer& r) {
        grid_.place(r, r.localBounds().transformed(r.transform().localToWorldMatrix()));
    };
    if (!gridFilled_ || watchChannel_ < 0) { // without a channel: re-read them all
        // The moves are dropped because everything is placed anyway; left in the channel, they
        // would be handled again next time.
        Transform::drainChanged(watchChannel_, moved_);
        for (Renderer* r : renderers_)
            if (!r->variableBounds()) place(*r);
        gridFilled_ = true;
    } else {
        Transform::drainChanged(watchChannel_, moved_);
        for (Transform* t : moved_)
            if (auto it = onTransform_.find(t); it != onTransform_.end())
                for (Renderer* r : it->second)
                    place(*r);
    }
    // A renderer that moved and was queued is placed twice, which gives the same result.
    for (Renderer* r : boundsQueue_) {
        r->boundsQueued_ = false;
        place(*r);
    }
    boundsQueue_.clear();
    grid_.refresh();
}

// When several cameras qualify, the one registered first wins.
Camera* RenderSystem::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled() && (c->isMain || c->compareTag("MainCamera"))) return c;
    return nullptr;
}

void RenderSystem::sceneUnloading(Scene&) {
    // Keeps the old scene's fog and ambient light out of a next scene that sets none.
    settings_ = RenderSettings{};
}

// ---- rendering ----------------------------------------------------------------------------

FilterParams RenderSystem::filtersFor(const Camera& cam) const {
    FilterParams p;
    if (!quality().imageFilters) return p;
    for (PostProcessVolume* v : volumes_)
        if (v->isActiveAndEnabled()) applyFilters(v->gameObject(), p);
    // The camera's own filters go last, on top of what the volumes have set.
    applyFilters(cam.gameObject(), p);
    return p;
}

// Fills view.lights with directional lights first, then point lights, each up to the quality
// level's limit. Directional lights over the limit are dropped in registration order, point lights
// by nearness.
void RenderSystem::chooseLights(View& view, const Frustum& frustum) const {
    int directional = 0;
    std::vector<std::pair<float, LightData>> points;
    for (Light* l : lights_) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        LightData d;
        d.color = scaled(l->color, l->intensity);
        d.position = l->transform().position();
        d.direction = l->transform().forward();
        d.range = l->range;
        if (l->lightType() == LightType::Directional) {
            if (directional >= quality().maxDirectionalLights) continue;
            d.directional = true;
            // Inserting at the running count keeps registration order: the first goes to index 0,
            // the second to 1.
            view.lights.insert(view.lights.begin() + directional++, d);
        } else if (l->range > 0 && frustum.intersects(d.position, l->range)) {
            // Ranks by the distance from the eye to the edge of the light's reach. A light 30 away
            // with range 25 scores 5 and beats one 10 away with range 2, which scores 8; inside
            // the range the score is negative.
            points.emplace_back(glm::distance(d.position, view.eye) - l->range, d);
        }
    }
    // Stable, so lights with equal scores keep their order and do not swap from frame to frame at
    // the limit.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t keep = std::min(points.size(), size_t(quality().maxPointLights));
    for (size_t i = 0; i < keep; ++i)
        view.lights.push_back(points[i].second);
}

// The last test for both culling paths. One camera's sight is enough to mark a renderer as seen,
// so the mark does not tell which camera it was.
void RenderSystem::consider(Renderer& r, const Mat4& model, const Aabb& bounds, const Camera& cam,
                            const Frustum& frustum, View& view) {
    if (!r.isActiveAndEnabled() || !cam.drawsLayer(r.gameObject().layer())) return;
    if (!frustum.intersects(bounds)) return;
    r.seen_ = window_;
    r.collect(model, view.eye, view);
}

void RenderSystem::cull(Camera& cam, View& view) {
    Frustum frustum(view.projection * view.view);
    grid_.visit(frustum, [&](Renderer& r, const Aabb& bounds) {
        consider(r, r.transform().localToWorldMatrix(), bounds, cam, frustum, view);
    });
    for (Renderer* r : variable_) {
        // prepare() ran for active renderers alone, so the bounds of an inactive one may be out of
        // date.
        if (!r->isActiveAndEnabled()) continue;
        const Mat4& model = r->transform().localToWorldMatrix();
        consider(*r, model, r->localBounds().transformed(model), cam, frustum, view);
    }
    chooseLights(view, frustum);
}

// Null means the screen. A name without a texture yet gets one at the current render size.
RenderTexture* RenderSystem::targetOf(const Camera& cam) {
    if (cam.targetTexture.empty()) return nullptr;
    if (RenderTexture* t = findRenderTexture(cam.targetTexture)) return t;
    Size s = backend_->renderSize();
    return &createRenderTexture(cam.targetTexture, s.width, s.height);
}

View RenderSystem::buildView(Camera& cam, const std::vector<DrawList2D>& lists) {
    View v;
    v.view = cam.viewMatrix();
    v.projection = cam.projectionMatrix();
    v.eye = cam.transform().position();
    v.clear = cam.clear();
    v.clearColor = cam.backgroundColor;
    v.cameraDepth = cam.depth;
    v.settings = settings_;
    v.filters = filtersFor(cam);
    v.realTime = float(cam.gameObject().engine().clock().unscaledTime);
    v.target = targetOf(cam);
    cull(cam, v);
    // A list is drawn when the masks share a bit: 0b0110 and 0b0100 do, 0b0110 and 0b1000 do not.
    // The view stores pointers into `lists`, which must therefore outlive it.
    for (const DrawList2D& list : lists)
        if (list.worldSpace && (uint32_t(cam.cullingMask) & uint32_t(list.cameraMask)))
            v.worldLists.push_back(&list);
    return v;
}

// Renders one camera on the spot, outside beginFrame() and endFrame(). A screen camera draws
// nothing here, but building its view still marks what it sees. Without culling, a texture camera
// merely has its render counted.
void RenderSystem::renderCamera(Camera& cam) {
    ++renders_;
    if (!culls()) {
        if (RenderTexture* t = targetOf(cam)) ++t->renders;
        return;
    }
    // Must come before buildView(), which reads the bounds of these renderers.
    for (Renderer* r : variable_)
        if (r->isActiveAndEnabled()) r->prepare();
    refreshBounds();
    View v = buildView(cam, OverlayQueue::shared().lists());
    if (!v.target) return; // the screen is drawn whole in the render phase
    if (backend_->wantsViews()) backend_->drawView(v);
    ++v.target->renders;
}

void RenderSystem::drawScreenOverlays(const std::vector<DrawList2D>& lists) {
    std::vector<const DrawList2D*> screen;
    for (const DrawList2D& l : lists)
        if (!l.worldSpace) screen.push_back(&l);
    // Lists with equal sortOrder keep the order in which they were queued.
    std::stable_sort(screen.begin(), screen.end(),
                     [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });
    backend_->drawOverlay(screen);
}

void RenderSystem::renderPhase() {
    // Advanced before drawing, so marks made from here on belong to this phase and older ones
    // lapse.
    ++window_;
    drawFrame(OverlayQueue::shared().lists());
    // Taken after drawing, and before the screenshot, which draws these lists again.
    shownLists_ = OverlayQueue::shared().take();
    takeScheduledScreenshot();
    // A backend that presents nothing runs as fast as it can.
    if (backend_->presents()) limiter_.wait();
}

// Draws one whole frame from `lists`. saveScreenshot() calls it too, so it does not advance
// window_ or touch the overlay queue.
void RenderSystem::drawFrame(const std::vector<DrawList2D>& lists) {
    const bool culling = culls();
    if (culling) {
        for (Renderer* r : variable_)
            if (r->isActiveAndEnabled()) r->prepare();
        refreshBounds();
    } else {
        // Keeps the queue short; the grid is filled whole when culling starts.
        Transform::drainChanged(watchChannel_, moved_);
    }
    std::vector<Camera*> order;
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) order.push_back(c);
    // Cameras into textures first, then the screen's in ascending depth (highest on top).
    std::stable_sort(order.begin(), order.end(), [](Camera* a, Camera* b) {
        bool ta = !a->targetTexture.empty(), tb = !b->targetTexture.empty();
        // A texture camera at depth 5 still precedes a screen camera at depth -1, so the screen
        // can show this frame's picture.
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    backend_->beginFrame();
    for (Camera* c : order) {
        ++renders_;
        if (!culling) {
            // The texture is still created and its render counted, so code that watches either
            // works without culling.
            if (RenderTexture* t = targetOf(*c)) ++t->renders;
            continue;
        }
        View v = buildView(*c, lists);
        if (backend_->wantsViews()) backend_->drawView(v);
        if (v.target) ++v.target->renders;
    }
    // Comes after the cameras, so the overlays lie on top of their views.
    drawScreenOverlays(lists);
    backend_->endFrame();
}

} // namespace eng::render
