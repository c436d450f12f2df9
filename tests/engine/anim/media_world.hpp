#pragma once
// The scaffolding the audio, animation and effects tests share: an engine on a scratch
// data folder with an empty live scene, warnings captured, and clocks put back after.
#include "engine/core/core.hpp"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace mediatest {

struct MediaWorld {
    std::filesystem::path root;
    eng::Engine engine;
    std::vector<std::string> warnings;
    eng::Log::Sink oldSink;

    static std::filesystem::path scratch(const std::string& assets) {
        static std::atomic<int> n{0};
        auto p = std::filesystem::temp_directory_path() /
                 ("ulb-media-" + std::to_string(getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(p / "assets" / assets);
        return p;
    }

    /// `assets`: the folder under assets/ that the test's files go to.
    explicit MediaWorld(const std::string& assets)
        : root(scratch(assets)), engine(eng::EngineConfig{root, 0.02f}) {
        oldSink = eng::Log::setSink([this](eng::LogLevel l, const std::string& line) {
            if (l >= eng::LogLevel::Warning) warnings.push_back(line);
        });
    }
    ~MediaWorld() {
        eng::Log::setSink(oldSink);
        eng::Time::setTimeScale(1);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    /// Call once the systems are in: sources and animators register when enabled.
    void openScene() { engine.activateScene(std::make_unique<eng::Scene>(engine, "test")); }

    void writeText(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
    }
    eng::GameObject& object(const std::string& name, eng::GameObject* parent = nullptr) {
        return engine.scene()->createObject(name, parent ? &parent->transform() : nullptr);
    }
    /// A component added while its object is inactive, so its data is set before it wakes.
    template <typename T, typename F> T& add(eng::GameObject& g, F&& setup) {
        bool was = g.activeSelf();
        g.SetActive(false);
        T* c = g.addComponent<T>();
        setup(*c);
        g.SetActive(was);
        return *c;
    }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            engine.step(dt);
    }
    bool warned(const std::string& part) const {
        for (auto& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    }
};

} // namespace mediatest
