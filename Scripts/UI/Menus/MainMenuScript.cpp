/*
 * Runs the main menu as coroutines laid over a camera that Update moves each frame. Start either
 * goes straight to the saved game or launches StartMenu, which brings in picture and sound, deals
 * with the language and the first-run notices, and waits for a key before showing the signs.
 * MenuCamState picks the view and interpolacionCamara holds its progress; the one-second waits in
 * the screen changes match the length of a camera move. A new or loaded game begins with a fade to
 * silence, then EntregarAlJuego, and then the call that starts play.
 */
#include "UI/Menus/MainMenuScript.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/MapaController.hpp"
#include "Controllers/PrefsManager.hpp"
#include "Controllers/SaveController.hpp"
#include "Controllers/StoryScript.hpp"
#include "Cutscenes/StartCutsceneScript.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/BlackscreenScript.hpp"
#include "UI/Menus/CambiarIdiomaScript.hpp"
#include "UI/Menus/InterpoladorLuzCarteles.hpp"

#include "engine/anim/animator.hpp"
#include "engine/app/application.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/persist/preferences.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(MainMenuScript)

void MainMenuScript::Reflect(eng::ClassBuilder<MainMenuScript>& c) {
    using eng::Optional;
    c.executionOrder(1000)
        .field("Carteles", &MainMenuScript::Carteles)
        .field("GallinasInicio", &MainMenuScript::GallinasInicio)
        .field("master", &MainMenuScript::master)
        .field("lang", &MainMenuScript::lang)
        .field("input", &MainMenuScript::input)
        .field("prefs", &MainMenuScript::prefs)
        .field("TextosCarteles", &MainMenuScript::TextosCarteles)
        .field("black", &MainMenuScript::black)
        .field("story", &MainMenuScript::story)
        .field("startCut", &MainMenuScript::startCut)
        .field("save", &MainMenuScript::save)
        .field("mapa", &MainMenuScript::mapa, Optional)
        .field("MenuCam", &MainMenuScript::MenuCam)
        .field("PlayerCanvas", &MainMenuScript::PlayerCanvas)
        .field("MenuCanvas", &MainMenuScript::MenuCanvas)
        .field("PlayerPostProcess", &MainMenuScript::PlayerPostProcess)
        .field("MenuPostProcess", &MainMenuScript::MenuPostProcess)
        .field("MusicaMenu", &MainMenuScript::MusicaMenu)
        .field("IdiomaScript", &MainMenuScript::IdiomaScript)
        .field("Aviso1", &MainMenuScript::Aviso1)
        .field("TextoAviso1", &MainMenuScript::TextoAviso1)
        .field("AvisoAutoguardado", &MainMenuScript::AvisoAutoguardado)
        .field("TextoAvisoAutoguardado", &MainMenuScript::TextoAvisoAutoguardado)
        .field("Autoguardado", &MainMenuScript::Autoguardado)
        .field("TextoAutoguardado", &MainMenuScript::TextoAutoguardado)
        .field("ParticulasParent", &MainMenuScript::ParticulasParent)
        .field("ParticulasPrincipal", &MainMenuScript::ParticulasPrincipal)
        .field("Logo", &MainMenuScript::Logo)
        .field("ByVospek", &MainMenuScript::ByVospek)
        .field("Version", &MainMenuScript::Version)
        .field("PressAnyKey", &MainMenuScript::PressAnyKey)
        .field("TextosAvisos", &MainMenuScript::TextosAvisos)
        .field("BotonesMenu", &MainMenuScript::BotonesMenu)
        .field("MenuCamState", &MainMenuScript::MenuCamState)
        .field("interpolacionCamara", &MainMenuScript::interpolacionCamara)
        .field("NpcsEstorbos", &MainMenuScript::NpcsEstorbos)
        .field("OpcionesParent", &MainMenuScript::OpcionesParent)
        .field("BotonVolverOpciones", &MainMenuScript::BotonVolverOpciones)
        .field("InformacionCanvas", &MainMenuScript::InformacionCanvas)
        .field("EstadisticasParent", &MainMenuScript::EstadisticasParent)
        .field("loopStart", &MainMenuScript::loopStart)
        .field("primeraVez", &MainMenuScript::primeraVez)
        .method("ComenzarNuevaPartida", &MainMenuScript::ComenzarNuevaPartida)
        .method("CargarPartida", &MainMenuScript::CargarPartida)
        .method("AvisarNoHayGuardado", &MainMenuScript::AvisarNoHayGuardado)
        .method("QuitarAvisoNoHayGuardado", &MainMenuScript::QuitarAvisoNoHayGuardado)
        .method("AvisarYaHayGuardado", &MainMenuScript::AvisarYaHayGuardado)
        .method("QuitarAvisoYaHayGuardado", &MainMenuScript::QuitarAvisoYaHayGuardado)
        .method("IrEstadisticas", &MainMenuScript::IrEstadisticas)
        .method("RegresarEstadisticas", &MainMenuScript::RegresarEstadisticas)
        .method("IrInformacion", &MainMenuScript::IrInformacion)
        .method("RegresarInformacion", &MainMenuScript::RegresarInformacion)
        .method("IrOpciones", &MainMenuScript::IrOpciones)
        .method("RegresarOpciones", &MainMenuScript::RegresarOpciones)
        .method("IrIdiomas", &MainMenuScript::IrIdiomas)
        .method("QuitarJuego", &MainMenuScript::QuitarJuego)
        .method("GenerateText", &MainMenuScript::GenerateText)
        .method("irEstadisticasParte2", &MainMenuScript::irEstadisticasParte2)
        .method("RegresarEstadisticasParte2", &MainMenuScript::RegresarEstadisticasParte2)
        .method("IrInformacionParte2", &MainMenuScript::IrInformacionParte2)
        .method("RegresarInformacionParte2", &MainMenuScript::RegresarInformacionParte2)
        .method("IrOpcionesParte2", &MainMenuScript::IrOpcionesParte2)
        .method("RegresarOpcionesParte2", &MainMenuScript::RegresarOpcionesParte2);
}

namespace {

eng::Preferences& Prefs() {
    return eng::Preferences::shared();
}

// A failed write is logged and the caller carries on.
void Guardar() {
    eng::Status s = Prefs().flush();
    if (!s) eng::Log::error(s.message());
}

// Null while there is no render system, so callers test it before touching the fog.
eng::render::RenderSettings* Niebla() {
    auto* render = eng::render::RenderSystem::current();
    return render ? &render->settings() : nullptr;
}

/// A quaternion as the poses are written, (x, y, z, w), kept exactly (not normalised).
eng::Quat Q(float x, float y, float z, float w) {
    // The constructor takes w first, while the poses list it last: no rotation is written Q(0, 0,
    // 0, 1).
    return eng::Quat(w, x, y, z);
}

} // namespace

// ---- start ----------------------------------------------------------------------------

void MainMenuScript::Start() {
    MenuCamAnim = MenuCam->getInChildren<eng::Animator>(true);
    PonerPoses();
    // Read before StartMenu puts the menu's fog distance in its place; EntregarAlJuego writes this
    // value back.
    if (auto* niebla = Niebla()) originalFogDistance = niebla->fogEnd;
    // It is the presence of the key, not its value, that tells a later run from the first.
    if (!Prefs().has("PrimeraVez")) {
        primeraVez = true;
        Prefs().setInt("PrimeraVez", 1);
    }
    const bool reint = Prefs().getInt("Reint", 0) == 1;
    if (reint) {
        // The request is good for one start. It is cleared and written out before the load, so a
        // later start does not repeat it.
        Prefs().setInt("Reint", 0);
        Guardar();
    }
    // A reload asked for from the pause, or --load-save: straight into the saved game.
    if (reint || SaveController::cargarAlEmpezar) {
        SaveController::cargarAlEmpezar = false;
        // The save may have been deleted since the reload was asked for: show the menu then.
        if (save->TieneSave()) {
            // StartMenu does not run on this path, so no volume has been set aside; -1 goes where
            // CargarPartidaCoroutine passes the volume it saved.
            save->CargarPartida(-1);
            gameObject().SetActive(false);
            return;
        }
        eng::Log::info("Reint sin partida guardada: se muestra el menu");
    }
    StartRoutine(StartMenu());
}

// Sets the poses that MoverCamaraFrame moves between. State 0 sways between the first two
// positions with a single rotation; states 1 to 4 use the main, sky, tavern and road poses in that
// order.
void MainMenuScript::PonerPoses() {
    MenucamPos1 = {291.05f, 60.5f, 1519.2f};
    MenucamRot1 = Q(0.1395188f, 0, 0, 0.9902194f);
    MenucamPos2 = {291.05f, 60.5f, 1527.2f};
    CamPosPrincipal = {286.21f, 61.45f, 1534.41f};
    CamRotPrincipal = Q(0.03660345f, -0.3345551f, 0.0507485f, 0.9402966f);
    CamCieloPos = {286.21f, 64.25f, 1535};
    CamCieloRot = Q(-0.398557f, -0.2898951f, -0.1064823f, 0.8635825f);
    CamTabernaPos = {297, 62, 1538};
    CamTabernaRot = Q(0.02208647f, 0.6413175f, -0.01847371f, 0.7667352f);
    CamCarreteraPos = {292.9f, 59, 1560.4f};
    CamCarreteraRot = Q(0.03437624f, 0, 0.999409f, 0);
}

// ---- the opening ----------------------------------------------------------------------

float MainMenuScript::Subir(float actual, float v, float dt) {
    if (v <= 0 || actual >= v) return actual;
    // The step is dt / v and the result stops at v. For v = 0.5 and dt = 0.1 the volume goes 0.2,
    // 0.4, 0.5, so a lower target is reached sooner.
    return std::min(v, actual + dt / v);
}

// The order of the steps matters: the scene is swapped while the screen is black and silent, the
// language is settled before any text is written, and the signs come last, once the camera has
// reached them.
eng::Routine MainMenuScript::StartMenu() {
    if (MusicaMenu) MusicaMenu->play();
    if (auto* niebla = Niebla()) niebla->fogEnd = NieblaMenu;
    Congelar();
    PlayerCanvas->SetActive(false);
    MenuCam->SetActive(true);
    if (MenuCamAnim) MenuCamAnim->play("Quieto");
    MenuCanvas->SetActive(true);
    MenuCamState = 0;
    loopStart = false;
    black->Oscurecer();
    Carteles->SetActive(true);
    // Kept so that the sound can climb back to the player's own level; a stored volume of 0 skips
    // the loop below.
    const float guardado = eng::AudioListener::volume;
    eng::AudioListener::volume = 0;
    EscenaDeMenu(true);
    co_await eng::Seconds(1);
    black->BlackState = 2;
    black->Correr();
    while (eng::AudioListener::volume < guardado) {
        eng::AudioListener::volume =
            Subir(eng::AudioListener::volume, guardado, eng::Time::deltaTime());
        co_await eng::NextFrame();
    }
    co_await eng::Seconds(0.5f);
    Cursor::Liberar();
    if (prefs->NECESITAIDIOMA) co_await EsperarPicker();
    // The sign labels stay hidden until a key is pressed, while GenerateText already fills them
    // in.
    for (eng::ui::Text* t : TextosCarteles)
        t->setEnabled(false);
    GenerateText();
    // Avisos shows AdvFot, which the GenerateText call above has just filled.
    if (primeraVez) co_await Avisos();
    co_await EsperarTecla();
    for (eng::ui::Text* t : TextosCarteles)
        t->setEnabled(true);
    MoverCamara(1);
    PressAnyKey->gameObject().SetActive(false);
    LogoAlfa(0);
    // One second is the time the camera needs to reach the main view.
    co_await eng::Seconds(1);
    Botones(true);
    eng::Log::debug("Termino el menu");
}

// EntregarAlJuego does not reverse these calls, so whatever starts play has to work from this
// state.
void MainMenuScript::Congelar() {
    master->DesactivarCamMov();
    master->HacerInvisible();
    master->DeshabilitarCamara(true);
    master->puedePausar = false;
    master->puedeVerInventario = false;
}

// Swaps two sets of objects: the menu's own follow the flag and the game's take its opposite.
// StartMenu calls it with true and EntregarAlJuego with false, so an object added here is switched
// both ways.
void MainMenuScript::EscenaDeMenu(bool menu) {
    Encender(GallinasInicio, !menu);
    Encender(NpcsEstorbos, !menu);
    PlayerPostProcess->SetActive(!menu);
    MenuPostProcess->SetActive(menu);
    ParticulasParent->SetActive(menu);
    Encender(ParticulasPrincipal, !menu);
}

eng::Routine MainMenuScript::EsperarPicker() {
    IdiomaScript->InicializarIdiomas();
    // InicializarIdiomas raises this flag and the picker lowers it after its fade-out, so the loop
    // ends once the picker has closed.
    while (prefs->NECESITAIDIOMA)
        co_await eng::NextFrame();
    co_await eng::NextFrame();
}

// Plays the first-run notices one after the other, 3 + 3 + 4 = 10 s in all, with no way to cut
// them short here.
eng::Routine MainMenuScript::Avisos() {
    Aviso1->play("Aviso1");
    co_await eng::Seconds(3);
    if (auto* caja = Aviso1->gameObject().getInChildren<eng::ui::Text>(true)) caja->text = AdvFot;
    Aviso1->play("AvisoFotosensible");
    co_await eng::Seconds(3);
    AvisoAutoguardado->play("AvisoAutoguardado");
    Autoguardado->play("Guardando");
    Autoguardado->speed = 0.75f;
    co_await eng::Seconds(4);
    // The speed was lowered for this notice only; the same animator goes back to normal for later
    // use.
    Autoguardado->speed = 1;
}

// Fades the logo in over a second, waits two more and only then shows the prompt and starts
// looking at the input, so an earlier key press does not skip the logo.
eng::Routine MainMenuScript::EsperarTecla() {
    LogoAlfa(0);
    PressAnyKey->gameObject().SetActive(false);
    for (float a = 0; a < 1;) {
        a += eng::Time::deltaTime();
        LogoAlfa(a);
        co_await eng::NextFrame();
    }
    co_await eng::Seconds(2);
    PressAnyKey->gameObject().SetActive(true);
    while (!input->CualquierTecla())
        co_await eng::NextFrame();
    co_await eng::NextFrame();
}

// The two smaller items take the logo's whole colour, not just its alpha.
void MainMenuScript::LogoAlfa(float a) {
    eng::Color c = Logo->color;
    c.a = a;
    Logo->color = c;
    ByVospek->color = c;
    Version->color = c;
}

// ---- the camera -----------------------------------------------------------------------

void MainMenuScript::Update() {
    MoverCamaraFrame(eng::Time::deltaTime());
}

// The move starts from wherever the camera is now, so one begun before the last has finished does
// not jump. The progress must go back to 0 together with the state, or the new view would be taken
// as already reached.
void MainMenuScript::MoverCamara(int estado) {
    MenucamPosActual = MenuCam->transform().localPosition();
    MenucamRotActual = MenuCam->transform().localRotation();
    MenuCamState = estado;
    interpolacionCamara = 0;
}

void MainMenuScript::MoverCamaraFrame(float dt) {
    float& t = interpolacionCamara;
    eng::Vec3 pos;
    eng::Quat rot;
    switch (MenuCamState) {
    case 0:
        Vaiven(dt);
        return;
    case 1:
        pos = CamPosPrincipal, rot = CamRotPrincipal;
        break;
    case 2:
        pos = CamCieloPos, rot = CamCieloRot;
        break;
    case 3:
        pos = CamTabernaPos, rot = CamTabernaRot;
        break;
    case 4:
        pos = CamCarreteraPos, rot = CamCarreteraRot;
        break;
    default:
        return;
    }
    // The main and sky views stop writing once there; the tavern and road keep the pose.
    const bool sigue = MenuCamState >= 3;
    // The frame that brings t to 1 still writes the pose; in states 1 and 2 it is the later frames
    // that return here.
    if (t >= 1 && !sigue) return;
    if (t < 1) t += dt;
    MenuCam->transform().setLocalPosition(eng::math::lerp(MenucamPosActual, pos, t));
    MenuCam->transform().setLocalRotation(eng::math::nlerp(MenucamRotActual, rot, t));
}

// Moves t up to 1 and back to 0 without end, with loopStart true on the way down. On reaching 1
// the first test fails and sets the flag, and the second begins the descent in the same frame;
// once t is 0 or less the flag is cleared and the next frame climbs again.
void MainMenuScript::Vaiven(float dt) {
    float& t = interpolacionCamara;
    if (t < 1 && !loopStart)
        t += dt / DuracionVaiven;
    else
        loopStart = true;
    if (t > 0 && loopStart)
        t -= dt / DuracionVaiven;
    else
        loopStart = false;
    MenuCam->transform().setLocalPosition(eng::math::lerp(MenucamPos1, MenucamPos2, t));
    MenuCam->transform().setLocalRotation(MenucamRot1);
}

// ---- new game and load ----------------------------------------------------------------

void MainMenuScript::ComenzarNuevaPartida() {
    // The number is the sign's index in BotonesMenu, whose light has to go out.
    SalirDeVista(1);
    MoverCamara(3);
    StartRoutine(NuevaPartidaCoroutine());
}

void MainMenuScript::CargarPartida() {
    // Without a save nothing changes: the signs stay up and the camera does not move.
    if (!save->TieneSave()) {
        eng::Log::info("No hay partida guardada");
        return;
    }
    SalirDeVista(2);
    MoverCamara(4);
    StartRoutine(CargarPartidaCoroutine());
}

// Darkens the screen while the volume falls to 0 over one second: after 0.25 s it is at three
// quarters of its level. The level from before the fade goes out through guardado, because by the
// end the listener no longer holds it.
eng::Routine MainMenuScript::FundirASilencio(float& guardado) {
    guardado = eng::AudioListener::volume;
    black->BlackState = 1;
    black->Correr();
    float f = 0;
    do {
        f += eng::Time::deltaTime();
        eng::AudioListener::volume = guardado * (1 - eng::math::clamp01(f));
        co_await eng::NextFrame();
    } while (f < 1);
    co_await eng::Seconds(0.2f);
}

eng::Routine MainMenuScript::NuevaPartidaCoroutine() {
    float guardado = 0;
    // The local lives in this coroutine's frame, which is kept while it waits, so the reference
    // stays valid through the fade.
    co_await FundirASilencio(guardado);
    EntregarAlJuego();
    // The listener is at 0 by now, so the earlier volume is passed along with the start of the
    // cutscene.
    startCut->ComenzarCutscene(guardado);
    // The story has to be set back to its first part before it is started.
    story->ParteHistoria = 0;
    story->ComenzarHistoria();
    if (mapa) mapa->GenerateText();
    gameObject().SetActive(false);
}

eng::Routine MainMenuScript::CargarPartidaCoroutine() {
    float guardado = 0;
    co_await FundirASilencio(guardado);
    EntregarAlJuego();
    save->CargarPartida(guardado);
    gameObject().SetActive(false);
}

// Undoes what StartMenu did to the canvas, music, fog and scene objects. Both ways into the game
// call it after the fade, so the swap happens in the dark.
void MainMenuScript::EntregarAlJuego() {
    MenuCanvas->SetActive(false);
    if (MusicaMenu) MusicaMenu->stop();
    if (auto* niebla = Niebla()) niebla->fogEnd = originalFogDistance;
    EscenaDeMenu(false);
}

// ---- hints ----------------------------------------------------------------------------

void MainMenuScript::Mostrar(eng::ui::Text* t, bool visible) {
    if (t) t->gameObject().SetActive(visible);
}

void MainMenuScript::AvisarNoHayGuardado() {
    // Whether there is a save is asked each time, so the hint follows a save made or deleted in
    // the meantime. Hiding needs no such test.
    if (!save->TieneSave()) Mostrar(TextosAvisos.at(1), true);
}
void MainMenuScript::QuitarAvisoNoHayGuardado() {
    Mostrar(TextosAvisos.at(1), false);
}
void MainMenuScript::AvisarYaHayGuardado() {
    if (save->TieneSave()) Mostrar(TextosAvisos.at(2), true);
}
void MainMenuScript::QuitarAvisoYaHayGuardado() {
    Mostrar(TextosAvisos.at(2), false);
}

// ---- screens --------------------------------------------------------------------------

void MainMenuScript::Encender(const std::vector<eng::GameObject*>& objetos, bool on) {
    for (eng::GameObject* g : objetos)
        if (g) g->SetActive(on);
}

void MainMenuScript::Botones(bool encendidos) {
    Encender(BotonesMenu, encendidos);
}

// Takes all the signs away, so no second one can be chosen during the move, and puts out the light
// of the one that was used. An index outside the list, or a sign without a light, just skips the
// second part.
void MainMenuScript::SalirDeVista(int boton) {
    Botones(false);
    if (size_t(boton) < BotonesMenu.size() && BotonesMenu[size_t(boton)])
        if (auto* luz = BotonesMenu[size_t(boton)]->get<InterpoladorLuzCarteles>()) luz->ResetLuz();
}

void MainMenuScript::IrEstadisticas() {
    SalirDeVista(3);
    MoverCamara(2);
    // Invoke finds the method by the name registered in Reflect, so the two strings must match
    // exactly, here with a small first letter. The delay lets the camera arrive before the screen
    // opens.
    Invoke("irEstadisticasParte2", 1);
}
void MainMenuScript::irEstadisticasParte2() {
    EstadisticasParent->SetActive(true);
}
// The way back mirrors the way in: the screen closes at once, the camera returns, and the signs
// appear a second later. The information and options screens follow the same pattern.
void MainMenuScript::RegresarEstadisticas() {
    EstadisticasParent->SetActive(false);
    MoverCamara(1);
    Invoke("RegresarEstadisticasParte2", 1);
}
void MainMenuScript::RegresarEstadisticasParte2() {
    Botones(true);
}

void MainMenuScript::IrInformacion() {
    SalirDeVista(5);
    // SalirDeVista deals with the signs and one light, so this sign's hint is hidden separately.
    Mostrar(TextosAvisos.at(3), false);
    MoverCamara(2);
    Invoke("IrInformacionParte2", 1);
}
void MainMenuScript::IrInformacionParte2() {
    InformacionCanvas->SetActive(true);
}
void MainMenuScript::RegresarInformacion() {
    InformacionCanvas->SetActive(false);
    MoverCamara(1);
    Invoke("RegresarInformacionParte2", 1);
}
void MainMenuScript::RegresarInformacionParte2() {
    Botones(true);
}

void MainMenuScript::IrOpciones() {
    SalirDeVista(4);
    MoverCamara(2);
    Invoke("IrOpcionesParte2", 1);
}
void MainMenuScript::IrOpcionesParte2() {
    OpcionesParent->SetActive(true);
    // The pause menu binds the same back button to itself.
    BotonVolverOpciones->onClick.removeAll();
    BotonVolverOpciones->onClick.add(eng::Call(this, &MainMenuScript::RegresarOpciones));
}
void MainMenuScript::RegresarOpciones() {
    OpcionesParent->SetActive(false);
    MoverCamara(1);
    Invoke("RegresarOpcionesParte2", 1);
}
void MainMenuScript::RegresarOpcionesParte2() {
    Botones(true);
}

void MainMenuScript::IrIdiomas() {
    prefs->NECESITAIDIOMA = true;
    SalirDeVista(6);
    MoverCamara(2);
    StartRoutine(EsperarIdioma());
}

// Waits for the camera to reach the sky, then for the picker to close. The texts are rewritten
// while the signs are still hidden, so they come back already in the new language.
eng::Routine MainMenuScript::EsperarIdioma() {
    co_await eng::Seconds(1);
    co_await EsperarPicker();
    GenerateText();
    MoverCamara(1);
    co_await eng::Seconds(1);
    Botones(true);
}

void MainMenuScript::QuitarJuego() {
    engine().quit();
}

// ---- texts ----------------------------------------------------------------------------

std::vector<std::string_view> MainMenuScript::CamposDeTexto() {
    // The first seven keys must stay in the order of TextosCarteles, because GenerateText pairs
    // them by index; the others are looked up by name.
    return {"TextosCarteles0",        "TextosCarteles1",   "TextosCarteles2", "TextosCarteles3",
            "TextosCarteles4",        "TextosCarteles5",   "TextosCarteles6", "TextoAviso1",
            "TextoAvisoAutoguardado", "TextoAutoguardado", "Version",         "PressAnyKey",
            "TextosAvisos1",          "TextosAvisos2",     "TextosAvisos3",   "AdvFot"};
}

void MainMenuScript::Escribir(eng::ui::Text* t, std::string_view clave) {
    std::optional<std::string> texto = textos_.Texto(clave, lang->LangIndex);
    // A null label or a missing text leaves things as they are.
    if (t && texto) t->text = *texto;
}

void MainMenuScript::GenerateText() {
    // This one text stands for the whole language: if it is missing, no label is touched. The test
    // also makes sure that the last line of this method has a value to read.
    if (!textos_.Texto("AdvFot", lang->LangIndex)) return;
    for (size_t i = 0; i < TextosCarteles.size() && i < 7; ++i)
        Escribir(TextosCarteles[i], CamposDeTexto()[i]);
    Escribir(TextoAviso1, "TextoAviso1");
    Escribir(TextoAvisoAutoguardado, "TextoAvisoAutoguardado");
    Escribir(TextoAutoguardado, "TextoAutoguardado");
    Escribir(Version, "Version");
    // Escribir replaces the label whenever the language has that text, so repeated calls do not
    // pile up version numbers.
    Version->text += eng::buildVersion();
    Escribir(PressAnyKey, "PressAnyKey");
    // Starts at 1, so entry 0 gets no text here; entries 1 to 3 are the hints shown by the methods
    // above.
    for (size_t i = 1; i < TextosAvisos.size() && i <= 3; ++i)
        Escribir(TextosAvisos[i], "TextosAvisos" + std::to_string(i));
    AdvFot = *textos_.Texto("AdvFot", lang->LangIndex);
}
