#pragma once
// A video overlay that runs on game time. We ship no video decoder: a clip is an asset
// name with a frame count and rate (assets/video/clips.json, or defaults), and what the
// window shows is a placeholder card that names the clip and frame.
#include "engine/core/reflect.hpp"

#include <functional>
#include <map>

namespace eng {

struct VideoClipInfo {
    std::string name;
    int64_t frameCount = 150;
    double frameRate = 30;
    double length() const { return frameRate > 0 ? double(frameCount) / frameRate : 0.0; }
};

class VideoPlayer : public Behaviour {
    ENG_COMPONENT(VideoPlayer)
public:
    AssetRef clip;
    bool playOnAwake = false;
    bool isLooping = false;
    float playbackSpeed = 1;
    /// The render texture the renderer draws the card into; empty = full-screen overlay.
    std::string targetTexture;

    static void Reflect(ClassBuilder<VideoPlayer>& c);

    void play();
    void pause() { paused_ = true; }
    /// Ends playback and rewinds to frame 0.
    void stop();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }

    /// Current frame, 0..frameCount; writing it seeks.
    int64_t frame() const;
    void setFrame(int64_t f);
    int64_t frameCount() { return info().frameCount; }
    double frameRate() { return info().frameRate; }
    double length() { return info().length(); }
    double time() const { return time_; }
    void setTime(double t);

    /// Called when the clip reaches its end, looping or not. Returns an id for removal.
    using Listener = std::function<void(VideoPlayer&)>;
    int addLoopPointListener(Listener fn);
    void removeLoopPointListener(int id);

    /// The placeholder card's text: clip name and frame.
    std::string cardText() const;

    /// One step of game time (the effects system calls it every frame).
    void advance(double dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    const VideoClipInfo& info();
    void fireLoopPoint();

    bool playing_ = false, paused_ = false;
    double time_ = 0;
    VideoClipInfo info_;
    int nextListener_ = 0;
    std::map<int, Listener> listeners_;
};

} // namespace eng
