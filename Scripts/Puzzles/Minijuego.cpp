/*
 * Holds the open and close sequence shared by the minigame overlays, the per-frame rule that keeps
 * the selection inside them, and free helpers for the cursor widgets. A derived class passes Abrir
 * the slot that keeps its callback, passes Cerrar the same slot later, and supplies the board
 * reset and the cursor. The event system and the main camera may be absent, and the helpers then
 * answer with false, null or no position.
 */
#include "Puzzles/Minijuego.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/GameInput.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/event_system.hpp"

void Minijuego::Abrir(eng::Call& guardado, eng::Call alTerminar) {
    master->DesactivarCamMov();
    master->DesactivarInteraccion(false);
    master->puedeVerInventario = false;
    master->usandoCursor = true;
    Cursor::Liberar();
    guardado = std::move(alTerminar);
    gameObject().SetActive(true);
}

// The board is reset before the callback runs, and Muerto is read after it, so a death caused by
// the callback still withholds control. The slot is emptied whether or not the callback ran.
void Minijuego::Cerrar(eng::Call& guardado, bool devolverMovimiento, bool invocar) {
    Reiniciar();
    if (invocar) Invocar(guardado);
    if (!master->Muerto) {
        if (devolverMovimiento) {
            master->ActivarCamMov();
            master->ActivarInteraccion();
        }
        master->puedeVerInventario = true;
        master->usandoCursor = false;
        Cursor::Bloquear();
    }
    guardado = eng::Call();
    gameObject().SetActive(false);
}

void Minijuego::Update() {
    eng::ui::EventSystem* es = eng::ui::EventSystem::current();
    eng::GameObject* cursor = CursorPrincipal();
    if (!es || !cursor) return;
    eng::GameObject* sel = es->currentSelectedGameObject();
    if (sel && sel->transform().isChildOf(transform())) return;
    es->setSelectedGameObject(cursor);
}

void Minijuego::Invocar(const eng::Call& c) {
    if (!c.empty()) c();
}

namespace minijuego {

namespace {
constexpr float LimiteX = 680, LimiteY = 435;

// Because the bound is tested before the step, the last step may pass it: at 679 with a step of 10
// the result is 689, and the next frame adds nothing that way. With both directions held, mas wins
// until its limit is reached.
float Paso(bool mas, bool menos, float valor, float limite, float paso) {
    if (mas && valor < limite) return paso;
    if (menos && valor > -limite) return -paso;
    return 0;
}
} // namespace

std::optional<eng::Vec2> EnCajaDeJuego(const eng::Vec2& pantalla) {
    auto* rs = eng::render::RenderSystem::current();
    eng::render::Camera* cam = rs ? rs->mainCamera() : nullptr;
    if (!cam) return std::nullopt;
    // The viewport values serve only the test; the caller gets its screen point back unchanged.
    eng::Vec2 v = cam->screenToViewport(pantalla);
    if (v.y > 0.04f && v.y < 0.84f && v.x > 0.13f && v.x < 0.86f) return pantalla;
    return std::nullopt;
}

eng::Vec3 PasoMando(const GameInput& input, const eng::Vec3& local, float velocidad, float dt) {
    float paso = velocidad * dt;
    // The axes step independently, so a diagonal covers about 1.41 times the distance of a
    // straight move.
    return local + eng::Vec3(Paso(input.right, input.left, local.x, LimiteX, paso),
                             Paso(input.front, input.back, local.y, LimiteY, paso), 0);
}

bool Seleccionado(const eng::GameObject& obj) {
    eng::ui::EventSystem* es = eng::ui::EventSystem::current();
    // Compares addresses, so a selected child of obj does not count.
    return es && es->currentSelectedGameObject() == &obj;
}

eng::Json Volcado(const eng::GameObject& overlay) {
    eng::ui::EventSystem* es = eng::ui::EventSystem::current();
    eng::GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
    return {{"open", overlay.activeInHierarchy()},
            {"selected", sel ? eng::Json(sel->name()) : eng::Json(nullptr)}};
}

eng::ui::Navigation SinVecinos(eng::ui::Navigation nav) {
    nav.selectOnUp = nav.selectOnDown = nav.selectOnLeft = nav.selectOnRight = nullptr;
    return nav;
}

} // namespace minijuego
