#pragma once
// The on-screen touch controls of the play screen: each frame it shows only the controls that
// make sense now. In the touch scheme, with time running and the player visible and alive,
// each control follows its own rule (movement, the look, the held item, aiming, being
// strangled); otherwise every control hides, except the in-game screen's button while that
// screen is open, so that it can be closed. A disabled image is neither drawn nor touchable.
#include "engine/core/reflect.hpp"

#include <array>

namespace eng::ui {
class Image;
}
class FPSMouse;
class GameInput;
class MasterPlayer;

class TouchControlsScript : public eng::Behaviour {
    ENG_COMPONENT(TouchControlsScript)
public:
    static constexpr int EsquemaTactil = 4;

    GameInput* input = nullptr;
    MasterPlayer* master = nullptr;
    FPSMouse* playerMouse = nullptr;
    eng::GameObject* InventoryCanvas = nullptr;
    eng::ui::Image* CamZone = nullptr;
    eng::ui::Image* Move = nullptr;
    eng::ui::Image* MoveZone = nullptr;
    eng::ui::Image* Interact = nullptr;
    eng::ui::Image* Run = nullptr;
    eng::ui::Image* Jump = nullptr;
    eng::ui::Image* Drop = nullptr;
    eng::ui::Image* Pause = nullptr;
    eng::ui::Image* Extra = nullptr;
    eng::ui::Image* Next = nullptr;
    eng::ui::Image* Previous = nullptr;
    eng::ui::Image* Aim = nullptr;
    eng::ui::Image* Fire = nullptr;
    eng::ui::Image* Reload = nullptr;

    void Update() override;

    /// The item in hand carries painkillers, a throwable or the cross.
    bool TieneCuraOLanzable() const;
    /// The item in hand carries the rifle or the revolver.
    bool TieneArmaOSimilar() const;
    /// Hides every control, and the in-game screen's button too when asked.
    void DesactivarTodo(bool disableExtra);
    /// The fourteen control images, in declaration order.
    std::array<eng::ui::Image*, 14> Controles() const;

    static void Reflect(eng::ClassBuilder<TouchControlsScript>& c);

private:
    bool EnJuegoTactil() const;
    void MostrarSegunEstado();
};
