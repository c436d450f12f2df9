#pragma once
// The debug line: every frame, three lines in its own label: the product and version, the
// screen ("W x H @ RHz") and the frame rate from the real frame time (rounded), then the control
// scheme. A frame of zero seconds shows a rate of 0. Its object starts hidden; the options
// screen shows it.
#include "engine/core/reflect.hpp"

#include <string>

namespace eng::ui {
class Text;
}

class GameInput;

class DebugScript : public eng::Behaviour {
    ENG_COMPONENT(DebugScript)
public:
    GameInput* input = nullptr;

    void Start() override;
    void Update() override;

    static std::string Linea(const std::string& version, const std::string& resolucion,
                             float tiempoReal, int controlIndex);

    static void Reflect(eng::ClassBuilder<DebugScript>& c);

private:
    eng::ui::Text* thisText = nullptr;
};
