/*
 * Plays a clip as a position in seconds that advance moves forward while the player is playing and
 * not paused. Frame numbers are derived from that position and the clip's rate, which info()
 * fetches from FxSystem and caches. Enabling registers the player for stepping; disabling stops
 * and rewinds it. Loop-point listeners run at the end of a step, once the new state is settled.
 */
#include "engine/fx/video_player.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/fx/fx_system.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

void VideoPlayer::Reflect(ClassBuilder<VideoPlayer>& c) {
    c.field("clip", &VideoPlayer::clip)
        .field("playOnAwake", &VideoPlayer::playOnAwake)
        .field("isLooping", &VideoPlayer::isLooping)
        .field("playbackSpeed", &VideoPlayer::playbackSpeed)
        .field("targetTexture", &VideoPlayer::targetTexture)
        .method("Play", &VideoPlayer::play)
        .method("Stop", &VideoPlayer::stop)
        .method("Pause", &VideoPlayer::pause);
}
ENG_REGISTER(VideoPlayer)

void VideoPlayer::OnEnable() {
    if (auto* sys = engine().system<FxSystem>()) sys->add(*this);
    if (playOnAwake && !clip.empty()) play();
}

void VideoPlayer::OnDisable() {
    stop();
    if (auto* sys = engine().system<FxSystem>()) sys->remove(*this);
}

const VideoClipInfo& VideoPlayer::info() {
    // Looks the clip up again only when its name has changed. The const readers frame() and
    // cardText() use info_ as it is, which is why play and setFrame call info() first.
    if (info_.name != clip.name) {
        auto* sys = gameObject().engine().system<FxSystem>();
        info_ = sys ? sys->videoClip(clip.name) : VideoClipInfo{clip.name};
    }
    return info_;
}

void VideoPlayer::play() {
    if (!isActiveAndEnabled()) {
        Log::warning("VideoPlayer.play: the player on '" + name() + "' is inactive or disabled");
        return;
    }
    if (clip.empty()) {
        Log::warning("VideoPlayer.play: no clip on '" + name() + "'");
        return;
    }
    info();
    // A paused clip lies before its end and so resumes where it was.
    if (time_ >= info_.length()) time_ = 0; // a clip that ran out starts again
    playing_ = true;
    paused_ = false;
}

void VideoPlayer::stop() {
    playing_ = paused_ = false;
    time_ = 0;
}

int64_t VideoPlayer::frame() const {
    if (info_.frameRate <= 0) return 0;
    // The epsilon keeps a frame that was set exactly from reading one lower.
    auto f = int64_t(std::floor(time_ * info_.frameRate + 1e-6));
    // The upper bound is frameCount itself: a finished clip of 150 frames at 30 fps sits at 5 s
    // and reads 150.
    return std::clamp<int64_t>(f, 0, info_.frameCount);
}

void VideoPlayer::setFrame(int64_t f) {
    info();
    if (info_.frameRate <= 0) return;
    // Frame 45 at 30 fps seeks to 1.5 s.
    time_ = double(std::clamp<int64_t>(f, 0, info_.frameCount)) / info_.frameRate;
}

void VideoPlayer::setTime(double t) {
    time_ = std::clamp(t, 0.0, length());
}

int VideoPlayer::addLoopPointListener(Listener fn) {
    // Ids start at 1 and are not reused after a removal.
    listeners_[++nextListener_] = std::move(fn);
    return nextListener_;
}

void VideoPlayer::removeLoopPointListener(int id) {
    listeners_.erase(id);
}

void VideoPlayer::fireLoopPoint() {
    // Iterating the copy also means that a listener removed by another one during this round is
    // still called.
    auto copy = listeners_; // a listener may remove itself
    for (auto& [id, fn] : copy)
        fn(*this);
}

std::string VideoPlayer::cardText() const {
    return "[video " + (info_.name.empty() ? clip.name : info_.name) + " " +
           std::to_string(frame()) + "/" + std::to_string(info_.frameCount) + "]";
}

void VideoPlayer::advance(double dt) {
    if (!isPlaying() || dt <= 0) return;
    double len = info().length();
    // A negative speed counts as 0 and holds the position.
    time_ += dt * std::max(0.f, playbackSpeed);
    if (time_ < len) return;
    // The length test keeps fmod from dividing by zero; a clip without length ends at its first
    // step even when looping.
    if (isLooping && len > 0) {
        // Keeps the overshoot: 5.02 s in a 5 s clip becomes 0.02 s. A step that spans several
        // loops still notifies once.
        time_ = std::fmod(time_, len);
    } else {
        time_ = len;
        playing_ = false;
    }
    // Comes last so that a listener calling play() on a finished clip restarts it from 0.
    fireLoopPoint();
}

} // namespace eng
