#pragma once
// Hand reach of the player. Placeholder: its own issue fills it in; the player hub holds
// a reference to it for the scripted hand reach.
#include "engine/core/reflect.hpp"

#include <string>

class IKPlayer : public eng::Behaviour {
    ENG_COMPONENT(IKPlayer)
public:
    /// Both hands reach or hold something.
    bool ManosOcupadas = false;
    /// The refusal line shown while the hands are full.
    std::string ManosOcupadasString;

    static void Reflect(eng::ClassBuilder<IKPlayer>& c) {
        c.field("ManosOcupadas", &IKPlayer::ManosOcupadas)
            .field("ManosOcupadasString", &IKPlayer::ManosOcupadasString);
    }
};
