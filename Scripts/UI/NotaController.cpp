/*
 * Runs the note overlay as a small state machine whose state lies in which objects are active:
 * Nota for open, TextoNota for text showing. NuevaNota opens on the picture, ClickNota moves on to
 * the text and then to Cerrar, and ProximaPagina turns pages in between. Page texts come from the
 * ten NotaContenido fields, which have to be filled before the text is shown. Whatever NuevaNota
 * takes from the player, namely cursor, movement and interaction, Cerrar has to give back.
 */
#include "UI/NotaController.hpp"

#include "Controllers/Cursor.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <array>

ENG_REGISTER(NotaController)

namespace {
// Turns a page number into its field: page 1 is entry 0 and page 10 is entry 9.
constexpr std::array<std::string NotaController::*, NotaController::MaxPaginas> kPaginas = {
    &NotaController::NotaContenido1, &NotaController::NotaContenido2,
    &NotaController::NotaContenido3, &NotaController::NotaContenido4,
    &NotaController::NotaContenido5, &NotaController::NotaContenido6,
    &NotaController::NotaContenido7, &NotaController::NotaContenido8,
    &NotaController::NotaContenido9, &NotaController::NotaContenido10};
constexpr int kAnimaciones = 4;
} // namespace

void NotaController::Reflect(eng::ClassBuilder<NotaController>& c) {
    c.field("master", &NotaController::master)
        .field("paginasActuales", &NotaController::paginasActuales)
        .field("paginaActual", &NotaController::paginaActual)
        .field("Nota", &NotaController::Nota)
        .field("TextoNota", &NotaController::TextoNota)
        .field("Botones", &NotaController::Botones)
        .field("firstSelect", &NotaController::firstSelect)
        .field("BlackFondo", &NotaController::BlackFondo)
        .field("colorNormal", &NotaController::colorNormal)
        .field("colorOscuro", &NotaController::colorOscuro)
        .field("Sonido1", &NotaController::Sonido1)
        .field("Sonido2", &NotaController::Sonido2)
        .method("ClickNota", &NotaController::ClickNota)
        .method("ProximaPagina", &NotaController::ProximaPagina)
        .method("ForzarQuitarNota", &NotaController::ForzarQuitarNota);
}

// A reader with no picture assigned counts as closed.
bool NotaController::NotaMostrada() const {
    return Nota && Nota->gameObject().activeSelf();
}

bool NotaController::TextoMostrado() const {
    return TextoNota->gameObject().activeSelf();
}

void NotaController::NuevaNota(const eng::AssetRef& foto, int paginas) {
    master->usandoCursor = true;
    BlackFondo->SetActive(true);
    colorNormal = {1, 1, 1, 1};
    colorOscuro = {0.3f, 0.3f, 0.3f, 1};
    master->DesactivarCamMov();
    paginasActuales = paginas;
    // The animator is optional; without one the note opens with no entry animation.
    if (auto* anim = get<eng::Animator>())
        anim->play("Anim" + std::to_string(eng::Random::Range(1, kAnimaciones + 1)), 0, 0);
    Nota->gameObject().SetActive(true);
    Nota->sprite = foto;
    Nota->preserveAspect = true;
    Nota->color = colorNormal;
    TextoNota->gameObject().SetActive(false);
    firstSelect->SetActive(true);
    Botones->SetActive(false);
    // Each note starts at page 1, even if the last one was closed further on.
    paginaActual = 1;
    if (Sonido1) Sonido1->play();
    Cursor::Liberar();
    master->ray->PuedeInteractuar = false;
}

void NotaController::MostrarPagina() {
    // Outside 1 to 10 the text stays as it was; page 0 or 11 would index beyond kPaginas.
    if (paginaActual >= 1 && paginaActual <= MaxPaginas)
        TextoNota->text = this->*kPaginas[size_t(paginaActual - 1)];
}

void NotaController::ClickNota() {
    // The active text object is what tells the closing click from the one that reveals the text.
    if (TextoMostrado()) {
        Cerrar(true);
        return;
    }
    Nota->color = colorOscuro;
    TextoNota->gameObject().SetActive(true);
    MostrarPagina();
    if (Sonido2) Sonido2->play();
    Botones->SetActive(paginasActuales > 1);
}

void NotaController::ProximaPagina(int MasOMenos) {
    int siguiente = paginaActual + MasOMenos;
    // With 3 pages, 3 + 1 gives 4 and wraps to 1, while 1 - 1 gives 0 and wraps to 3.
    if (siguiente > paginasActuales) siguiente = 1;
    if (siguiente <= 0) siguiente = paginasActuales;
    paginaActual = siguiente;
    MostrarPagina();
    if (Sonido2) Sonido2->play();
}

void NotaController::ForzarQuitarNota() {
    Cerrar(false);
}

// Both ways of closing end here, so anything NuevaNota newly switches on must be undone in this
// method. Only ClickNota asks for the sound.
void NotaController::Cerrar(bool sonido) {
    master->usandoCursor = false;
    Nota->color = colorNormal;
    Nota->gameObject().SetActive(false);
    Botones->SetActive(false);
    Cursor::Bloquear();
    master->ActivarCamMov();
    StartRoutine(DevolverRayo());
    TextoNota->gameObject().SetActive(false);
    firstSelect->SetActive(false);
    BlackFondo->SetActive(false);
    if (sonido && Sonido2) Sonido2->play();
}

eng::Routine NotaController::DevolverRayo() {
    co_await eng::NextFrame();
    master->ray->PuedeInteractuar = true;
}
