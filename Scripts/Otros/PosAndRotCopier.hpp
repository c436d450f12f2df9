#pragma once
// Keeps its object on another transform: position, rotation or both, every frame. The
// player camera's holder uses it to follow the head while the body animation plays.
#include "engine/core/reflect.hpp"

class PosAndRotCopier : public eng::Behaviour {
    ENG_COMPONENT(PosAndRotCopier)
public:
    eng::GameObject* PointToCopy = nullptr;
    bool copyPos = false;
    bool copyRot = false;

    // After the animators, so the copy is of this frame's pose.
    void LateUpdate() override {
        eng::Transform& punto = PointToCopy->transform();
        if (copyPos) transform().setPosition(punto.position());
        if (copyRot) transform().setRotation(punto.rotation());
    }

    static void Reflect(eng::ClassBuilder<PosAndRotCopier>& c);
};
