// The menus' part of the state dumps and their conditions for input scripts ("wait until
// menu-signs", "press-any-key", "picker-ready", "pause-ready").
#include "Controllers/LangController.hpp"
#include "Controllers/PrefsManager.hpp"
#include "Controllers/SaveController.hpp"
#include "Controllers/StoryScript.hpp"
#include "Cutscenes/StartCutsceneScript.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/Menus/CambiarIdiomaScript.hpp"
#include "UI/Menus/MainMenuScript.hpp"
#include "UI/Menus/PauseScript.hpp"

#include "engine/app/input_script.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/persist/preferences.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace {

// Null counts as not active, and an object under a switched-off parent does too.
bool Activo(const eng::GameObject* g) {
    return g && g->activeInHierarchy();
}

/// Where each sign's centre falls on the window, in pixels from the bottom-left, through the
/// menu camera: what a script clicks.
eng::Json PantallaCarteles(const MainMenuScript& m) {
    eng::Json out = eng::Json::array();
    const auto* cam = m.MenuCam->get<eng::render::Camera>();
    auto* render = eng::render::RenderSystem::current();
    // Without a camera or a renderer there is nothing to project with, and the list stays empty.
    if (!cam || !render) return out;
    const auto ventana = render->windowSize();
    for (const eng::GameObject* b : m.BotonesMenu) {
        const auto* r = b ? b->get<eng::ui::RectTransform>() : nullptr;
        // A sign without a RectTransform is left out, so positions in the list match those in
        // BotonesMenu only while none is skipped.
        if (!r) continue;
        const auto esquinas = r->worldCorners();
        // Corners 0 and 2 are taken as opposite ones, so their average is the middle of the
        // rectangle.
        const eng::Vec3 centro = (esquinas[0] + esquinas[2]) * 0.5f;
        const eng::Vec3 v = cam->worldToViewport(centro);
        // The viewport position is a fraction of the window: (0.5, 0.25) in a window of 1920 by
        // 1080 becomes (960, 270). The casts drop any fraction of a pixel.
        out.push_back({int(v.x * float(ventana.width)), int(v.y * float(ventana.height))});
    }
    return out;
}

eng::Json Menu(const MainMenuScript& m) {
    eng::Json j;
    j["active"] = m.gameObject().activeInHierarchy();
    j["MenuCamState"] = m.MenuCamState;
    const eng::Vec3 p = m.MenuCam->transform().localPosition();
    j["camera"] = {p.x, p.y, p.z};
    // The second sign speaks for all of them, since Botones switches them together. The
    // "menu-signs" condition makes the same test and should stay in step.
    j["signs"] = m.BotonesMenu.size() > 1 && Activo(m.BotonesMenu[1]);
    j["pressAnyKey"] = Activo(&m.PressAnyKey->gameObject());
    j["primeraVez"] = m.primeraVez;
    j["screens"] = {{"estadisticas", Activo(m.EstadisticasParent)},
                    {"informacion", Activo(m.InformacionCanvas)},
                    {"opciones", Activo(m.OpcionesParent)},
                    {"idiomas", m.IdiomaScript && Activo(&m.IdiomaScript->gameObject())}};
    j["NECESITAIDIOMA"] = m.prefs->NECESITAIDIOMA;
    j["LangIndex"] = m.lang->LangIndex;
    j["signLabel"] = m.TextosCarteles.empty() ? "" : m.TextosCarteles[0]->text;
    // For a link that is null the key is left out of the dump, so a reader has to allow for its
    // absence.
    if (m.startCut) j["openingStarts"] = m.startCut->comienzos;
    if (m.save) j["loads"] = m.save->cargas;
    if (m.story) j["ParteHistoria"] = m.story->ParteHistoria;
    j["signsScreen"] = PantallaCarteles(m);
    return j;
}

// Initialising this constant runs the lambda, which registers the dump writer and the conditions
// without an explicit call; the returned true only gives the constant a value.
const bool registrado = [] {
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        const MainMenuScript* menu = escena.findFirst<MainMenuScript>();
        if (menu) j["menu"] = Menu(*menu);
        eng::Preferences& prefs = eng::Preferences::shared();
        // The default of -1 tells a preference that was not stored apart from a stored 0.
        j["prefs"] = {{"Reint", prefs.getInt("Reint", -1)},
                      {"PrimeraVez", prefs.getInt("PrimeraVez", -1)},
                      {"idioma", prefs.getInt("idioma", -1)}};
        j["listenerVolume"] = eng::AudioListener::volume;
        j["timeScale"] = eng::Time::timeScale();
        const PauseScript* pausa = escena.findFirst<PauseScript>();
        const MasterPlayer* hub = escena.findFirst<MasterPlayer>();
        // The section mixes fields of both objects, so it is written only when the scene has both.
        if (pausa && hub)
            j["pause"] = {{"estaPausado", pausa->estaPausado},
                          {"panel", Activo(pausa->PausaParent)},
                          {"doOnce", pausa->doOnce},
                          {"puedePausar", hub->puedePausar},
                          {"puedeVerInventario", hub->puedeVerInventario}};
    });
    eng::InputScript::addCondition("menu-signs", [](const eng::Scene& escena) {
        const MainMenuScript* m = escena.findFirst<MainMenuScript>();
        return m && m->BotonesMenu.size() > 1 && Activo(m->BotonesMenu[1]);
    });
    eng::InputScript::addCondition("press-any-key", [](const eng::Scene& escena) {
        const MainMenuScript* m = escena.findFirst<MainMenuScript>();
        return m && Activo(&m->PressAnyKey->gameObject());
    });
    eng::InputScript::addCondition("picker-ready", [](const eng::Scene& escena) {
        const CambiarIdiomaScript* p = escena.findFirst<CambiarIdiomaScript>();
        // The buttons become interactable at the end of the picker's fade-in and stop being so
        // when its fade-out begins, so this holds only in between, when a click is accepted.
        return p && Activo(&p->gameObject()) && !p->Btns.empty() && p->Btns[0] &&
               p->Btns[0]->interactable;
    });
    eng::InputScript::addCondition("pause-ready", [](const eng::Scene& escena) {
        const PauseScript* p = escena.findFirst<PauseScript>();
        // Being paused is not enough: the first button must also accept input, so that a script
        // does not click too early.
        return p && p->estaPausado && !p->Botones.empty() && p->Botones[0]->interactable;
    });
    return true;
}();

} // namespace
