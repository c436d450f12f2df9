/*
 * Keeps the listener registered with the audio system while it is enabled, and does nothing
 * without one.
 */
#include "engine/audio/audio_listener.hpp"

#include "engine/audio/audio_system.hpp"

namespace eng {

ENG_REGISTER(AudioListener)

void AudioListener::OnEnable() {
    if (AudioSystem* s = engine().system<AudioSystem>()) s->add(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* s = engine().system<AudioSystem>()) s->remove(*this);
}

} // namespace eng
