#pragma once
// A minigame's cursor widget (the stone, the hammer): its button and the two navigations it
// switches between - the scene's, and the same with no neighbours while the pad moves it.
#include "engine/core/reflect.hpp"
#include "engine/ui/selectable.hpp"

class GameInput;

namespace eng::ui {
class Button;
}

class CursorMinijuego : public eng::Behaviour {
public:
    GameInput* input = nullptr;
    eng::ui::Button* btn = nullptr;
    float velocidadMando = 0;
    eng::ui::Navigation normalNav, noNav;

protected:
    /// Fetches the button and copies its navigation.
    void TomarBoton();
    void Navegacion(bool libre);
    /// Places `t` at the pointer when it lies inside the play box.
    static void SeguirPuntero(eng::Transform& t, const eng::Vec2& pantalla);
    /// One frame of pad movement of `t` within its bounds.
    void MoverConMando(eng::Transform& t) const;
};
