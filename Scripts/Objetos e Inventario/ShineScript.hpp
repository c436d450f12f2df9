#pragma once
// The sparkle of an item lying in the world: shown while the item carries the tag
// "Interactable", hidden while it is carried. Copies of the item may bring extra sparkles
// along; they are removed shortly after the item wakes.
#include "engine/core/reflect.hpp"

class ShineScript : public eng::Behaviour {
    ENG_COMPONENT(ShineScript)
public:
    eng::GameObject* thisShine = nullptr;

    void OnEnable() override;
    void Tirado();

    static void Reflect(eng::ClassBuilder<ShineScript>& c);

private:
    bool TieneHijoShine() const;
};
