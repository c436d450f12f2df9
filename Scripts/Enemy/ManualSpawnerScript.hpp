#pragma once
// An ambush point: when the player reaches its trigger (bound in the scene), and the spawner
// grants an ambush, a roll below Probabilidad brings the creature in at UlbrPoint, still in
// AnimToPlay for `delay` seconds, then chasing. Its marker meshes are hidden in play.
#include "engine/core/reflect.hpp"

#include <string>

namespace eng {
class AudioSource;
class ParticleSystem;
} // namespace eng

class EnemyScript;
class EnemySpawner;

class ManualSpawnerScript : public eng::Behaviour {
    ENG_COMPONENT(ManualSpawnerScript)
public:
    EnemyScript* Ulbrenteza = nullptr;
    EnemySpawner* EnSpawner = nullptr;
    int Probabilidad = 0;
    eng::GameObject* UlbrPoint = nullptr;
    std::string AnimToPlay;
    float delay = 0;
    float tiempoJumpscareo = 0;
    bool ponerCorrer = false;
    eng::AudioSource* SonidoSpawneo = nullptr;
    eng::ParticleSystem* ParticulasSpawneo = nullptr;

    void Start() override;
    void LlegoJugador();

    static void Reflect(eng::ClassBuilder<ManualSpawnerScript>& c);

private:
    void ComprobarAnimacion() const;
};
