/*
 * Runs a whole engine without a window: the constructor gives a headless backend to the render
 * system and activates an empty scene. Tests put cameras and meshes straight into that scene and
 * call frame() to step the engine once. They then read the outcome through `null`, `rs` or the
 * renderers themselves.
 */
#pragma once
// A live scene on the headless renderer, with helpers to place cameras and renderers.
#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace rendertest {

using namespace eng;
using namespace eng::render;

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        auto backend = std::make_unique<NullRenderer>();
        // Taken before the move, because the unique_ptr is empty afterwards; the render system
        // owns the backend from then on.
        null = backend.get();
        rs = &engine.addSystem(std::make_unique<RenderSystem>(std::move(backend)));
        engine.activateScene(std::make_unique<Scene>(engine, "test"));
    }

    Scene& scene() { return *engine.scene(); }

    /// A camera at `pos` looking along +Z unless `target` is given.
    Camera* camera(const Vec3& pos = {0, 0, 0}, float depth = 0) {
        GameObject& g = scene().createObject("Camera");
        g.transform().setPosition(pos);
        auto* c = g.addComponent<Camera>();
        c->depth = depth;
        return c;
    }

    MeshRenderer* mesh(const Vec3& pos, const std::string& shape = "box", int layer = 0) {
        GameObject& g = scene().createObject("Mesh");
        g.setLayer(layer);
        g.transform().setPosition(pos);
        auto* r = g.addComponent<MeshRenderer>();
        r->setMesh(shape);
        return r;
    }

    void frame() { engine.step(1 / 60.f); }

    // Owns what `null` and `rs` point to, so neither may be used once the engine is gone.
    Engine engine;
    NullRenderer* null = nullptr;
    RenderSystem* rs = nullptr;
};

} // namespace rendertest
