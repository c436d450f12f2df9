/*
 * Implements the transform tree, the switching of objects on and off, and the callbacks their
 * components receive. A write to a local pose ends in changed(), which marks the subtree dirty and
 * queues watched transforms; the world pose is rebuilt only when something reads it or a queue is
 * drained. Activity flows down the same tree: SetActive and setParent go through propagateActive,
 * and activateTrees then wakes and enables the components. The lifecycle flags handled here are
 * set before the matching callback runs, so a callback that re-enters this code meets the new
 * state.
 */
#include "engine/core/object.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/scene.hpp"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

// ---- Transform ---------------------------------------------------------------------------

namespace {
// One list of transforms per channel, plus a bit for each channel in use. All transforms share
// this state, and a transform's queued_ bits must match the lists it is in.
struct WatchChannels {
    std::array<std::vector<Transform*>, Transform::MaxWatchChannels> queues;
    uint32_t open = 0;
};
WatchChannels& watchChannels() {
    static WatchChannels channels;
    return channels;
}
} // namespace

// Removes the transform from each queue that still holds it, so that a later drain doesn't meet a
// dead pointer. The queued_ bits guarantee that find succeeds. A list already handed out by
// drainChanged is not covered: it belongs to the caller.
Transform::~Transform() {
    if (!queued_) return;
    auto& queues = watchChannels().queues;
    for (int c = 0; c < MaxWatchChannels; ++c)
        if ((queued_ >> c) & 1u)
            queues[c].erase(std::find(queues[c].begin(), queues[c].end(), this));
}

void Transform::changed() {
    ++changes_;
    invalidateWorld();
}

void Transform::invalidateWorld() {
    // Queuing happens only on the step from clean to dirty, which is why setWatched and
    // drainChanged both leave the pose up to date.
    if (worldDirty_) return;
    worldDirty_ = true;
    // Bits already in queued_ are masked out, so a transform that is read and moved several times
    // between drains still sits once in each list.
    if (uint8_t fresh = watched_ & ~queued_) {
        auto& queues = watchChannels().queues;
        for (int c = 0; c < MaxWatchChannels; ++c)
            if ((fresh >> c) & 1u) queues[c].push_back(this);
        queued_ |= fresh;
    }
    for (Transform* child : children_)
        child->invalidateWorld();
}

// The same products as composing the locals up the chain each time, so cached and fresh
// reads give the same bits.
void Transform::updateWorld() const {
    if (!worldDirty_) return;
    const Mat4 local = glm::translate(Mat4(1), localPos_) * glm::mat4_cast(localRot_) *
                       glm::scale(Mat4(1), localScale_);
    if (parent_) {
        parent_->updateWorld();
        world_ = parent_->world_ * local;
        worldPos_ = Vec3(parent_->world_ * Vec4(localPos_, 1));
        worldRot_ = glm::normalize(parent_->worldRot_ * localRot_);
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldPos_ = localPos_;
        worldRot_ = localRot_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
}

int Transform::openWatchChannel() {
    WatchChannels& w = watchChannels();
    for (int c = 0; c < MaxWatchChannels; ++c)
        if (!((w.open >> c) & 1u)) {
            w.open |= 1u << c;
            return c;
        }
    return -1;
}

void Transform::closeWatchChannel(int channel) {
    if (channel < 0 || channel >= MaxWatchChannels) return;
    WatchChannels& w = watchChannels();
    // A bit left set would keep the transform from being queued when the channel is opened again,
    // and would send its destructor searching an empty list.
    for (Transform* t : w.queues[channel])
        t->queued_ &= uint8_t(~(1u << channel));
    w.queues[channel].clear();
    w.open &= ~(1u << channel);
}

// Without the pose update, a dirty transform would return early from invalidateWorld and its moves
// would go unreported. Turning the watch off leaves an entry that is already queued, so the next
// drain can still return it.
void Transform::setWatched(int channel, bool on) {
    if (channel < 0 || channel >= MaxWatchChannels) return;
    const uint8_t bit = uint8_t(1u << channel);
    // A watched transform is either clean or queued; reading the pose makes it clean.
    updateWorld();
    watched_ = on ? watched_ | bit : watched_ & ~bit;
}

void Transform::drainChanged(int channel, std::vector<Transform*>& out) {
    out.clear();
    if (channel < 0 || channel >= MaxWatchChannels) return;
    out.swap(watchChannels().queues[channel]);
    const uint8_t keep = uint8_t(~(1u << channel));
    for (Transform* t : out) {
        t->queued_ &= keep;
        t->updateWorld();
    }
}

Vec3 Transform::position() const {
    updateWorld();
    return worldPos_;
}

Quat Transform::rotation() const {
    updateWorld();
    return worldRot_;
}

Vec3 Transform::lossyScale() const {
    updateWorld();
    return worldScale_;
}

void Transform::setPosition(const Vec3& p) {
    localPos_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    changed();
}

void Transform::setRotation(const Quat& q) {
    localRot_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    changed();
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    Quat r = math::angleAxis(degrees, axis);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        setLocalRotation(localRot_ * r);
    else
        setRotation(r * rotation());
}

void Transform::rotate(const Vec3& eulers, Space space) {
    Quat r = math::fromEuler(eulers);
    if (space == Space::Self)
        setLocalRotation(localRot_ * r);
    else
        setRotation(r * rotation());
}

void Transform::translate(const Vec3& delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 d = target - position();
    if (math::sqrMagnitude(d) < 1e-12f) return;
    setRotation(math::lookRotation(d, worldUp));
}

Vec3 Transform::transformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1));
}

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1));
}

Vec3 Transform::transformVector(const Vec3& v) const {
    return Vec3(localToWorldMatrix() * Vec4(v, 0));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// The walk starts at this transform, so it counts as its own child; setParent relies on that to
// refuse itself as parent.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform* Transform::find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        // Takes the first child with the name and never backtracks: for "A/B" with two children
        // named A, only the first is searched for B. An empty part, as in "A/", looks for a child
        // with an empty name.
        for (Transform* c : at->children_)
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::siblingIndex() const {
    if (!parent_) {
        auto& roots = owner_.scene().roots();
        return int(std::find(roots.begin(), roots.end(), &owner_) - roots.begin());
    }
    auto& list = parent_->children_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return; // roots keep scene order
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the removal: of four siblings three remain, so the large index of
    // setAsLastSibling becomes 3 and appends.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) {
        Log::error(str("setParent: '", owner_.name(), "' cannot become a child of its own child"));
        return;
    }
    // The world pose has to be read while the old parent is still linked. Reading it also leaves
    // the transform clean, so that changed() below reaches its children and its queues.
    Vec3 wp = position(), ws = lossyScale();
    Quat wr = rotation();
    Scene& scene = owner_.scene();
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::find(list.begin(), list.end(), this));
    } else {
        scene.removeRoot(owner_);
    }
    parent_ = parent;
    // Marked dirty before it joins the new parent's list, because that parent may be dirty itself
    // and must then have only dirty descendants.
    changed();
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene.addRoot(owner_);
    if (keepWorldPose) {
        setPosition(wp);
        setRotation(wr);
        // The local scale is the wanted world scale over the parent's: 6 under a parent of 2 gives
        // 3. An axis where the parent's scale is 0 takes the world value instead of dividing.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
        changed();
    }
    // A root has no parent to ask, so the scene's live state decides. Moving under an inactive
    // parent switches the subtree off, and the reverse can wake it.
    bool parentActive = parent_ ? parent_->owner_.activeInHierarchy() : scene.live();
    owner_.propagateActive(parentActive);
}

// ---- GameObject --------------------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this),
      cell_(std::make_shared<ObjectCell>()) {
    cell_->ptr = this;
    order_ = scene.nextOrder();
}

GameObject::~GameObject() {
    cell_->ptr = nullptr;
}

Engine& GameObject::engine() const {
    return scene_.engine();
}

void GameObject::setLayer(int l) {
    layer_ = std::clamp(l, 0, 31);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed()) return;
    activeSelf_ = active;
    Transform* p = transform_.parent_;
    propagateActive(p ? p->owner_.activeInHierarchy_ : scene_.live());
}

void GameObject::propagateActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) setActiveInHierarchy(now);
}

// Activation runs Awake and OnEnable for the whole newly active subtree, ordered by the
// classes' execution order and then scene order (depth-first).
void GameObject::activateTrees(const std::vector<GameObject*>& tops) {
    if (tops.empty()) return;
    Engine& eng = tops.front()->engine();
    std::vector<GameObject*> objs;
    for (GameObject* top : tops) {
        std::vector<GameObject*> stack{top};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->activeInHierarchy_ = true;
            objs.push_back(g);
            auto& kids = g->transform_.children_;
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                if ((*it)->owner_.activeSelf_ && !(*it)->owner_.activeInHierarchy_)
                    stack.push_back(&(*it)->owner_);
        }
    }
    std::vector<Component*> comps;
    // By now each object in objs is flagged active, so an Awake sees the whole subtree as active.
    // The list is a snapshot: a component added during the callbacks is woken by attach instead.
    for (GameObject* g : objs)
        for (auto& c : g->components_)
            comps.push_back(c.get());
    // Stability keeps scene order among equal execution orders, while a component of order -10 on
    // a child still runs before one of order 0 on its parent.
    std::stable_sort(comps.begin(), comps.end(), [](Component* a, Component* b) {
        return a->executionOrder() < b->executionOrder();
    });
    for (Component* c : comps) {
        // An earlier callback may have switched the object off again. The flag is read once more
        // after Awake for the same reason.
        if (!c->gameObject_->activeInHierarchy_) continue;
        if (!c->awoken_) c->runAwake();
        if (c->gameObject_->activeInHierarchy_ && c->enabled()) c->runEnable();
    }
    for (GameObject* g : objs)
        if (g->activeInHierarchy_) eng.objectActivated(*g);
}

void GameObject::setActiveInHierarchy(bool active) {
    Engine& eng = engine();
    if (active) {
        activateTrees({this});
    } else {
        activeInHierarchy_ = false;
        // Indexing instead of iterators survives a callback that adds a component and makes the
        // vector reallocate.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            c->runDisable();
            eng.routines().stopAll(*c);
        }
        // Works on a copy because OnDisable may re-parent children; the parent test skips those
        // that have left.
        auto kids = transform_.children_;
        for (Transform* k : kids)
            if (k->parent_ == &transform_) k->owner_.propagateActive(false);
        eng.objectDeactivated(*this);
    }
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->order_ = scene_.nextOrder();
    components_.push_back(std::move(c));
    // On an inactive object the component waits for activateTrees. After Awake the state is
    // checked again, since Awake can switch the object off or have enabled the component already.
    if (activeInHierarchy_) {
        raw->runAwake();
        if (activeInHierarchy_ && raw->enabled() && !raw->enableNotified_) raw->runEnable();
    }
}

Component* GameObject::addComponent(const ClassInfo& info) {
    if (!info.create) return nullptr;
    auto c = info.create();
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

Component* GameObject::componentOfClass(const std::string& className, int index) const {
    int seen = 0;
    for (auto& c : components_)
        if (c->className() == className && seen++ == index) return c.get();
    return nullptr;
}

int GameObject::SendMessage(const std::string& method, const Value& arg, Receiver receiver) {
    int called = 0;
    bool found = false;
    if (activeInHierarchy_) {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            const MethodInfo* m = c->classInfo().method(method);
            if (!m) continue;
            found = true;
            if (callChecked(*c, *m, arg)) ++called;
        }
    }
    // found is set even when the argument is rejected, so this error means that no component has
    // the method or that the object is inactive.
    if (!found && receiver == Receiver::Require)
        Log::error(str("SendMessage ", method, " has no receiver! (object '", name_, "')"));
    return called;
}

// ---- Component ---------------------------------------------------------------------------

Component::Component() : cell_(std::make_shared<ObjectCell>()) {
    cell_->ptr = this;
}

Component::~Component() {
    cell_->ptr = nullptr;
}

const std::string& Component::className() const {
    return classInfo().name;
}

int Component::executionOrder() const {
    return classInfo().executionOrder;
}

void Component::runPrepare() {
    if (prepared_) return;
    prepared_ = true;
    guarded(*this, "Prepare", [&] { Prepare(); });
}

void Component::runAwake() {
    runPrepare();
    // Set before Awake so that a setEnabled call inside it takes effect at once instead of being
    // only stored.
    awoken_ = true;
    engine().componentAwoken(*this);
    guarded(*this, "Awake", [&] { Awake(); });
}

void Component::runEnable() {
    // The flag makes OnEnable and OnDisable alternate, whichever of activation, attach and
    // setEnabled asks first.
    if (enableNotified_) return;
    enableNotified_ = true;
    engine().componentEnabled(*this);
    guarded(*this, "OnEnable", [&] { OnEnable(); });
}

void Component::runDisable() {
    if (!enableNotified_) return;
    enableNotified_ = false;
    guarded(*this, "OnDisable", [&] { OnDisable(); });
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's activity is tested: a disabled component on an active object can still
    // start routines.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::error(str("Routine couldn't be started because the game object '",
                       gameObject_ ? gameObject_->name() : std::string("?"), "' is inactive (",
                       className(), ")"));
        return {};
    }
    return engine().routines().start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle.valid() && gameObject_) engine().routines().stop(handle.id());
}

void Component::StopAllRoutines() {
    if (gameObject_) engine().routines().stopAll(*this);
}

void Component::Invoke(const std::string& method, float delay) {
    engine().invokes().schedule(*this, method, delay, 0.f);
}

void Component::InvokeRepeating(const std::string& method, float delay, float period) {
    // Invoke passes a period of 0 for a single call, so a repeating one needs a positive period.
    if (period <= 0.f) {
        Log::error(str("InvokeRepeating '", method, "' on ", className(),
                       ": the period must be greater than zero"));
        return;
    }
    engine().invokes().schedule(*this, method, delay, period);
}

void Component::CancelInvoke(const std::string& method) {
    engine().invokes().cancel(*this, method);
}
void Component::CancelInvoke() {
    engine().invokes().cancelAll(*this);
}
bool Component::IsInvoking(const std::string& method) const {
    return engine().invokes().pending(*this, method);
}
bool Component::IsInvoking() const {
    return engine().invokes().pendingAny(*this);
}

bool Component::CallMethod(const std::string& method, const Value& arg) {
    const MethodInfo* m = classInfo().method(method);
    return m && callChecked(*this, *m, arg);
}

// ---- Behaviour ---------------------------------------------------------------------------

void Behaviour::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Before Awake or on an inactive object only the flag changes; activateTrees reads it when the
    // object comes on.
    if (!gameObject().activeInHierarchy() || !awoken()) return;
    if (e)
        runEnable();
    else
        runDisable();
}

} // namespace eng
