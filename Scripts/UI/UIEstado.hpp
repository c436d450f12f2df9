#pragma once
// The health panel of the inventory page: the character's name, the heading and a word for
// the health (4-5 good, 2-3 fair, anything else bad) in the matching colour, which also
// tints the panel's frame.
#include "engine/core/reflect.hpp"

#include <string>

namespace eng::ui {
class Text;
}
class LangController;
class MasterPlayer;

class UIEstado : public eng::Behaviour {
    ENG_COMPONENT(UIEstado)
public:
    MasterPlayer* master = nullptr;
    LangController* lang = nullptr;
    /// Its image takes the health colour.
    eng::GameObject* ViñetaEstado = nullptr;
    std::string NombrePersonaje;
    eng::Color colorBien{0, 1, 0, 1}, colorRegular{1, 1, 0, 1}, colorMal{1, 0, 0, 1};
    eng::ui::Text* estadoTexto = nullptr;
    std::string estadoSalud, estado1, estado2, estado3;

    void InicializarEstado();
    void GenerateText();

    static void Reflect(eng::ClassBuilder<UIEstado>& c);
};
