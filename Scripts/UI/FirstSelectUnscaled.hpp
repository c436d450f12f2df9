#pragma once
// Stand-in until the selection keepers land: the fields the scene sets, and a count of the
// times it was switched on.
#include "engine/core/reflect.hpp"

namespace eng::ui {
class EventSystem;
}

class FirstSelectUnscaled : public eng::Behaviour {
    ENG_COMPONENT(FirstSelectUnscaled)
public:
    eng::ui::EventSystem* events = nullptr;
    eng::GameObject* FirstButton = nullptr;
    int encendidos = 0;

    void OnEnable() override { ++encendidos; }

    static void Reflect(eng::ClassBuilder<FirstSelectUnscaled>& c) {
        c.field("events", &FirstSelectUnscaled::events, eng::Optional)
            .field("FirstButton", &FirstSelectUnscaled::FirstButton);
    }
};
