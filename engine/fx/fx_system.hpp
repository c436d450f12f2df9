#pragma once
// The effects service: simulates particle systems and runs video players on game time
// in the animation phase. The renderer reads both lists to draw them.
#include "engine/core/containers.hpp"
#include "engine/core/engine.hpp"
#include "engine/fx/video_player.hpp"

#include <filesystem>
#include <map>
#include <vector>

namespace eng {

class ParticleSystem;

class FxSystem : public System {
public:
    /// videoTable: a JSON object {"clipName": {"frames": 48, "fps": 24}, ...}; may be absent.
    FxSystem(Engine& engine, std::filesystem::path videoTable);
    /// Adds the service; the video table is <dataRoot>/assets/video/clips.json.
    static FxSystem& install(Engine& engine);

    /// Frame count and rate of a clip; the defaults when the table does not list it.
    VideoClipInfo videoClip(const std::string& name);

    void add(ParticleSystem& p) { addUnique(particles_, &p); }
    void remove(ParticleSystem& p) { std::erase(particles_, &p); }
    void add(VideoPlayer& v) { addUnique(videos_, &v); }
    void remove(VideoPlayer& v) { std::erase(videos_, &v); }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    const std::vector<VideoPlayer*>& videoPlayers() const { return videos_; }

    void animationPhase(float dt) override;
    void shutdown() override;

private:
    void readTable();

    Engine& engine_;
    std::filesystem::path tableFile_;
    bool tableRead_ = false;
    std::map<std::string, VideoClipInfo> table_;
    std::vector<ParticleSystem*> particles_;
    std::vector<VideoPlayer*> videos_;
};

} // namespace eng
