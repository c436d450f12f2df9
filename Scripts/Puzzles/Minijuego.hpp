#pragma once
// What the screen-space minigames share. Opening takes the camera, movement, the ray and the
// in-game screen from the player, frees the cursor and shows the overlay; leaving resets the
// board, locks the cursor again and hides the overlay. Leaving by the back button gives
// movement and interaction back; finishing leaves that to the caller's callback. A dead player
// gets nothing back: the death screen owns the cursor.
//
// The cursor widgets (the stone, the hammer) move only while selected: a pointer inside the
// play box (viewport 0.13 < x < 0.86, 0.04 < y < 0.84, strict) places them at the pointer; the
// pad moves them at a constant speed within ±680 x ±435 of their holder, the bound tested
// before the step.
#include "engine/core/call.hpp"
#include "engine/core/reflect.hpp"
#include "engine/ui/selectable.hpp"

#include <optional>

class GameInput;
class LangController;
class MasterPlayer;

namespace eng::ui {
class Button;
}

class Minijuego : public eng::Behaviour {
public:
    MasterPlayer* master = nullptr;
    GameInput* input = nullptr;
    LangController* lang = nullptr;

    virtual void Reiniciar() = 0;
    /// Keeps the selection on the overlay: nothing selected, or a widget outside it, gives
    /// the selection to the cursor.
    void Update() override;

protected:
    template <typename C> static void ReflectComunes(eng::ClassBuilder<C>& c) {
        c.field("master", static_cast<MasterPlayer * C::*>(&C::master))
            .field("input", static_cast<GameInput * C::*>(&C::input))
            .field("lang", static_cast<LangController * C::*>(&C::lang));
    }
    /// Takes control from the player, keeps `alTerminar` in `guardado` and shows the overlay.
    void Abrir(eng::Call& guardado, eng::Call alTerminar);
    /// Resets the board, runs the kept callback when `invocar`, gives control back as the
    /// header says, forgets the callback and hides the overlay.
    void Cerrar(eng::Call& guardado, bool devolverMovimiento, bool invocar = false);
    /// The cursor the overlay keeps selected.
    virtual eng::GameObject* CursorPrincipal() const = 0;
    /// Runs a set callback; an empty one is skipped.
    static void Invocar(const eng::Call& c);
};

namespace minijuego {

/// The pointer's screen position if it lies inside the play box, seen through the main camera.
std::optional<eng::Vec2> EnCajaDeJuego(const eng::Vec2& pantalla);
/// One frame of pad movement from `local` (the bounds are tested before the step).
eng::Vec3 PasoMando(const GameInput& input, const eng::Vec3& local, float velocidad, float dt);
/// True while `obj` is the event system's current selection.
bool Seleccionado(const eng::GameObject& obj);
/// `nav` with no neighbour in any direction, same mode.
eng::ui::Navigation SinVecinos(eng::ui::Navigation nav);
/// A minigame's part of the state dumps: whether its overlay is `open` and the name of the
/// event system's selection (`selected`, null when none).
eng::Json Volcado(const eng::GameObject& overlay);

} // namespace minijuego
