/*
 * Decides each frame which on-screen touch controls show. During touch play MostrarSegunEstado
 * derives every control from the player, the inventory and the input; otherwise DesactivarTodo
 * hides them, except that Extra stays while the in-game screen is open. Changes go through
 * Mostrar, which acts only on a difference, so repeating the whole decision every frame costs
 * little. No decision is stored, so whatever another caller hides through DesactivarTodo lasts
 * until the next Update.
 */
#include "TouchControlsScript.hpp"

#include "Armas/RevolverScript.hpp"
#include "Armas/RifleScript.hpp"
#include "Controllers/GameInput.hpp"
#include "Objetos e Inventario/AnalgesicosScript.hpp"
#include "Objetos e Inventario/CruzScript.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/ObjetoLanzableScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/FPSMouse.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"

#include "engine/app/input_script.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(TouchControlsScript)

namespace {
// The touch part of the state dumps of scripted runs: the scheme, the toggled buttons, the
// in-game screen and the controls showing.
const bool volcadoRegistrado = [] {
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        const TouchControlsScript* tactil = escena.findFirst<TouchControlsScript>();
        if (!tactil) return;
        eng::Json visibles = eng::Json::array();
        // Lists the names of the enabled controls in the order of Controles, so dumps of the same
        // state compare equal.
        for (const eng::ui::Image* control : tactil->Controles())
            if (control && control->enabled()) visibles.push_back(control->gameObject().name());
        j["touch"] = {{"ControlIndex", tactil->input->ControlIndex},
                      {"PersistentTouches", GameInput::PersistentTouches},
                      {"usandoInventario", tactil->master->usandoInventario},
                      {"shown", std::move(visibles)}};
    });
    return true;
}();
} // namespace

void TouchControlsScript::Reflect(eng::ClassBuilder<TouchControlsScript>& c) {
    c.field("input", &TouchControlsScript::input)
        .field("master", &TouchControlsScript::master)
        .field("playerMouse", &TouchControlsScript::playerMouse)
        .field("InventoryCanvas", &TouchControlsScript::InventoryCanvas)
        .field("CamZone", &TouchControlsScript::CamZone)
        .field("Move", &TouchControlsScript::Move)
        .field("MoveZone", &TouchControlsScript::MoveZone)
        .field("Interact", &TouchControlsScript::Interact)
        .field("Run", &TouchControlsScript::Run)
        .field("Jump", &TouchControlsScript::Jump)
        .field("Drop", &TouchControlsScript::Drop)
        .field("Pause", &TouchControlsScript::Pause)
        .field("Extra", &TouchControlsScript::Extra)
        .field("Next", &TouchControlsScript::Next)
        .field("Previous", &TouchControlsScript::Previous)
        .field("Aim", &TouchControlsScript::Aim)
        .field("Fire", &TouchControlsScript::Fire)
        .field("Reload", &TouchControlsScript::Reload)
        .method("DesactivarTodo", &TouchControlsScript::DesactivarTodo);
}

namespace {

// A control's symbol, a label under its picture, shows and hides with it.
void Mostrar(eng::ui::Image* control, bool visible) {
    // A missing control is ignored, and one already in the wanted state returns early, leaving its
    // labels untouched.
    if (!control || control->enabled() == visible) return;
    control->setEnabled(visible);
    // Only direct children are visited; a label nested deeper would not follow its picture.
    for (eng::Transform* hijo : control->transform().children())
        if (auto* simbolo = hijo->gameObject().get<eng::ui::Text>()) simbolo->setEnabled(visible);
}

// True when obj carries at least one of the listed components; the fold stops at the first one
// found. An empty hand arrives as null and gives false.
template <typename... Componentes> bool Lleva(const eng::GameObject* obj) {
    return obj && (... || (obj->get<Componentes>() != nullptr));
}

} // namespace

void TouchControlsScript::Update() {
    if (EnJuegoTactil()) {
        MostrarSegunEstado();
    } else if (!InventoryCanvas->activeSelf()) {
        // Reached under another control scheme, with time stopped, or with the player dead or not
        // visible, as long as the in-game screen is closed.
        DesactivarTodo(true);
    } else {
        // Time stands still while the in-game screen shows: only its button stays.
        DesactivarTodo(false);
        Mostrar(Extra, true);
    }
}

bool TouchControlsScript::EnJuegoTactil() const {
    // All of these must hold together; a time scale of 0 alone is enough to end touch play.
    return input->ControlIndex == EsquemaTactil && eng::Time::timeScale() > 0 &&
           master->esVisible && !master->Muerto;
}

void TouchControlsScript::MostrarSegunEstado() {
    // A missing movement, inventory or ray part reads as false, so the controls that depend on it
    // hide.
    const bool anda = master->move && master->move->canMove;
    const InventoryScript* inv = master->inv;
    const bool sortea = inv && inv->PuedeSortear;
    const bool pantalla = InventoryCanvas->activeSelf();
    const bool mira = master->ray && master->ray->PuedeInteractuar;
    const bool arma = TieneArmaOSimilar() && anda;

    for (eng::ui::Image* control : {Move, MoveZone, Run, Jump})
        Mostrar(control, anda);
    Mostrar(Extra, anda && sortea);
    Mostrar(CamZone, playerMouse->CamActive);
    // Slot 0 offers no Drop, since ActiveSlot must be above 0, and holding rightClick, the aim
    // input, hides it as well.
    Mostrar(Drop, inv && inv->puedeDropear && inv->ActiveSlot > 0 && !input->rightClick && anda);
    Mostrar(Pause, master->puedePausar);
    Mostrar(Next, sortea);
    Mostrar(Previous, sortea);
    // Shown for something usable in view or a usable item in hand, both needing free movement and
    // a closed screen. estrangulado alone is enough, even when the player cannot move.
    Mostrar(Interact, (mira && !pantalla && anda) || (TieneCuraOLanzable() && !pantalla && anda) ||
                          master->estrangulado);
    Mostrar(Aim, arma);
    // Fire and Reload depend on aiming: with a rifle in hand and movement allowed, Aim shows alone
    // until rightClick is on, and then all three show.
    Mostrar(Fire, arma && input->rightClick);
    Mostrar(Reload, arma && input->rightClick);
}

bool TouchControlsScript::TieneCuraOLanzable() const {
    // Only the object in hand counts; a cure or throwable elsewhere in the inventory does not
    // bring up Interact.
    const eng::GameObject* mano = master->inv ? master->inv->currentObj : nullptr;
    return Lleva<ObjetoLanzableScript, AnalgesicosScript, CruzScript>(mano);
}

bool TouchControlsScript::TieneArmaOSimilar() const {
    const eng::GameObject* mano = master->inv ? master->inv->currentObj : nullptr;
    return Lleva<RifleScript, RevolverScript>(mano);
}

void TouchControlsScript::DesactivarTodo(bool disableExtra) {
    for (eng::ui::Image* control : Controles())
        if (control != Extra) Mostrar(control, false);
    if (disableExtra) Mostrar(Extra, false);
}

// Both DesactivarTodo and the state dump walk this list. A new control has to be added here, with
// the array size raised to match, or it would stay visible when the others hide.
std::array<eng::ui::Image*, 14> TouchControlsScript::Controles() const {
    return {CamZone, Move,  MoveZone, Interact, Run, Jump, Drop,
            Pause,   Extra, Next,     Previous, Aim, Fire, Reload};
}
