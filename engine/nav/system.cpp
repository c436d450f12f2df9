/*
 * Keeps a scene's navigation mesh ready and drives the agents on it. Activating a scene only
 * records it and starts a background read of the mesh it last used; the build itself runs at the
 * next input phase or at the first request, through installPending, buildFor and build. The key
 * computed from the gathered geometry and settings decides whether the background result, a cache
 * file or a fresh bake is used. An installed mesh is handed to the registered agents, which the
 * navigation phase steps and then separates.
 */
#include "engine/nav/system.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/nav/agent.hpp"
#include "engine/nav/surface.hpp"
#include "engine/physics/geometry.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

namespace eng {

namespace {

NavGeometry staticColliders(Scene& scene, const NavMeshSurface& surface) {
    NavGeometry g;
    // The cast turns the default mask of -1 into 0xFFFFFFFF, every bit set.
    collectStaticGeometry(scene, static_cast<uint32_t>(surface.layerMask), g.verts, g.tris,
                          &g.areas);
    return g;
}

// Scenes of the same name share this file; the key check in takePrefetched keeps one from getting
// the other's mesh.
std::filesystem::path lastKeyFile(const std::filesystem::path& folder, const Scene& scene) {
    return folder / (scene.name() + ".lastkey");
}

// Objects inactive in the hierarchy are passed over, and the first surface in allObjects() order
// wins; null when there is none.
NavMeshSurface* findSurface(Scene& scene) {
    NavMeshSurface* found = nullptr;
    for (GameObject* obj : scene.allObjects()) {
        if (!obj->activeInHierarchy()) continue;
        auto* s = obj->get<NavMeshSurface>();
        if (!s) continue;
        if (!found)
            found = s;
        else
            Log::warning(str("NavMeshSurface on '", obj->name(), "' ignored: the scene's mesh is '",
                             found->name(), "''s"));
    }
    return found;
}

} // namespace

NavMeshSystem::NavMeshSystem(std::filesystem::path cacheFolder)
    : cacheFolder_(std::move(cacheFolder)), source_(staticColliders) {}

NavMeshSystem::~NavMeshSystem() = default;

const NavMesh* NavMeshSystem::mesh() {
    installPending();
    return mesh_.get();
}

void NavMeshSystem::setMesh(std::unique_ptr<NavMesh> mesh) {
    pending_ = nullptr;
    // This can block: the future comes from std::async, and destroying it waits for the worker to
    // finish.
    prefetch_.reset();
    install(std::move(mesh));
}

// Null is accepted and attaches the agents to no mesh. The debug triangles belong to the mesh
// being replaced, so they are dropped here and extracted again by renderPhase.
void NavMeshSystem::install(std::unique_ptr<NavMesh> mesh) {
    mesh_ = std::move(mesh);
    debugTriangles_.clear();
    for (NavMeshAgent* a : agents_)
        a->attach(mesh_.get(), true);
}

// A failed load falls through to a bake, and a failed store still returns the baked tiles.
// fromCache is set on a successful load but never cleared here, so the caller must reset it first.
Result<NavMeshData> NavMeshSystem::loadOrBake(const NavGeometry& g, const NavMeshSettings& s,
                                              uint64_t key) {
    const NavMeshCache cache(cacheFolder_);
    const bool cached = !cacheFolder_.empty() && cache.contains(key);
    if (cached) {
        auto data = cache.load(key, s);
        if (data) {
            lastBuild_.fromCache = true;
            return data;
        }
        Log::warning(data.status().message() + "; baking again");
    }
    auto data = bakeNavMesh(g, s);
    if (!data || cacheFolder_.empty()) return data;
    if (Status st = cache.store(key, data.value()); !st) Log::warning(st.message());
    return data;
}

// On failure the previously installed mesh stays in place; buildFor removes it in that case.
Status NavMeshSystem::build(const NavGeometry& geometry, const NavMeshSettings& settings) {
    pending_ = nullptr;
    const auto t0 = std::chrono::steady_clock::now();
    // Cleared before the work, so a failed build does not show the counts of the one before.
    lastBuild_ = {};
    lastBuild_.key = navCacheKey(geometry, settings);
    if (auto ready = takePrefetched(lastBuild_.key)) {
        lastBuild_.fromCache = true;
        lastBuild_.tiles = ready->tileCount();
        lastBuild_.polys = ready->polyCount();
        install(std::move(ready));
        lastBuild_.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return Status::Ok();
    }
    auto data = loadOrBake(geometry, settings, lastBuild_.key);
    if (!data) return data.status();
    auto mesh = NavMesh::create(std::move(data.value()));
    if (!mesh && lastBuild_.fromCache) {
        // Detour refused cached tiles (a library built another way): bake them afresh.
        Log::warning(mesh.status().message() + "; baking again");
        std::error_code ec;
        // The file has to go first, or the second loadOrBake could find the key again and return
        // the same refused tiles. An error in removing it is ignored; a second refusal is returned
        // to the caller.
        std::filesystem::remove(NavMeshCache(cacheFolder_).fileFor(lastBuild_.key), ec);
        lastBuild_.fromCache = false;
        data = loadOrBake(geometry, settings, lastBuild_.key);
        if (!data) return data.status();
        mesh = NavMesh::create(std::move(data.value()));
    }
    if (!mesh) return mesh.status();
    lastBuild_.tiles = mesh.value()->tileCount();
    lastBuild_.polys = mesh.value()->polyCount();
    install(std::move(mesh.value()));
    lastBuild_.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return Status::Ok();
}

// Agents are held by plain pointer and not owned, so each must be removed before it is destroyed.
// A second entry would step the agent twice a frame and pair it with itself in separateAgents.
void NavMeshSystem::addAgent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
}

void NavMeshSystem::removeAgent(NavMeshAgent& agent) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavMeshSystem::sceneLoaded(Scene& scene) {
    pending_ = &scene;
    prefetch(scene);
}

void NavMeshSystem::prefetch(Scene& scene) {
    prefetch_.reset();
    if (cacheFolder_.empty()) return;
    unsigned long long key = 0;
    std::ifstream in(lastKeyFile(cacheFolder_, scene));
    // A missing key file ends here too, since extraction fails on a stream that did not open.
    if (!(in >> std::hex >> key)) return;
    // The task below captures copies of this cache object, the key and the settings, so it does
    // not depend on the surface staying alive.
    const NavMeshCache cache(cacheFolder_);
    NavMeshSurface* surface = findSurface(scene);
    if (!surface || !cache.contains(key)) return;
    // Only files and the mesh's own memory: nothing of the scene is read off this thread.
    prefetch_ = Prefetch{key, std::async(std::launch::async,
                                         [cache, key, settings = surface->settings()]()
                                             -> Result<std::unique_ptr<NavMesh>> {
                                             auto data = cache.load(key, settings);
                                             if (!data) return data.status();
                                             return NavMesh::create(std::move(data.value()));
                                         })};
}

// Uses up the prefetch whether or not it fits. Null sends build on to the cache or the bake.
std::unique_ptr<NavMesh> NavMeshSystem::takePrefetched(uint64_t key) {
    if (!prefetch_) return nullptr;
    Prefetch p = std::move(*prefetch_);
    prefetch_.reset();
    // Returning here still waits for the worker, because p's future is destroyed.
    if (p.key != key) return nullptr; // the scene changed: built as without it
    auto mesh = p.mesh.get();
    return mesh ? std::move(mesh.value()) : nullptr; // a failed read is built again, reported
}

void NavMeshSystem::rememberKey(const Scene& scene, uint64_t key) const {
    if (cacheFolder_.empty()) return;
    std::ofstream out(lastKeyFile(cacheFolder_, scene), std::ios::trunc);
    char text[24];
    // Sixteen hex digits, the newline and the terminator take 18 of the 24 bytes; prefetch reads
    // the digits back with std::hex.
    std::snprintf(text, sizeof(text), "%016llx\n", static_cast<unsigned long long>(key));
    out << text;
}

void NavMeshSystem::installPending() {
    if (!pending_) return;
    Scene& scene = *pending_;
    pending_ = nullptr; // the build below asks for the mesh again
    buildFor(scene);
}

// Without a surface, or when the build fails, the old mesh is removed, so agents are not left on
// the mesh of another scene. The key is remembered only after a successful build.
void NavMeshSystem::buildFor(Scene& scene) {
    NavMeshSurface* surface = findSurface(scene);
    if (!surface) {
        setMesh(nullptr);
        return;
    }
    // A source set to null gives empty geometry, which still goes through build.
    const NavGeometry geometry = source_ ? source_(scene, *surface) : NavGeometry{};
    if (Status s = build(geometry, surface->settings()); !s) {
        Log::error(str("scene '", scene.name(), "': ", s.message()));
        setMesh(nullptr);
        return;
    }
    rememberKey(scene, lastBuild_.key);
}

void NavMeshSystem::sceneUnloading(Scene&) {
    // The pointer must not outlive the scene, or the next input phase would build from it.
    pending_ = nullptr;
    prefetch_.reset();
    mesh_.reset();
    debugTriangles_.clear();
}

void NavMeshSystem::navigationPhase(float dt) {
    // Written as !(dt > 0) so that NaN is refused along with zero and negative steps. A pending
    // build is not started from here.
    if (!mesh_ || !(dt > 0)) return;
    for (NavMeshAgent* a : agents_)
        a->step(*mesh_, dt);
    separateAgents();
}

void NavMeshSystem::separateAgents() {
    // Agents that overlap are pushed apart; the lower priority number keeps its place, and
    // equals share the push.
    for (size_t i = 0; i < agents_.size(); ++i) {
        for (size_t j = i + 1; j < agents_.size(); ++j) {
            NavMeshAgent& a = *agents_[i];
            NavMeshAgent& b = *agents_[j];
            if (!a.isOnNavMesh() || !b.isOnNavMesh()) continue;
            Vec3 d = b.meshPosition() - a.meshPosition();
            // Agents on different floors do not push each other: with heights 2 and 1.5, a
            // vertical gap of 2 or more skips the pair.
            if (std::abs(d.y) >= std::max(a.height, b.height)) continue;
            d.y = 0;
            const float dist = glm::length(d);
            // Radii of 0.5 each at a distance of 0.8 overlap by 0.2. Equal priorities move each
            // agent 0.1; priorities 10 and 50 move the second one the whole 0.2.
            const float overlap = a.radius + b.radius - dist;
            // Agents at almost the same spot give no usable direction to divide out, so they are
            // left alone.
            if (overlap <= 0 || dist < 1e-4f) continue;
            const Vec3 n = d / dist;
            const float shareA = a.avoidancePriority < b.avoidancePriority   ? 0.f
                                 : a.avoidancePriority > b.avoidancePriority ? 1.f
                                                                             : 0.5f;
            if (shareA > 0) a.push(*mesh_, -n * (overlap * shareA));
            if (shareA < 1) b.push(*mesh_, n * (overlap * (1 - shareA)));
        }
    }
}

void NavMeshSystem::renderPhase() {
    if (!debugDraw_ || !mesh_) return;
    // Extracted on first use and kept until the mesh is replaced or unloaded.
    if (debugTriangles_.empty()) debugTriangles_ = mesh_->debugTriangles();
    // The view refers to debugTriangles_ without copying it, so a hook that keeps triangles after
    // its call must copy them.
    NavDebugView view{debugTriangles_, {}};
    for (const NavMeshAgent* a : agents_) {
        const auto& c = a->corners();
        // Corners A, B, C become the points A, B, B, C; a path of fewer than two corners adds
        // nothing.
        for (size_t i = 1; i < c.size(); ++i)
            view.pathLines.insert(view.pathLines.end(), {c[i - 1], c[i]});
    }
    debugDraw_(view);
}

} // namespace eng
