#pragma once
// A label that drops 12 points while its text is long: 116 laid-out characters or more.
#include "engine/core/reflect.hpp"

namespace eng::ui {
class Text;
}

class TextLinesResize : public eng::Behaviour {
    ENG_COMPONENT(TextLinesResize)
public:
    static constexpr int CaracteresLargo = 116;
    static constexpr float Reduccion = 12;

    eng::ui::Text* Texto = nullptr;
    float startSize = 0;

    void Start() override;
    void Update() override;

    static void Reflect(eng::ClassBuilder<TextLinesResize>& c);
};
