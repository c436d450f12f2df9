#pragma once
// The object model: game objects with a transform and components, and the lifecycle
// the engine drives (see docs/engine.md).
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/value.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace eng {

class Engine;
class Scene;
class GameObject;
class Component;
class Behaviour;
class Transform;
struct ClassInfo;
// Declared here so behaviours can receive physics callbacks; the physics module defines them.
class Collider;
class Collider2D;
struct Collision;

/// Liveness cell shared by an object and every Ref to it; cleared when it is destroyed.
struct ObjectCell {
    void* ptr = nullptr;
};

/// A reference that reads null once its target is destroyed.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <typename U> Ref(const Ref<U>& o) { reset(o.get()); }

    void reset(T* p);
    T* get() const { return cell_ && cell_->ptr ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectCell> cell_;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPos_; }
    Quat localRotation() const { return localRot_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return math::toEuler(localRot_); }
    void setLocalPosition(const Vec3& p) {
        localPos_ = p;
        changed();
    }
    void setLocalRotation(const Quat& q) {
        localRot_ = glm::normalize(q);
        changed();
    }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        changed();
    }
    void setLocalEulerAngles(const Vec3& e) {
        localRot_ = math::fromEuler(e);
        changed();
    }
    /// Bumped by every change of any transform's pose or parent; services that mirror
    /// transforms (physics) compare it to skip their sync when nothing moved.
    static uint64_t changeCount() { return changes_; }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& e) { setRotation(math::fromEuler(e)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * math::Forward; }
    Vec3 right() const { return rotation() * math::Right; }
    Vec3 up() const { return rotation() * math::Up; }

    enum class Space { Self, World };
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void rotate(const Vec3& eulers, Space space = Space::Self);
    void translate(const Vec3& delta, Space space = Space::Self);
    void lookAt(const Vec3& target, const Vec3& worldUp = math::Up);
    void lookAt(const Transform& target, const Vec3& worldUp = math::Up) {
        lookAt(target.position(), worldUp);
    }

    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 transformVector(const Vec3& v) const;
    const Mat4& localToWorldMatrix() const {
        updateWorld();
        return world_;
    }
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    /// Watch channels tell a service that mirrors transforms (physics proxies, culling cells)
    /// which of the transforms it follows changed, without scanning them all. A service opens
    /// a channel and watches its transforms; every change of a watched transform's world pose
    /// (its own, an ancestor's, a new parent) queues it once until the service drains the
    /// queue. At most `MaxWatchChannels` channels are open at a time.
    static constexpr int MaxWatchChannels = 8;
    /// A free channel, or -1 when all are open.
    static int openWatchChannel();
    /// Unwatches nothing: the service unwatches its transforms first. Drops the queue.
    static void closeWatchChannel(int channel);
    void setWatched(int channel, bool on);
    bool watched(int channel) const { return channel >= 0 && (watched_ >> channel) & 1u; }
    /// Moves the queue of `channel` into `out` (cleared first): each changed transform once,
    /// in the order of their first change, with its world pose up to date.
    static void drainChanged(int channel, std::vector<Transform*>& out);

    Transform* parent() const { return parent_; }
    /// Re-parents; with keepWorldPose the world position, rotation and scale are kept.
    void setParent(Transform* parent, bool keepWorldPose = true);
    Transform* root();
    size_t childCount() const { return children_.size(); }
    Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    /// A child by name, or a path "A/B" through children; null when absent.
    Transform* find(const std::string& path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    bool isChildOf(const Transform& other) const;

private:
    friend class GameObject;
    friend class Scene;
    /// The local pose or the parent changed: counts the change and invalidates the world
    /// poses of this transform and its descendants.
    void changed();
    void invalidateWorld();
    void updateWorld() const;

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPos_{0};
    Quat localRot_{1, 0, 0, 0};
    Vec3 localScale_{1};
    // The world pose, valid while !worldDirty_. A dirty transform has only dirty
    // descendants (a pose is computed after its parent's), so invalidation stops at one.
    mutable Mat4 world_{1};
    mutable Vec3 worldPos_{0};
    mutable Quat worldRot_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1};
    mutable bool worldDirty_ = true;
    uint8_t watched_ = 0; // watch channels, one bit each
    uint8_t queued_ = 0;  // channels whose queue holds this transform
    inline static uint64_t changes_ = 0;
};

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l);
    /// Stable id from the scene file (empty for objects made at run time).
    const std::string& id() const { return id_; }
    /// Marked for the save file.
    bool saved() const { return saved_; }
    void setSaved(bool s) { saved_ = s; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject& root() { return transform_.root()->gameObject(); }
    Scene& scene() const { return scene_; }
    Engine& engine() const;

    template <typename T, typename... Args> T* addComponent(Args&&... args);
    Component* addComponent(const ClassInfo& info);
    template <typename T> T* get() const;
    template <typename T> std::vector<T*> getAll() const;
    template <typename T> T* getInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> getAllInChildren(bool includeInactive = false) const;
    template <typename T> T* getInParents(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* componentOfClass(const std::string& className, int index = 0) const;

    enum class Receiver { DontRequire, Require };
    /// Calls the named method on each component of this object that has one and accepts
    /// the argument (see MethodInfo::accepts; a mismatch is a logged error). Returns how many
    /// were called. Inactive objects receive nothing.
    int SendMessage(const std::string& method, const Value& arg = {},
                    Receiver receiver = Receiver::DontRequire);
    int SendMessage(const std::string& method, Receiver receiver) {
        return SendMessage(method, Value{}, receiver);
    }

    /// True once destroyed (at the end of the frame of the request).
    bool destroyed() const { return !cell_->ptr; }
    bool destroyRequested() const { return destroyRequested_; }
    const std::shared_ptr<ObjectCell>& cell() const { return cell_; }
    uint64_t sceneOrder() const { return order_; }

private:
    friend class Scene;
    friend class SceneLoader;
    friend class Engine;
    friend class Transform;
    friend class Component;
    void attach(std::unique_ptr<Component> c);
    void propagateActive(bool parentActive);
    void setActiveInHierarchy(bool active);
    static void activateTrees(const std::vector<GameObject*>& tops);

    Scene& scene_;
    std::string name_, tag_ = "Untagged", id_;
    int layer_ = 0;
    bool saved_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // set when the scene activates the object
    bool destroyRequested_ = false;
    uint64_t order_ = 0;
    size_t storageIndex_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<ObjectCell> cell_;
};

/// Base of every component. Constructors set next to nothing: start values are scene data.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual const ClassInfo& classInfo() const = 0;
    const std::string& className() const;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    Engine& engine() const { return gameObject_->engine(); }
    const std::string& name() const { return gameObject_->name(); }
    const std::string& tag() const { return gameObject_->tag(); }
    bool compareTag(const std::string& t) const { return gameObject_->compareTag(t); }
    template <typename T> T* get() const { return gameObject_->get<T>(); }
    template <typename T> T* getInChildren(bool inactive = false) const {
        return gameObject_->getInChildren<T>(inactive);
    }
    template <typename T> T* getInParents(bool inactive = false) const {
        return gameObject_->getInParents<T>(inactive);
    }

    /// Components without an enabled switch count as enabled.
    virtual bool enabled() const { return true; }
    bool isActiveAndEnabled() const { return enabled() && gameObject_->activeInHierarchy(); }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroyed() const { return !cell_->ptr; }

    // Lifecycle.
    /// Work on the component's own fields and assets alone (a mesh from its data, an asset
    /// read), done once before its Awake: while a scene file is built (in a background
    /// load's slices), or at Awake for a component made otherwise. The scene is not live
    /// then: other objects and the engine's per-scene services are out of reach.
    virtual void Prepare() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Routines, owned by this component; see routine.hpp.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed calls by method name; they keep running while the object is inactive.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float period);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

    /// Calls one of this component's named methods directly; false when it has none.
    bool CallMethod(const std::string& method, const Value& arg = {});

    const std::shared_ptr<ObjectCell>& cell() const { return cell_; }
    uint64_t sceneOrder() const { return order_; }
    int executionOrder() const;

protected:
    void runEnable();
    void runDisable();

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class RoutineScheduler;
    friend class SceneBuild;
    void runPrepare();
    void runAwake();
    bool prepared_ = false;
    bool enableNotified_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyRequested_ = false;
    bool startQueued_ = false;
    uint64_t order_ = 0;
    size_t updateSlot_ = SIZE_MAX; // index in the engine's update list
    int routineCount_ = 0;
    GameObject* gameObject_ = nullptr;
    std::shared_ptr<ObjectCell> cell_;
};

/// A component with an enabled switch and per-frame calls.
class Behaviour : public Component {
public:
    bool enabled() const override { return enabled_; }
    void setEnabled(bool e);

    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}

    // Reflected as the scene's "enabled" key.
    bool enabled_ = true;
};

// ---- templates -------------------------------------------------------------------------

template <typename T> void Ref<T>::reset(T* p) {
    ptr_ = p;
    if (p)
        cell_ = p->cell();
    else
        cell_.reset();
}

template <typename T, typename... Args> T* GameObject::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
}

template <typename T> T* GameObject::get() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <typename T> T* GameObject::getInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = get<T>()) return t;
    for (Transform* ch : transform_.children_)
        if (auto* t = ch->gameObject().getInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::getAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : getAll<T>())
        out.push_back(t);
    for (Transform* ch : transform_.children_)
        for (T* t : ch->gameObject().getAllInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <typename T> T* GameObject::getInParents(bool includeInactive) const {
    for (const Transform* tr = &transform_; tr; tr = tr->parent()) {
        const GameObject& g = tr->gameObject();
        if (!includeInactive && !g.activeInHierarchy_) continue;
        if (auto* t = g.get<T>()) return t;
    }
    return nullptr;
}

} // namespace eng
