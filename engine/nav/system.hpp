#pragma once
// The navigation service: owns the scene's mesh, bakes it for a scene with a NavMeshSurface
// (or reads it from the cache folder), moves the agents in the navigation phase, and hands the
// mesh and the agents' paths to a debug-draw hook.
//
// A scene's mesh is built at the start of the frame after the scene's activation (this
// system's input phase), so the wake and the build fall in two frames; it is still there
// before any Start of the scene runs. Whatever asks for it earlier (mesh(), lastBuild(), an
// agent enabled, commanded or asked isOnNavMesh()) has it built at that moment. Either way the
// mesh comes from the scene as it stands after every Awake and OnEnable.
//
// With a cache folder, the folder also remembers each scene's last key ("<scene>.lastkey").
// When a scene activates, its mesh for that key is read and set up on a worker thread while
// the scene's geometry is gathered; it is used only if the gathered geometry gives the same
// key, so a changed scene is built as without it.
#include "engine/core/engine.hpp"
#include "engine/nav/cache.hpp"
#include "engine/nav/navmesh.hpp"
#include "engine/nav/types.hpp"

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace eng {

class NavMeshAgent;
class NavMeshSurface;

/// What the debug-draw hook receives each render phase.
struct NavDebugView {
    const std::vector<Vec3>& triangles; // the mesh surface, three points a triangle
    std::vector<Vec3> pathLines;        // two points a segment, each agent's corners
};

/// How a build went.
struct NavBuildInfo {
    bool fromCache = false;
    double seconds = 0; // key, load or bake, and set-up together
    uint64_t key = 0;
    int tiles = 0;
    int polys = 0;
};

class NavMeshSystem : public System {
public:
    /// With an empty folder nothing is cached.
    explicit NavMeshSystem(std::filesystem::path cacheFolder = {});
    ~NavMeshSystem() override;
    NavMeshSystem(const NavMeshSystem&) = delete;
    NavMeshSystem& operator=(const NavMeshSystem&) = delete;

    void setCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
    const std::filesystem::path& cacheFolder() const { return cacheFolder_; }

    /// The scene's mesh (built now if the scene's build is pending), or null without one.
    const NavMesh* mesh();
    /// Installs a mesh (or none) and attaches every enabled agent to it; a pending scene
    /// build is dropped.
    void setMesh(std::unique_ptr<NavMesh> mesh);
    /// A scene activated but its mesh not built yet.
    bool buildPending() const { return pending_ != nullptr; }
    /// Loads the mesh for this geometry from the cache, or bakes and stores it; then
    /// installs it. Errors from the bake; a cache that cannot be read or written is only
    /// a warning.
    Status build(const NavGeometry& geometry, const NavMeshSettings& settings);
    const NavBuildInfo& lastBuild() {
        installPending();
        return lastBuild_;
    }

    /// Where a surface's geometry comes from (default: the scene's static colliders).
    using GeometrySource = std::function<NavGeometry(Scene&, const NavMeshSurface&)>;
    void setGeometrySource(GeometrySource source) { source_ = std::move(source); }

    /// Called in every render phase while a mesh is loaded; null removes the hook.
    using DebugDraw = std::function<void(const NavDebugView&)>;
    void setDebugDraw(DebugDraw hook) { debugDraw_ = std::move(hook); }

    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }

    void inputPhase() override { installPending(); }
    void sceneLoaded(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;
    void navigationPhase(float dt) override;
    void renderPhase() override;

private:
    void installPending();
    void prefetch(Scene& scene);
    std::unique_ptr<NavMesh> takePrefetched(uint64_t key);
    void rememberKey(const Scene& scene, uint64_t key) const;
    void buildFor(Scene& scene);
    void install(std::unique_ptr<NavMesh> mesh);
    Result<NavMeshData> loadOrBake(const NavGeometry& g, const NavMeshSettings& s, uint64_t key);
    void separateAgents();

    std::filesystem::path cacheFolder_;
    std::unique_ptr<NavMesh> mesh_;
    std::vector<Vec3> debugTriangles_;
    NavBuildInfo lastBuild_;
    GeometrySource source_;
    DebugDraw debugDraw_;
    std::vector<NavMeshAgent*> agents_;
    Scene* pending_ = nullptr; // activated, its mesh not built yet
    struct Prefetch {
        uint64_t key = 0;
        std::future<Result<std::unique_ptr<NavMesh>>> mesh;
    };
    std::optional<Prefetch> prefetch_; // the pending scene's mesh for its last key
};

} // namespace eng
