#pragma once
// A scene owns its game objects. Scene files and templates are JSON documents (comments
// allowed); docs/engine.md describes the format.
#include "engine/core/object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/status.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    /// True once the engine has activated the scene (Awake/OnEnable ran).
    bool live() const { return live_; }

    /// An empty object at run time (no save identity); active, so Awake runs at once
    /// when the scene is live.
    GameObject& createObject(const std::string& name, Transform* parent = nullptr);
    /// Object created for scene data (used by the loader; not activated).
    GameObject& createFromData(const std::string& id, const std::string& name, Transform* parent);

    /// The first active object with this name (the only scene-wide look-up by name).
    GameObject* findObject(const std::string& name) const;
    /// An object by stable id, active or not.
    GameObject* findById(const std::string& id) const;
    /// The first component of type T in scene order, on active and inactive objects alike;
    /// null when there is none. Scene-wide services (state dumps, input-script conditions)
    /// find their component this way at each use instead of keeping a pointer to it.
    template <typename T> T* findFirst() const {
        for (GameObject* root : roots_)
            if (T* t = root->getInChildren<T>(true)) return t;
        return nullptr;
    }
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Every object in scene order (depth-first, file order).
    std::vector<GameObject*> allObjects() const;

    /// Destroys at the end of the frame, or after `delay` game seconds. Twice is a no-op.
    void destroy(GameObject& obj, float delay = 0);
    void destroy(Component& c);

    /// Copies a template at a pose; with a parent, the pose is in world space.
    GameObject* instantiate(const std::string& templateName, const Vec3& position,
                            const Quat& rotation, Transform* parent = nullptr);
    /// Copies a template as a child of `parent`, keeping the template's local placement.
    GameObject* instantiateChild(const std::string& templateName, Transform& parent);
    GameObject* instantiate(const TemplateRef& t, const Vec3& p, const Quat& q,
                            Transform* parent = nullptr) {
        return instantiate(t.name, p, q, parent);
    }

    /// Scene file this came from (for messages).
    const std::filesystem::path& file() const { return file_; }

    // Used by the engine.
    void activate();
    void teardown();
    void processDestroys(bool endOfFrame);
    uint64_t nextOrder() { return ++order_; }
    void addRoot(GameObject& g);
    void removeRoot(GameObject& g);

private:
    friend class SceneLoader;
    friend class SceneBuild;
    friend class GameObject;
    friend class Engine;
    void destroyNow(GameObject& obj);
    void destroyComponentNow(Component& c);
    GameObject* copyTemplate(const std::string& templateName, Transform* parent);

    Engine& engine_;
    std::string name_;
    std::filesystem::path file_;
    bool live_ = false;
    bool tearingDown_ = false;
    uint64_t order_ = 0;
    uint64_t runtimeIds_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::unordered_map<std::string, GameObject*> byId_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    struct Timed {
        double due;
        Ref<GameObject> obj;
    };
    std::vector<Timed> timedDestroy_;
};

/// Reads scene files and templates into a scene. Errors name file, object, component and
/// field; nothing is half-applied to a live scene.
class SceneLoader {
public:
    explicit SceneLoader(std::filesystem::path scenesDir);
    /// Builds every object of `file` into `scene` (not activated), in one go.
    Status loadInto(Scene& scene, const std::filesystem::path& file);
    /// Builds a copy of a template under `parent` (or as a root); returns its root object.
    Result<GameObject*> copyTemplate(Scene& scene, const std::string& templateName,
                                     Transform* parent);
    /// Parses JSON with comments; errors carry the file name and position.
    static Result<Json> readJson(const std::filesystem::path& file);

private:
    friend class SceneBuild;
    struct Pending;
    using Ids = std::map<std::string, GameObject*>; // ids of the objects being built
    void buildObject(Scene& scene, const Json& j, Transform* parent, const std::string& idPrefix,
                     const std::filesystem::path& file, std::vector<Pending>& pending, Ids& ids,
                     bool runtimeCopy);
    void applyFields(Scene& scene, Pending* first, Pending* last, Ids& ids);
    /// Required references and the classes' own checks (ClassInfo::check), once every field,
    /// overrides included, is applied.
    static void checkComponents(const Pending* first, const Pending* last);
    /// Tag, layer, active, saved and the transform keys, from `j` or else from `body`.
    static void setObjectKeys(GameObject& g, const Json& j, const Json& body,
                              const std::filesystem::path& file, const std::string& fullId);
    void applyOverride(const Json& o, const std::filesystem::path& file,
                       std::vector<Pending>& pending, Ids& ids);
    const Json& templateJson(const std::string& name);
    std::filesystem::path scenesDir_;
    std::map<std::string, Json> templates_;
};

/// A scene file built a slice at a time, so that a load can share frames with a running
/// scene. First every file is read and parsed (one file a slice; a file, then its includes in
/// order), then the top-level objects are built (one a slice, with its children), then the
/// components' fields are read (one component a slice), then each component prepares
/// (Component::Prepare, one a slice), and last the parsed files are let go (one a slice). A
/// slice is never cut short, so the largest file's parse bounds the time of a step. The errors are
/// those of SceneLoader::loadInto; the scene being built is not live, and a failed build leaves it
/// to be dropped.
class SceneBuild {
public:
    SceneBuild(SceneLoader& loader, Scene& scene, const std::filesystem::path& file);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    /// Works slice after slice until `budget` has passed (at least one slice); true once
    /// finished, well or not.
    bool step(std::chrono::nanoseconds budget);
    bool finished() const;
    /// The share of the work done, 0 to 1; it never goes down, and is 1 only when built well.
    float progress() const;
    const Status& status() const { return status_; }

private:
    struct State;
    void slice();
    void readFile();
    void buildNextObject();
    void applyOverrides();
    void updateProgress();

    SceneLoader& loader_;
    Scene& scene_;
    std::unique_ptr<State> state_;
    Status status_;
    float progress_ = 0;
};

// Game-facing helpers that act on the object's own scene.
inline void Destroy(GameObject& obj, float delay = 0) {
    obj.scene().destroy(obj, delay);
}
inline void Destroy(Component& c) {
    c.gameObject().scene().destroy(c);
}

} // namespace eng
