#pragma once
// A trigger volume under the playable ground: an item lying in the world (tag
// "Interactable") that falls into it is put back one metre above the ground below it, or
// 120 m higher where no ground is found.
#include "engine/core/reflect.hpp"

class CuboRescatadorScript : public eng::Behaviour {
    ENG_COMPONENT(CuboRescatadorScript)
public:
    void OnTriggerEnter(eng::Collider& other) override;
    void RescatarObjeto(eng::GameObject& obj);

    static void Reflect(eng::ClassBuilder<CuboRescatadorScript>& c) {}
};
