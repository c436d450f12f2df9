/*
 * Plays a clip by setting the frame number by hand: NuevoVideo starts a routine that shows the
 * object, moves the player on once per rendered frame, and hides the object when a non-looping
 * clip is over.
 */
#include "UI/Menus/VideoPlayerScript.hpp"

#include "engine/core/log.hpp"
#include "engine/fx/video_player.hpp"

ENG_REGISTER(VideoPlayerScript)

void VideoPlayerScript::Reflect(eng::ClassBuilder<VideoPlayerScript>&) {}

void VideoPlayerScript::Start() {
    if (!vp) vp = get<eng::VideoPlayer>();
}

void VideoPlayerScript::NuevoVideo(const eng::AssetRef& clip, bool loopear) {
    // Looked up here as well, because this may be called before Start has run.
    if (!vp) vp = get<eng::VideoPlayer>();
    StartRoutine(Reproducir(clip, loopear));
}

// The clip is taken by value because the routine goes on after NuevoVideo has returned.
eng::Routine VideoPlayerScript::Reproducir(eng::AssetRef clip, bool loopear) {
    co_await eng::NextFrame();
    gameObject().SetActive(true);
    vp->clip = clip;
    vp->play();
    vp->playbackSpeed = 1;
    const int64_t cuadros = vp->frameCount();
    int64_t cuadro = 0;
    vp->setFrame(cuadro);
    bool fin = false;
    while (!fin) {
        if (cuadro == cuadros) {
            if (loopear)
                cuadro = 0;
            else
                fin = true;
        }
        ++cuadro;
        vp->setFrame(cuadro);
        eng::Log::debug(std::to_string(cuadro));
        co_await eng::NextFrame();
    }
    vp->stop();
    gameObject().SetActive(false);
}
