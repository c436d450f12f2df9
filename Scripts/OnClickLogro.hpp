#pragma once
// A hidden interactable that unlocks a scene-chosen achievement when clicked. It shows no
// prompt and leaves the crosshair alone.
#include "engine/core/reflect.hpp"

class GameInput;
class LogrosController;

class OnClickLogro : public eng::Behaviour {
    ENG_COMPONENT(OnClickLogro)
public:
    LogrosController* logros = nullptr;
    GameInput* input = nullptr;
    int cualLogro = 0;
    int LogroEaster = 0;

    void Interaction();

    static void Reflect(eng::ClassBuilder<OnClickLogro>& c);
};
