/*
 * Runs the pause as two timed transitions, PonerPausa with HabilitarMenu and QuitarPausa with
 * Volver. Each clears master->puedePausar at its start and sets it again when its wait ends, so
 * Update ignores the pause action while the sheet is moving. estaPausado turns true at once on
 * pausing but false only at the end of Volver, since the game stays frozen while the sheet leaves.
 * The two exits that reload the scene meet in Recargar, which saves the achievements and undoes
 * the global freeze first.
 */
#include "UI/Menus/PauseScript.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "LogrosController.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/anim/animator.hpp"
#include "engine/app/scene_loading.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/persist/preferences.hpp"
#include "engine/persist/save_file.hpp"
#include "engine/render/filters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(PauseScript)

void PauseScript::Reflect(eng::ClassBuilder<PauseScript>& c) {
    // papelAnim, Botones and SonidoHoja are not listed because Start looks them up itself.
    c.field("master", &PauseScript::master)
        .field("input", &PauseScript::input)
        .field("lang", &PauseScript::lang)
        .field("estaPausado", &PauseScript::estaPausado)
        .field("PausaParent", &PauseScript::PausaParent)
        .field("BlackWhites", &PauseScript::BlackWhites)
        .field("logros", &PauseScript::logros)
        .field("Textos", &PauseScript::Textos)
        .field("OpcionesCanvas", &PauseScript::OpcionesCanvas)
        .field("BotonRegresarOpciones", &PauseScript::BotonRegresarOpciones)
        .field("doOnce", &PauseScript::doOnce)
        .method("PonerPausa", &PauseScript::PonerPausa)
        .method("QuitarPausa", &PauseScript::QuitarPausa)
        .method("IrOpciones", &PauseScript::IrOpciones)
        .method("RegresarOpciones", &PauseScript::RegresarOpciones)
        .method("SalirAlMenu", &PauseScript::SalirAlMenu)
        .method("RecargarJuego", &PauseScript::RecargarJuego)
        .method("SalirJuego", &PauseScript::SalirJuego)
        .method("GenerateText", &PauseScript::GenerateText);
}

std::vector<std::string_view> PauseScript::CamposDeTexto() {
    // The order is fixed by the scene: name i fills Textos[i], so "Recargar" goes to slot 4.
    return {"Regresar", "Opciones", "SalirAlMenu", "SalirJuego", "Recargar"};
}

void PauseScript::Start() {
    papelAnim = PausaParent->getInChildren<eng::Animator>(true);
    // The sheet is hidden when the scene starts, so its buttons are taken inactive too.
    Botones = gameObject().getAllInChildren<eng::ui::Button>(true);
    SonidoHoja = get<eng::AudioSource>();
}

void PauseScript::Update() {
    // The in-game screen's closing step may hand the flag back while the game is paused.
    if (estaPausado && master->puedeVerInventario) {
        // This stands before the early return below so that it also works during the transitions,
        // when puedePausar is false.
        inventarioAlPausar = true;
        master->puedeVerInventario = false;
    }
    if (!master->puedePausar || master->usandoInventario || !input->pause) return;
    if (estaPausado) {
        QuitarPausa();
    } else {
        PonerPausa();
        // The labels are written at every pause, so a language changed since the last one shows.
        GenerateText();
    }
}

void PauseScript::PonerPausa() {
    // Has to be read before the flag is cleared two lines down, or resuming would always leave the
    // in-game screen locked.
    inventarioAlPausar = master->puedeVerInventario;
    master->puedePausar = false;
    master->puedeVerInventario = false;
    master->ray->NoInteraccion();
    eng::Time::setTimeScale(0);
    eng::AudioListener::pause = true;
    Cursor::Liberar();
    PausaParent->SetActive(true);
    if (papelAnim) papelAnim->play("PapelPausa");
    if (SonidoHoja) SonidoHoja->play();
    Filtros(true);
    // The buttons stay dead until HabilitarMenu wakes them, so a click cannot start a resume while
    // the sheet is still coming in.
    Interactuables(false);
    StartRoutine(HabilitarMenu());
    master->StartRoutine(master->DesatenuarMusicaEtheral());
    estaPausado = true;
}

eng::Routine PauseScript::HabilitarMenu() {
    // Real time is needed because the time scale is 0 by now; a wait in game time would never end.
    co_await eng::RealSeconds(Espera);
    Interactuables(true);
    master->puedePausar = true;
}

void PauseScript::QuitarPausa() {
    if (SonidoHoja) SonidoHoja->play();
    Interactuables(false);
    // The pause action also works from the options screen. That screen is closed and the sheet
    // shown again, so that there is a sheet to slide out.
    if (OpcionesCanvas->activeInHierarchy()) OpcionesCanvas->SetActive(false);
    if (!PausaParent->activeInHierarchy()) PausaParent->SetActive(true);
    if (papelAnim) papelAnim->play("PapelVolver");
    // Keeps a second press from starting another Volver during the wait.
    master->puedePausar = false;
    StartRoutine(Volver());
    master->StartRoutine(master->AtenuarMusicaEtheral());
}

eng::Routine PauseScript::Volver() {
    co_await eng::RealSeconds(Espera);
    // Returned in the same step that clears estaPausado, with no wait between; otherwise Update
    // would take the flag away again.
    master->puedeVerInventario = inventarioAlPausar;
    master->ray->NoInteraccion();
    eng::Time::setTimeScale(1);
    eng::AudioListener::pause = false;
    // If play was already using the cursor, it stays free after the pause.
    if (!master->usandoCursor) Cursor::Bloquear();
    Filtros(false);
    PausaParent->SetActive(false);
    estaPausado = false;
    master->puedePausar = true;
}

void PauseScript::IrOpciones() {
    OpcionesCanvas->SetActive(true);
    PausaParent->SetActive(false);
    // Earlier listeners are dropped first, so opening the options repeatedly leaves one call on
    // the button, and it returns to this sheet.
    BotonRegresarOpciones->onClick.removeAll();
    BotonRegresarOpciones->onClick.add(eng::Call(this, &PauseScript::RegresarOpciones));
}

void PauseScript::RegresarOpciones() {
    OpcionesCanvas->SetActive(false);
    PausaParent->SetActive(true);
}

void PauseScript::SalirAlMenu() {
    if (doOnce) return;
    Recargar();
}

void PauseScript::RecargarJuego() {
    // Without a save on disk the request does nothing and leaves doOnce clear, so leaving to the
    // menu still works.
    if (doOnce || !eng::SaveFiles::shared().fileExists(ArchivoGuardado)) return;
    eng::Preferences::shared().setInt("Reint", 1);
    // The preference is written out before the reload; a failure is logged and the reload goes
    // ahead.
    eng::Status s = eng::Preferences::shared().flush();
    if (!s) eng::Log::error(s.message());
    Recargar();
}

void PauseScript::Recargar() {
    logros->GuardarLogros();
    // The listener's pause and the time scale are global and outlive the scene, so without these
    // two lines the reloaded scene would start silent and frozen.
    eng::AudioListener::pause = false;
    eng::Time::setTimeScale(1);
    eng::SceneManager::reloadScene();
    doOnce = true;
}

void PauseScript::SalirJuego() {
    logros->GuardarLogros();
    engine().quit();
}

void PauseScript::Interactuables(bool si) {
    for (eng::ui::Button* b : Botones)
        if (b) b->interactable = si;
}

void PauseScript::Filtros(bool encendidos) {
    for (eng::render::GrayscaleFilter* f : BlackWhites)
        if (f) f->setEnabled(encendidos);
}

void PauseScript::GenerateText() {
    const std::vector<std::string_view> campos = CamposDeTexto();
    for (size_t i = 0; i < campos.size(); ++i) {
        std::optional<std::string> t = textos_.Texto(campos[i], lang->LangIndex);
        // One missing text stops the pass, and the labels after it keep their earlier text.
        if (!t) return;
        if (i < Textos.size() && Textos[i]) Textos[i]->text = *t;
    }
}
