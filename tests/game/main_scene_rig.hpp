#pragma once
// The real main scene on headless services, with its own data folder (preferences, saves) and
// a navigation cache shared by the tests of one program, so only the first load bakes. Log
// lines are captured.
#include "engine/app/application.hpp"
#include "engine/app/services.hpp"
#include "engine/core/core.hpp"
#include "engine/persist/preferences.hpp"
#include "engine/persist/save_file.hpp"
#include "engine/persist/storage_paths.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace test {

class MainSceneRig : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<eng::Engine> engine;
    std::vector<std::pair<eng::LogLevel, std::string>> lines;

    void SetUp() override {
        static int n = 0;
        dir = std::filesystem::temp_directory_path() /
              ("ulb_main_rig_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        eng::StoragePaths::setOverride(dir / "data");
        eng::SaveFiles::forgetFiles();
        ASSERT_TRUE(eng::loadProject(ULB_SOURCE_DIR).ok()); // the layer names
        previous_ = eng::Log::setSink([this](eng::LogLevel level, const std::string& line) {
            lines.emplace_back(level, line);
        });
        Start();
    }
    void TearDown() override {
        if (engine) engine->shutdown();
        engine.reset();
        eng::Log::setSink(previous_);
        std::filesystem::remove_all(dir);
    }
    /// A fresh engine with the main scene loaded in play, the menu off (not yet stepped).
    void Start() {
        if (engine) engine->shutdown();
        engine.reset();
        engine = std::make_unique<eng::Engine>(eng::EngineConfig{ULB_SOURCE_DIR, 0.02f});
        eng::ServiceOptions o;
        o.navCache = std::filesystem::temp_directory_path() /
                     ("ulb_main_rig_navcache_" + std::to_string(::getpid()));
        auto services = eng::installServices(*engine, o);
        ASSERT_TRUE(services.ok()) << services.status().message();
        eng::Status s = engine->loadSceneNow("Main");
        ASSERT_TRUE(s.ok()) << s.message();
        // In play, as the menu leaves the scene after a new game or a load.
        if (eng::GameObject* menu = engine->scene()->findById("mainMenu")) menu->SetActive(false);
    }
    void step(int frames = 1, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i)
            engine->step(dt);
    }
    void seconds(float s) { step(int(s * 60.f + 0.5f)); }
    template <typename T> T* find(const std::string& id) {
        eng::GameObject* g = engine->scene()->findById(id);
        return g ? g->get<T>() : nullptr;
    }
    eng::GameObject& object(const std::string& id) { return *engine->scene()->findById(id); }
    /// Lines of at least `level` that contain `part`.
    int count(eng::LogLevel level, const std::string& part) const {
        int n = 0;
        for (const auto& [l, text] : lines)
            n += l >= level && text.find(part) != std::string::npos;
        return n;
    }

private:
    eng::Log::Sink previous_;
};

} // namespace test
