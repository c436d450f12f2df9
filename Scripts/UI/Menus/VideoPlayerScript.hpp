#pragma once
// Plays a clip on the video player of its own object, stepping it one video frame per
// rendered frame whatever the clip's own rate: a looping clip jumps back to frame 0 when the
// counter reaches the clip's frame count, a non-looping one stops there and hides its object
// the frame after. Its object must be active when NuevoVideo is called.
#include "engine/core/reflect.hpp"

namespace eng {
class VideoPlayer;
}

class VideoPlayerScript : public eng::Behaviour {
    ENG_COMPONENT(VideoPlayerScript)
public:
    eng::VideoPlayer* vp = nullptr;

    void Start() override;
    void NuevoVideo(const eng::AssetRef& clip, bool loopear);

    static void Reflect(eng::ClassBuilder<VideoPlayerScript>& c);

private:
    eng::Routine Reproducir(eng::AssetRef clip, bool loopear);
};
