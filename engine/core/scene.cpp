/*
 * Owns the game objects of a scene and controls when they come alive and die. objects_ holds the
 * storage, while roots_ and the transforms' child lists form the hierarchy and byId_ indexes
 * objects that have an id. Creating an object only links it in; activation is a separate step,
 * done at once in a live scene and otherwise left to activate(). destroy() merely queues a
 * request, and processDestroys() carries it out later, so callers can go on using the object until
 * then. teardown() destroys everything without waiting for the queues.
 */
#include "engine/core/scene.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"

#include <algorithm>

namespace eng {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() {
    teardown();
}

// Links the object into storage and hierarchy but does not activate it, so a loader can finish
// filling it in first. An empty id is not indexed, and for a duplicate id the latest object takes
// the entry.
GameObject& Scene::createFromData(const std::string& id, const std::string& name,
                                  Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, name);
    GameObject& g = *obj;
    g.id_ = id;
    g.storageIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent) {
        g.transform_.parent_ = parent;
        parent->children_.push_back(&g.transform_);
    } else {
        roots_.push_back(&g);
    }
    if (!id.empty()) byId_[id] = &g;
    return g;
}

GameObject& Scene::createObject(const std::string& name, Transform* parent) {
    GameObject& g = createFromData("", name, parent);
    if (live_) g.propagateActive(parent ? parent->gameObject().activeInHierarchy() : true);
    return g;
}

// Depth-first search that skips an inactive object with its whole subtree. Children are pushed in
// reverse so that they are popped in sibling order, and the first match in hierarchy order is
// returned.
GameObject* Scene::findObject(const std::string& name) const {
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeInHierarchy()) continue;
        if (g->name() == name) return g;
        auto& kids = g->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    return nullptr;
}

GameObject* Scene::findById(const std::string& id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

// Walks in the same order as findObject() but includes inactive objects. It does not simply copy
// objects_, whose order changes when objects are removed.
std::vector<GameObject*> Scene::allObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        out.push_back(g);
        auto& kids = g->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    return out;
}

void Scene::addRoot(GameObject& g) {
    roots_.push_back(&g);
}

// Erases in place instead of swapping, since searches and activation follow the order of roots_.
// Does nothing if the object is not a root.
void Scene::removeRoot(GameObject& g) {
    auto it = std::find(roots_.begin(), roots_.end(), &g);
    if (it != roots_.end()) roots_.erase(it);
}

void Scene::activate() {
    live_ = true;
    // Collected before activating, because handlers that run during activation may change roots_.
    std::vector<GameObject*> tops;
    for (GameObject* r : roots_)
        if (r->activeSelf() && !r->activeInHierarchy()) tops.push_back(r);
    GameObject::activateTrees(tops);
}

void Scene::destroy(GameObject& obj, float delay) {
    // Only the first request counts: once an object is queued, with or without a delay, later
    // calls change nothing.
    if (obj.destroyRequested_ || obj.destroyed()) return;
    obj.destroyRequested_ = true;
    // The delay runs on the clock's scaled time. Requested at time 12 with a delay of 3, the
    // object is due at 15.
    if (delay > 0.f)
        timedDestroy_.push_back({engine_.clock().time + delay, Ref<GameObject>(&obj)});
    else
        pendingDestroy_.push_back(Ref<GameObject>(&obj));
}

void Scene::destroy(Component& c) {
    if (c.destroyRequested_ || c.destroyed()) return;
    c.destroyRequested_ = true;
    pendingComponentDestroy_.push_back(Ref<Component>(&c));
}

void Scene::processDestroys(bool) {
    double now = engine_.clock().time;
    for (auto it = timedDestroy_.begin(); it != timedDestroy_.end();) {
        // The object was destroyed some other way before its time came, for example along with its
        // parent.
        if (!it->obj) {
            it = timedDestroy_.erase(it);
        } else if (it->due <= now + 1e-5) {
            pendingDestroy_.push_back(it->obj);
            it = timedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    // Destroying may request more destruction (OnDestroy handlers): drain until empty.
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        // Each batch is moved to a local list, since handlers may queue more while it is being
        // walked. Those requests go into the next round of the loop.
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& c : comps)
            if (c) destroyComponentNow(*c);
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // An entry can become empty within a batch: with a parent and its child both queued,
        // destroying the parent takes the child too.
        for (auto& o : objs)
            if (o) destroyNow(*o);
    }
}

// OnDisable and OnDestroy are run only for a component that got the matching earlier call. The
// engine is told while the component still exists; after the erase, c must not be used.
void Scene::destroyComponentNow(Component& c) {
    if (c.enableNotified_) c.runDisable();
    if (c.awoken_) guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    engine_.componentDestroyed(c);
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it); // runs the destructor, which clears the cell
}

void Scene::destroyNow(GameObject& obj) {
    if (obj.destroyed()) return;
    // Done before the subtree is collected, because disable handlers may move children elsewhere,
    // and those must survive.
    if (obj.activeInHierarchy_) obj.setActiveInHierarchy(false);
    // Children first, then the object itself.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.push_back(g);
        for (Transform* k : g->transform_.children_)
            stack.push_back(&k->gameObject());
    }
    // The list has parents before children, so walking it backwards reverses that. For A with
    // children B and C, and D under B, it holds A, C, B, D and the calls run D, B, C, A.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->components_) {
            if (c->awoken_) guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            engine_.componentDestroyed(*c);
        }
    }
    if (obj.transform_.parent_) {
        auto& sib = obj.transform_.parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), &obj.transform_));
        obj.transform_.parent_ = nullptr;
    } else {
        removeRoot(obj);
    }
    for (GameObject* g : order) {
        if (!g->id_.empty()) {
            auto f = byId_.find(g->id_);
            // With duplicate ids the entry may belong to a newer object, which must stay findable.
            if (f != byId_.end() && f->second == g) byId_.erase(f);
        }
        g->components_.clear();
        g->cell_->ptr = nullptr;
    }
    // Release storage: swap-remove each object.
    for (GameObject* g : order) {
        // Read afresh for each object, since an earlier removal may have moved it. With five
        // objects, removing index 1 moves the one at 4 into slot 1, updates its index and drops
        // the last slot.
        size_t i = g->storageIndex_;
        if (i != objects_.size() - 1) {
            std::swap(objects_[i], objects_.back());
            objects_[i]->storageIndex_ = i;
        }
        objects_.pop_back();
    }
}

void Scene::teardown() {
    // The flag is never reset, so the destructor's call does nothing after an explicit teardown,
    // and handlers cannot re-enter it.
    if (tearingDown_) return;
    tearingDown_ = true;
    // Iterates over a copy because disable handlers may add or remove roots.
    auto roots = roots_;
    for (GameObject* r : roots)
        if (!r->destroyed() && r->activeInHierarchy_) r->setActiveInHierarchy(false);
    // Disable handlers may have made roots of children (an item dropped from the hand): destroy
    // whatever is a root now, so that every object gets its OnDestroy before its storage goes.
    while (!roots_.empty()) {
        // destroyNow() takes the object out of roots_, so each pass shortens the list unless
        // handlers add new roots.
        GameObject* r = roots_.back();
        if (r->destroyed())
            roots_.pop_back();
        else
            destroyNow(*r);
    }
    objects_.clear();
    roots_.clear();
    byId_.clear();
    live_ = false;
}

GameObject* Scene::copyTemplate(const std::string& templateName, Transform* parent) {
    auto r = engine_.loader().copyTemplate(*this, templateName, parent);
    if (!r) {
        Log::error(r.status().message());
        return nullptr;
    }
    GameObject* g = r.value();
    // Without a parent, the copy counts as being under an active one. In a scene that is not live
    // it stays unactivated until activate().
    bool parentActive = parent ? parent->gameObject().activeInHierarchy() : live_;
    if (live_) g->propagateActive(parentActive);
    return g;
}

GameObject* Scene::instantiate(const std::string& templateName, const Vec3& position,
                               const Quat& rotation, Transform* parent) {
    GameObject* g = nullptr;
    // Placed before activation so Awake and OnEnable see the final pose.
    auto r = engine_.loader().copyTemplate(*this, templateName, parent);
    if (!r) {
        Log::error(r.status().message());
        return nullptr;
    }
    g = r.value();
    g->transform().setPosition(position);
    g->transform().setRotation(rotation);
    if (live_) g->propagateActive(parent ? parent->gameObject().activeInHierarchy() : true);
    return g;
}

GameObject* Scene::instantiateChild(const std::string& templateName, Transform& parent) {
    return copyTemplate(templateName, &parent);
}

} // namespace eng
