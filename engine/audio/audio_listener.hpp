#pragma once
// Where sound is heard from. The most recently enabled active listener wins; with none,
// everything is silent and the clocks keep running.
#include "engine/core/reflect.hpp"

namespace eng {

class AudioListener : public Behaviour {
    ENG_COMPONENT(AudioListener)
public:
    /// Global output volume, 0..1 (the game ramps it every frame).
    static inline float volume = 1;
    /// Global pause: sources hold (still "playing") unless they ignore the listener pause.
    static inline bool pause = false;

    static void Reflect(ClassBuilder<AudioListener>& c) {}

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace eng
