/*
 * Runs the boot sequence as a single coroutine: a wait, a background load whose activation waits
 * on its progress, then a branch on how the load ended. Only a successful load goes on to unload
 * the boot scene.
 */
#include "CargarEscena.hpp"

#include "engine/app/scene_loading.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(CargarEscena)

void CargarEscena::Reflect(eng::ClassBuilder<CargarEscena>& c) {
    c.field("infoTexto", &CargarEscena::infoTexto)
        .field("barra", &CargarEscena::barra)
        .field("SceneToLoad", &CargarEscena::SceneToLoad);
}

void CargarEscena::Start() {
    if (auto* render = eng::render::RenderSystem::current()) render->setTargetFrameRate(60);
    StartRoutine(Cargar());
}

eng::Routine CargarEscena::Cargar() {
    infoTexto->text = TextoInicio;
    barra->fillAmount = 0;
    co_await eng::Seconds(eng::Random::Range(1.f, 2.f));
    std::shared_ptr<eng::SceneLoad> carga = eng::SceneManager::loadSceneInBackground(SceneToLoad);
    // Set before the loop first looks at the progress, so the new scene cannot take over until the
    // loop allows it.
    carga->setAllowActivation(false);
    infoTexto->text = TextoCarga;
    while (!carga->done()) {
        barra->fillAmount = carga->progress();
        if (carga->progress() >= ProgresoActivacion) carga->setAllowActivation(true);
        co_await eng::NextFrame();
    }
    // Being done does not mean it worked. Returning here keeps the boot scene, and the message on
    // it, from being unloaded after a failure.
    if (!carga->status()) {
        infoTexto->text = carga->status().message();
        co_return;
    }
    co_await Descargar();
}

// Reached only when the loaded scene lives beside this one; a scene that replaces the boot
// scene ends this routine with it.
eng::Routine CargarEscena::Descargar() {
    std::shared_ptr<eng::SceneLoad> descarga =
        eng::SceneManager::unloadSceneInBackground("StartScene");
    while (!descarga->done())
        co_await eng::NextFrame();
}
