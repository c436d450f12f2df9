/*
 * Brings the creature in at a fixed point when LlegoJugador is called, provided the spawner agrees
 * and the roll succeeds. Start hides the child meshes and checks the animation name early, so a
 * wrong name is logged at load and not at the first ambush. A successful ambush writes back into
 * the spawner, which restarts both the timed count and the ambush pause.
 */
#include "Enemy/ManualSpawnerScript.hpp"

#include "Enemy/EnemyScript.hpp"
#include "Enemy/EnemySpawner.hpp"

#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/controller.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/render/renderer.hpp"

ENG_REGISTER(ManualSpawnerScript)

void ManualSpawnerScript::Reflect(eng::ClassBuilder<ManualSpawnerScript>& c) {
    using eng::Optional;
    c.field("Ulbrenteza", &ManualSpawnerScript::Ulbrenteza)
        .field("EnSpawner", &ManualSpawnerScript::EnSpawner)
        .field("Probabilidad", &ManualSpawnerScript::Probabilidad)
        .field("UlbrPoint", &ManualSpawnerScript::UlbrPoint)
        .field("AnimToPlay", &ManualSpawnerScript::AnimToPlay)
        .field("delay", &ManualSpawnerScript::delay)
        .field("tiempoJumpscareo", &ManualSpawnerScript::tiempoJumpscareo)
        .field("ponerCorrer", &ManualSpawnerScript::ponerCorrer)
        .field("SonidoSpawneo", &ManualSpawnerScript::SonidoSpawneo, Optional)
        .field("ParticulasSpawneo", &ManualSpawnerScript::ParticulasSpawneo, Optional)
        .method("LlegoJugador", &ManualSpawnerScript::LlegoJugador);
}

void ManualSpawnerScript::Start() {
    for (eng::render::MeshRenderer* r :
         gameObject().getAllInChildren<eng::render::MeshRenderer>(true))
        if (&r->gameObject() != &gameObject()) r->setEnabled(false);
    ComprobarAnimacion();
}

void ManualSpawnerScript::ComprobarAnimacion() const {
    // The creature is usually inactive: read its controller from the library.
    const eng::Animator* a = Ulbrenteza->getInChildren<eng::Animator>(true);
    auto* sys = engine().system<eng::AnimationSystem>();
    // Without an animator, a system or a controller there is nothing to compare with, so the check
    // ends silently.
    if (!a || !sys || a->controller.empty()) return;
    auto ctrl = sys->controllers().get(a->controller.name);
    if (!ctrl.ok() || ctrl.value()->layers.empty()) return;
    // Only layer 0 is searched; a state that exists on another layer is still reported.
    if (ctrl.value()->layers[0].findState(AnimToPlay) < 0)
        eng::Log::error("ManualSpawnerScript on '" + gameObject().name() +
                        "': field 'AnimToPlay': the creature's animator has no state '" +
                        AnimToPlay + "'");
}

void ManualSpawnerScript::LlegoJugador() {
    // Asked before the roll, so a refused ambush uses up no draw and changes nothing.
    if (!EnSpawner->PuedeSpawnear()) return;
    // The draw is 0 to 99: a Probabilidad of 25 passes for 0 to 24, one time in four; 0 never
    // passes and 100 always does.
    if (eng::Random::Range(0, 100) >= Probabilidad) return;
    Ulbrenteza->SpawnearAnimacion(UlbrPoint->transform(), AnimToPlay, delay, tiempoJumpscareo,
                                  ponerCorrer);
    // Clearing the count keeps a timed spawn from following right behind the ambush.
    EnSpawner->Cuenta = 0;
    if (SonidoSpawneo) SonidoSpawneo->play();
    if (ParticulasSpawneo) ParticulasSpawneo->play();
    // From 0 the spawner's Update must count past 299 s before PuedeSpawnear can agree again.
    EnSpawner->ultimoSpawnManual = 0;
}
