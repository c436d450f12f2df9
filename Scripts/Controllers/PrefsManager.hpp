#pragma once
// The preferences. Placeholder: its own issue fills it in; the player hub holds a
// reference to it for the photosensitivity switch of the scare effects.
#include "engine/core/reflect.hpp"

class PrefsManager : public eng::Behaviour {
    ENG_COMPONENT(PrefsManager)
public:
    /// Non-zero: no white flash in the scare effects.
    int fotosensible = 0;

    static void Reflect(eng::ClassBuilder<PrefsManager>& c) {
        c.field("fotosensible", &PrefsManager::fotosensible);
    }
};
