#pragma once
// The timed spawner, riding on a child of the player. Once the story allows it, it counts
// game seconds while the player is outdoors and exposed (not in a safe zone, no screen or
// conversation open, no blessing, no exorcism block, the creature away); at TiempoMaximo it
// tests its own spot (ground within 1.5 m below, a clear line to the player, nothing within
// 0.5 m but layers 2, 11 and 17) and brings the creature in there, chasing. A refused spot
// sets the count back 3 to 9 s. It also grants ambushes (PuedeSpawnear) and runs the
// ambush pause (300 s) and the exorcism block down.
//
// The counters are saved. A damaged saved value (not finite, TiempoMaximo ≤ 0, a block
// over 420 s) is logged and made safe on the next frame: a fresh draw, 0, 420.
#include "engine/core/reflect.hpp"

class EnemyScript;
class MasterPlayer;

class EnemySpawner : public eng::Behaviour {
    ENG_COMPONENT(EnemySpawner)
public:
    static constexpr float PausaEmboscada = 300.f;
    static constexpr float BloqueoMaximo = 420.f;

    bool puedeContar = false;
    float Cuenta = 0;
    float TiempoMaximo = 0;
    bool puedeSpawnear = false;
    bool tienePiso = false;
    bool tieneObstaculo = false;
    bool estaBloqueado = false;
    float tiempoExorcisado = 0;
    bool exorcisado = false;
    float ultimoSpawnManual = 0;
    MasterPlayer* master = nullptr;
    eng::GameObject* Enemigo = nullptr;
    EnemyScript* enScript = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Tests the spot and records each verdict; true when a spawn may happen there.
    bool CheckPuedeSpawnear();
    /// Whether an ambush may happen now.
    bool PuedeSpawnear() const;
    /// TiempoMaximo as the scene gave it, before any load or redraw.
    float TiempoMaximoEscena() const { return tiempoMaximoEscena_; }

    static void Reflect(eng::ClassBuilder<EnemySpawner>& c);

private:
    bool PuedeContar() const;
    bool JugadorExpuesto() const;
    void Contar();
    void Sanear();

    float tiempoMaximoEscena_ = 0;
};
