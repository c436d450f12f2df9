/*
 * Runs the death screen, from taking over the camera and controls to the retry and quit buttons.
 * StartMuerteCutscene does the takeover in one call and starts the coroutine that clears the
 * black, brings the sound back and reveals the texts and buttons in turn. Preparar does the set-up
 * once, whether Start or the first call gets there first. The two button handlers share doOnce, so
 * quitting does nothing after a retry was asked for.
 */
#include "Cutscenes/MuerteCutscene.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/PrefsManager.hpp"
#include "Controllers/SaveController.hpp"
#include "LogrosController.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/BlackscreenScript.hpp"
#include "UI/DecisionesScript.hpp"
#include "UI/DialogScript.hpp"
#include "UI/Menus/BotonAnimacionScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/app/scene_loading.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/persist/preferences.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <string>

ENG_REGISTER(MuerteCutscene)

namespace {
// The order matters: each name fills the entry of Textos at the same position, so there must be as
// many names as NumTextos.
std::vector<std::string> CamposDeTexto() {
    return {"Textos0", "Textos1", "Textos2", "Textos3"};
}
} // namespace

void MuerteCutscene::Reflect(eng::ClassBuilder<MuerteCutscene>& c) {
    using M = MuerteCutscene;
    c.field("master", &M::master)
        .field("prefs", &M::prefs)
        .field("lang", &M::lang)
        .field("logros", &M::logros)
        .field("black", &M::black)
        .field("CutsceneCam", &M::CutsceneCam)
        .field("PlayerCanvas", &M::PlayerCanvas)
        .field("CamHolder", &M::CamHolder)
        .field("save", &M::save, eng::Optional)
        .field("DrumSource", &M::DrumSource)
        .field("Textos", &M::Textos)
        .field("Botones", &M::Botones)
        .field("doOnce", &M::doOnce, eng::Private)
        .method("StartMuerteCutscene", &M::StartMuerteCutscene)
        .method("GenerateText", &M::GenerateText)
        .method("Reintentar", &M::Reintentar)
        .method("RegresarMenu", &M::RegresarMenu);
}

void MuerteCutscene::Start() {
    Preparar();
}

// The screen's object waits hidden, so its first call may come before its Start.
void MuerteCutscene::Preparar() {
    // The flag goes up first, so later calls return here and the scene check reports its errors
    // once.
    if (preparado_) return;
    preparado_ = true;
    // The field is optional: one assigned in the scene is kept, and the search runs only when it
    // is null.
    if (!save) save = gameObject().scene().findFirst<SaveController>();
    ComprobarEscena();
    datos_ = TextData::LoadForComponent(className(), CamposDeTexto());
}

// Only reports. GenerateText and the coroutine test the sizes again before they index the arrays,
// and Reintentar tests save itself.
void MuerteCutscene::ComprobarEscena() const {
    std::string donde = "MuerteCutscene on '" + gameObject().name() + "': field '";
    if (Textos.size() != NumTextos)
        eng::Log::error(donde + "Textos' holds " + std::to_string(Textos.size()) + " texts, not 4");
    if (Botones.size() != NumBotones)
        eng::Log::error(donde + "Botones' holds " + std::to_string(Botones.size()) +
                        " buttons, not 3");
    if (!save) eng::Log::error(donde + "save': the scene has no SaveController");
}

void MuerteCutscene::GenerateText() {
    Preparar();
    if (!datos_ || Textos.size() != NumTextos) return;
    std::vector<std::string> textos(NumTextos);
    // The buffer starts with the labels' present texts, so whatever fill leaves alone is written
    // back unchanged; a language index outside 0-9 keeps the texts on screen.
    for (size_t i = 0; i < textos.size(); ++i)
        textos[i] = Textos[i]->text;
    datos_->fill(lang->LangIndex, textos);
    for (size_t i = 0; i < textos.size(); ++i)
        Textos[i]->text = textos[i];
}

// oldVolume is the level the coroutine brings the sound back up to. The texts are written before
// the object is shown, and the object is made active before its routine starts.
void MuerteCutscene::StartMuerteCutscene(float oldVolume) {
    GenerateText();
    gameObject().SetActive(true);
    prefs->OscurecerBrillo();
    master->DesactivarCamMov();
    master->DeshabilitarCamara(true);
    master->DesactivarInteraccion(true);
    CutsceneCam->SetActive(true);
    PlayerCanvas->SetActive(false);
    Callar();
    // The player's camera went off together with its listener, so this one has to hear. A scene
    // that used this camera may have left its listener off, since Devolver restores nothing after
    // a death.
    if (auto* oido = CutsceneCam->get<eng::AudioListener>()) oido->setEnabled(true);
    // With the animator off, the camera keeps the still pose it gets below on CamHolder.
    if (auto* anim = CutsceneCam->get<eng::Animator>()) anim->setEnabled(false);
    eng::Transform& cam = CutsceneCam->transform();
    cam.setParent(&CamHolder->transform());
    cam.setLocalPosition(eng::Vec3(0));
    cam.setLocalRotation(eng::Quat(1, 0, 0, 0));
    StartRoutine(MuerteCutCoroutine(oldVolume));
}

// A conversation cut short by the death leaves neither its answers nor its line over the
// screen.
void MuerteCutscene::Callar() const {
    // Both objects are searched for on each call, and a scene without one of them just skips that
    // step.
    eng::Scene& escena = gameObject().scene();
    if (auto* respuestas = escena.findFirst<DecisionesScript>())
        respuestas->decisionesState = DecisionesScript::Ocultas;
    if (auto* caja = escena.findFirst<DialogScript>()) caja->LimpiarDialogo();
}

// Switches the image's raycast along with the button, so a button that cannot be pressed does not
// catch the pointer either.
void MuerteCutscene::Pulsable(eng::ui::Button& b, bool si) const {
    b.interactable = si;
    if (auto* img = b.get<eng::ui::Image>()) img->raycastTarget = si;
}

// Shows the button at once but keeps it unpressable while its label fades in over about a second.
// Button and label are indices into two separate arrays, and the caller must have checked both
// sizes.
eng::Routine MuerteCutscene::RevelarBoton(int boton, int etiqueta) {
    eng::ui::Button& b = *Botones[size_t(boton)];
    b.gameObject().SetActive(true);
    Pulsable(b, false);
    eng::ui::Text& texto = *Textos[size_t(etiqueta)];
    texto.color = {1, 1, 1, 0};
    while (texto.color.a < 1) {
        // The clamp makes the last step land on 1 exactly: 0.99 plus a frame of 0.016 gives 1, and
        // the loop ends.
        texto.color.a = std::min(1.f, texto.color.a + eng::Time::deltaTime());
        co_await eng::NextFrame();
    }
    if (auto* anim = b.get<BotonAnimacionScript>()) anim->colorOriginal = {1, 1, 1, 1};
    Pulsable(b, true);
    // Retry takes the gamepad's selection as soon as it can be pressed.
    if (boton == 1)
        if (eng::ui::EventSystem* es = eng::ui::EventSystem::current())
            es->setSelectedGameObject(&b.gameObject());
}

// Each step waits for the one before: 3 s of black, the fade, the volume, another second, then the
// texts and buttons. As RevelarBoton is awaited, the second button starts to appear only when the
// first can be pressed.
eng::Routine MuerteCutscene::MuerteCutCoroutine(float oldVolume) {
    co_await eng::Seconds(3);
    black->BlackState = 2;
    black->Correr();
    float& volumen = eng::AudioListener::volume;
    while (volumen < oldVolume) {
        // The step is divided by the target, so the climb from 0 to 0.5 runs at 2 per second and
        // takes a quarter of a second. A target of 0 never reaches the division, because the loop
        // is not entered unless the volume is below it.
        volumen = std::min(oldVolume, volumen + eng::Time::deltaTime() / oldVolume);
        co_await eng::NextFrame();
    }
    co_await eng::Seconds(1);
    // Short arrays were reported when the screen was made; the screen stays empty.
    if (Textos.size() != NumTextos || Botones.size() != NumBotones) co_return;
    DrumSource->play();
    Textos[0]->gameObject().SetActive(true);
    co_await eng::Seconds(1);
    Botones[0]->gameObject().SetActive(true);
    co_await RevelarBoton(1, 1);
    Textos[3]->gameObject().SetActive(true);
    co_await RevelarBoton(2, 2);
    eng::Log::info("Termino Cutscene Muerto");
}

// With a saved game, the first press darkens the screen, stores the achievements and leaves a mark
// in the preferences before the reload. Without one, the scene is simply reloaded.
void MuerteCutscene::Reintentar() {
    if (!doOnce && save && save->TieneSave()) {
        black->Oscurecer();
        logros->GuardarLogros();
        eng::Preferences& p = eng::Preferences::shared();
        // The preferences outlast the reload, which this scene's own fields do not; the flush
        // writes the mark out before it.
        p.setInt("Reint", 1);
        p.flush();
    }
    eng::SceneManager::reloadScene();
    doOnce = true;
}

// Ends the program rather than loading a scene, so achievements and preferences are written before
// quit is asked for.
void MuerteCutscene::RegresarMenu() {
    if (doOnce) return;
    logros->GuardarLogros();
    eng::Preferences::shared().flush();
    if (eng::Engine* e = eng::Engine::currentOrNull()) e->quit();
    doOnce = true;
}
