#pragma once
// A small physics scene built in code: an engine with the physics system, one live scene,
// helpers that place colliders, and a behaviour that records the physics callbacks it gets.
#include "engine/core/engine.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"

#include <string>
#include <vector>

namespace physics_test {

/// Records "Enter:other", "Stay:other", "Exit:other", "Collision:other" (2D: "Enter2D:...").
class Recorder : public eng::Behaviour {
    ENG_COMPONENT(Recorder)
public:
    std::vector<std::string> events;
    static void Reflect(eng::ClassBuilder<Recorder>&) {}
    void OnTriggerEnter(eng::Collider& o) override { add("Enter", o.name()); }
    void OnTriggerStay(eng::Collider& o) override { add("Stay", o.name()); }
    void OnTriggerExit(eng::Collider& o) override { add("Exit", o.name()); }
    void OnCollisionEnter(const eng::Collision& c) override {
        add("Collision", c.gameObject->name());
    }
    void OnTriggerEnter2D(eng::Collider2D& o) override { add("Enter2D", o.name()); }
    void OnTriggerStay2D(eng::Collider2D& o) override { add("Stay2D", o.name()); }
    void OnTriggerExit2D(eng::Collider2D& o) override { add("Exit2D", o.name()); }
    /// The events so far, then forgets them.
    std::vector<std::string> take() { return std::exchange(events, {}); }

private:
    void add(const char* what, const std::string& other) {
        events.push_back(std::string(what) + ":" + other);
    }
};

struct World {
    eng::Engine engine;
    eng::PhysicsSystem& physics;
    eng::Scene* scene = nullptr;

    World() : physics(engine.addSystem(std::make_unique<eng::PhysicsSystem>())) {
        auto s = std::make_unique<eng::Scene>(engine, "physics");
        scene = s.get();
        engine.activateScene(std::move(s));
    }

    /// One frame of 0.02 s: exactly one fixed step.
    void steps(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.step(0.02f);
    }

    eng::GameObject& object(const std::string& name, const eng::Vec3& pos, int layer = 0) {
        eng::GameObject& g = scene->createObject(name);
        g.transform().setPosition(pos);
        g.setLayer(layer);
        return g;
    }
    eng::BoxCollider& box(const std::string& name, const eng::Vec3& pos, const eng::Vec3& size,
                          int layer = 0, bool trigger = false) {
        eng::GameObject& g = object(name, pos, layer);
        auto* c = g.addComponent<eng::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return *c;
    }
    eng::SphereCollider& sphere(const std::string& name, const eng::Vec3& pos, float radius,
                                int layer = 0, bool trigger = false) {
        eng::GameObject& g = object(name, pos, layer);
        auto* c = g.addComponent<eng::SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return *c;
    }
    /// A flat floor whose top is y = 0.
    eng::BoxCollider& floor(float half = 50) {
        return box("floor", {0, -0.5f, 0}, {2 * half, 1, 2 * half});
    }
    /// A trigger volume with a recorder on it.
    Recorder& volume(const std::string& name, const eng::Vec3& pos, const eng::Vec3& size) {
        auto& b = box(name, pos, size, 0, true);
        return *b.gameObject().addComponent<Recorder>();
    }
};

} // namespace physics_test
