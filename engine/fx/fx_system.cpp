/*
 * Steps the active particle systems and video players once per animation phase, particles first,
 * and answers clip lookups from a JSON table. The components add themselves when enabled and
 * remove themselves when disabled; the lists hold plain pointers and own nothing. The table is
 * loaded by the first lookup and kept from then on.
 */
#include "engine/fx/fx_system.hpp"

#include "engine/core/log.hpp"
#include "engine/fx/particle_system.hpp"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace eng {

FxSystem::FxSystem(Engine& engine, std::filesystem::path videoTable)
    : engine_(engine), tableFile_(std::move(videoTable)) {}

FxSystem& FxSystem::install(Engine& engine) {
    auto table = engine.config().dataRoot / "assets" / "video" / "clips.json";
    return engine.addSystem(std::make_unique<FxSystem>(engine, table));
}

void FxSystem::readTable() {
    if (tableRead_) return;
    // Set before the file is opened, so an absent or broken table is not tried again on each
    // lookup.
    tableRead_ = true;
    std::ifstream in(tableFile_);
    if (!in) return;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Parses without exceptions and allows comments; a syntax error gives a discarded value, which
    // fails the object test below.
    auto j = nlohmann::json::parse(text, nullptr, false, true);
    if (!j.is_object()) {
        Log::warning("Video: " + tableFile_.string() + " is not a JSON object; ignored");
        return;
    }
    for (auto& [name, e] : j.items()) {
        if (!e.is_object()) continue;
        VideoClipInfo info{name};
        try {
            // A missing key keeps the default, while a value of the wrong type throws and skips
            // just this entry.
            info.frameCount = std::max<int64_t>(1, e.value("frames", info.frameCount));
            info.frameRate = e.value("fps", info.frameRate);
        } catch (const nlohmann::json::exception& ex) {
            Log::warning("Video: " + tableFile_.string() + ", '" + name + "': " + ex.what());
            continue;
        }
        // A clip with a rate of 0 or less is left out, so lookups give it the defaults.
        if (info.frameRate > 0) table_[name] = info;
    }
}

VideoClipInfo FxSystem::videoClip(const std::string& name) {
    readTable();
    auto it = table_.find(name);
    return it != table_.end() ? it->second : VideoClipInfo{name};
}

void FxSystem::animationPhase(float) {
    float dt = engine_.clock().deltaTime;
    for (ParticleSystem* p : std::vector<ParticleSystem*>(particles_))
        p->simulate(dt);
    // A loop-point listener may stop, disable or re-enable players.
    for (VideoPlayer* v : std::vector<VideoPlayer*>(videos_))
        if (contains(videos_, v)) v->advance(dt);
}

void FxSystem::shutdown() {
    particles_.clear();
    videos_.clear();
}

} // namespace eng
