#pragma once
// The death screen. Placeholder: its own issue fills it in; the player hub's death
// sequence already hands over to it, and the listener gets its volume back.
#include "engine/audio/audio_listener.hpp"
#include "engine/core/reflect.hpp"

class MuerteCutscene : public eng::Behaviour {
    ENG_COMPONENT(MuerteCutscene)
public:
    /// Shows the death screen and brings the listener volume back to `OldVolume`.
    void StartMuerteCutscene(float OldVolume) { eng::AudioListener::volume = OldVolume; }

    static void Reflect(eng::ClassBuilder<MuerteCutscene>& c) {
        c.method("StartMuerteCutscene", &MuerteCutscene::StartMuerteCutscene);
    }
};
