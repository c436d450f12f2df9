#include "engine/render/render_system.hpp"

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/filters.hpp"
#include "engine/render/png.hpp"
#include "engine/render/renderer.hpp"

#include <algorithm>

namespace eng::render {

namespace {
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

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

RenderSystem::~RenderSystem() {
    for (Renderer* r : renderers_)
        r->system_ = nullptr;
    for (auto& [name, t] : textures_)
        TextureStore::shared().release(t.texture);
}

RenderSystem* RenderSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<RenderSystem>() : nullptr;
}

// ---- settings and screen ------------------------------------------------------------------

void RenderSystem::setQualityLevel(int level, bool applyExpensiveChanges) {
    quality_ = std::clamp(level, 0, int(qualityLevels().size()) - 1);
}

ScreenInfo RenderSystem::screen() const {
    Size r = backend_->renderSize();
    return {r.width, r.height, backend_->display().refreshRate};
}

Status RenderSystem::setResolution(int width, int height, bool fullscreen) {
    if (width <= 0 || height <= 0)
        return Status::Error(str("resolution ", width, " x ", height, " is not a size"));
    backend_->setRenderSize({width, height});
    return backend_->setFullscreen(fullscreen);
}

void RenderSystem::setTargetFrameRate(int fps) {
    limiter_.setTarget(fps);
    if (fps > 0) setVsync(false);
}

void RenderSystem::setVsync(bool on) {
    vsync_ = on;
    backend_->setVsync(on);
}

// ---- render textures and screenshots -------------------------------------------------------

RenderTexture& RenderSystem::createRenderTexture(const std::string& name, int width, int height) {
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

Status RenderSystem::saveScreenshot(const std::string& path) {
    auto frame = backend_->readFrame();
    if (!frame) return frame.status();
    return writePng(path, frame.value());
}

void RenderSystem::scheduleScreenshot(std::string path, uint64_t frame) {
    screenshotPath_ = std::move(path);
    screenshotFrame_ = frame;
    screenshotResult_.reset();
}

void RenderSystem::takeScheduledScreenshot() {
    Engine* e = Engine::currentOrNull();
    if (screenshotPath_.empty() || screenshotResult_ || !e) return;
    if (e->clock().frameCount < screenshotFrame_) return;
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
    if (r.system_ == this) return;
    r.system_ = this;
    r.slot_ = renderers_.size();
    renderers_.push_back(&r);
}

void RenderSystem::remove(Renderer& r) {
    if (r.system_ != this) return;
    Renderer* last = renderers_.back();
    renderers_[r.slot_] = last;
    last->slot_ = r.slot_;
    renderers_.pop_back();
    r.system_ = nullptr;
    r.slot_ = size_t(-1);
}

bool RenderSystem::seenInLastRender(const Renderer& r) const {
    return r.seen_ == window_;
}

Camera* RenderSystem::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled() && (c->isMain || c->compareTag("MainCamera"))) return c;
    return nullptr;
}

void RenderSystem::sceneUnloading(Scene&) {
    settings_ = RenderSettings{};
}

// ---- rendering ----------------------------------------------------------------------------

FilterParams RenderSystem::filtersFor(const Camera& cam) const {
    FilterParams p;
    if (!quality().imageFilters) return p;
    for (PostProcessVolume* v : volumes_)
        if (v->isActiveAndEnabled()) applyFilters(v->gameObject(), p);
    applyFilters(cam.gameObject(), p);
    return p;
}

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
            view.lights.insert(view.lights.begin() + directional++, d);
        } else if (l->range > 0 && frustum.intersects(d.position, l->range)) {
            points.emplace_back(glm::distance(d.position, view.eye) - l->range, d);
        }
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t keep = std::min(points.size(), size_t(quality().maxPointLights));
    for (size_t i = 0; i < keep; ++i)
        view.lights.push_back(points[i].second);
}

void RenderSystem::cull(Camera& cam, View& view, bool cacheMatrices) {
    Frustum frustum(view.projection * view.view);
    for (Renderer* r : renderers_) {
        if (!r->isActiveAndEnabled() || !cam.drawsLayer(r->gameObject().layer())) continue;
        if (!cacheMatrices) r->prepare();
        Mat4 model = cacheMatrices ? frameModels_[r->slot_] : r->transform().localToWorldMatrix();
        if (!frustum.intersects(r->localBounds().transformed(model))) continue;
        r->seen_ = window_;
        r->collect(model, view.eye, view);
    }
    chooseLights(view, frustum);
}

View RenderSystem::buildView(Camera& cam, bool cacheMatrices) {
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
    if (!cam.targetTexture.empty()) {
        RenderTexture* t = findRenderTexture(cam.targetTexture);
        if (!t) {
            Size s = backend_->renderSize();
            t = &createRenderTexture(cam.targetTexture, s.width, s.height);
        }
        v.target = t;
    }
    cull(cam, v, cacheMatrices);
    for (const DrawList2D& list : OverlayQueue::shared().lists())
        if (list.worldSpace && (uint32_t(cam.cullingMask) & uint32_t(list.cameraMask)))
            v.worldLists.push_back(&list);
    return v;
}

void RenderSystem::renderCamera(Camera& cam) {
    View v = buildView(cam, false);
    ++renders_;
    if (!v.target) return; // the screen is drawn whole in the render phase
    backend_->drawView(v);
    ++v.target->renders;
}

void RenderSystem::drawScreenOverlays() {
    std::vector<const DrawList2D*> lists;
    for (const DrawList2D& l : OverlayQueue::shared().lists())
        if (!l.worldSpace) lists.push_back(&l);
    std::stable_sort(lists.begin(), lists.end(),
                     [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });
    backend_->drawOverlay(lists);
}

void RenderSystem::renderPhase() {
    ++window_;
    frameModels_.resize(renderers_.size());
    for (Renderer* r : renderers_) {
        if (!r->isActiveAndEnabled()) continue;
        r->prepare();
        frameModels_[r->slot_] = r->transform().localToWorldMatrix();
    }
    std::vector<Camera*> order;
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) order.push_back(c);
    // Cameras into textures first, then the screen's in ascending depth (highest on top).
    std::stable_sort(order.begin(), order.end(), [](Camera* a, Camera* b) {
        bool ta = !a->targetTexture.empty(), tb = !b->targetTexture.empty();
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    backend_->beginFrame();
    for (Camera* c : order) {
        View v = buildView(*c, true);
        backend_->drawView(v);
        if (v.target) ++v.target->renders;
        ++renders_;
    }
    drawScreenOverlays();
    backend_->endFrame();
    OverlayQueue::shared().clear();
    takeScheduledScreenshot();
    if (backend_->presents()) limiter_.wait();
}

} // namespace eng::render
