#pragma once
// Drives the body animator from the movement: walking, running, walking back, strafe side.
#include "engine/core/reflect.hpp"

namespace eng {
class Animator;
}
class PlayerMovement;

class DariveAnim : public eng::Behaviour {
    ENG_COMPONENT(DariveAnim)
public:
    /// The body animator, taken from this object.
    eng::Animator* anim = nullptr;
    PlayerMovement* move = nullptr;

    void Start() override;
    void Update() override;
    /// Back to standing still.
    void ResetAnim();

    static void Reflect(eng::ClassBuilder<DariveAnim>& c);
};
