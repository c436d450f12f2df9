/*
 * Drives the timed arrival of the creature from Update, which repairs the counters, advances
 * Cuenta while PuedeContar agrees, and hands over to Contar once the count is full. Contar has the
 * spot tested by CheckPuedeSpawnear and then either spawns through enScript or sets the count
 * back. The ambush pause and the exorcism block run in the same Update but do not depend on the
 * count. ManualSpawnerScript shares this state: it asks PuedeSpawnear, then resets Cuenta and
 * ultimoSpawnManual itself.
 */
#include "Enemy/EnemySpawner.hpp"

#include "Enemy/EnemyScript.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"

#include "engine/app/input_script.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"

#include <cmath>

ENG_REGISTER(EnemySpawner)

namespace {

// Only bit 6 is set, so the downward cast accepts layer 6 alone as ground.
constexpr int kMascaraPiso = 1 << 6;
constexpr float kRadioSpot = 0.5f;
constexpr float kAlturaPiso = 1.5f;

// The spawner's part of the state dumps.
const bool volcadoRegistrado = [] {
    // Registered during static initialisation, through the initialiser of the const above. The
    // writer looks the spawner up at each dump and so keeps no pointer between scenes; with no
    // spawner the "spawner" key is left out.
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        const EnemySpawner* s = escena.findFirst<EnemySpawner>();
        if (!s) return;
        j["spawner"] = {
            {"puedeContar", s->puedeContar},    {"Cuenta", s->Cuenta},
            {"TiempoMaximo", s->TiempoMaximo},  {"Seguro", s->master && s->master->Seguro},
            {"tienePiso", s->tienePiso},        {"tieneObstaculo", s->tieneObstaculo},
            {"estaBloqueado", s->estaBloqueado}};
    });
    return true;
}();

/// Layers whose objects never block a spot: Ignore Raycast, Interactable, Triggers.
bool NoBloquea(int layer) {
    return layer == 2 || layer == 11 || layer == 17;
}

} // namespace

void EnemySpawner::Reflect(eng::ClassBuilder<EnemySpawner>& c) {
    using eng::Saved;
    // The spot verdicts and exorcisado are listed without Saved because CheckPuedeSpawnear and
    // Update work them out again.
    c.field("puedeContar", &EnemySpawner::puedeContar, Saved)
        .field("Cuenta", &EnemySpawner::Cuenta, Saved)
        .field("TiempoMaximo", &EnemySpawner::TiempoMaximo, Saved)
        .field("puedeSpawnear", &EnemySpawner::puedeSpawnear)
        .field("tienePiso", &EnemySpawner::tienePiso)
        .field("tieneObstaculo", &EnemySpawner::tieneObstaculo)
        .field("estaBloqueado", &EnemySpawner::estaBloqueado)
        .field("tiempoExorcisado", &EnemySpawner::tiempoExorcisado, Saved)
        .field("exorcisado", &EnemySpawner::exorcisado)
        .field("ultimoSpawnManual", &EnemySpawner::ultimoSpawnManual, Saved)
        .field("Enemigo", &EnemySpawner::Enemigo, eng::Optional);
}

void EnemySpawner::Awake() {
    // Kept as the base for the redraw in Sanear, which must not rely on a damaged TiempoMaximo.
    tiempoMaximoEscena_ = TiempoMaximo;
    // Written as a negated comparison so that NaN is reported too; NaN <= 0 would be false.
    if (!(TiempoMaximo > 0))
        eng::Log::error("EnemySpawner on '" + gameObject().name() +
                        "': field 'TiempoMaximo' must be above 0");
}

void EnemySpawner::Start() {
    // Set before the early return, because PuedeContar reads master->Seguro even when there is no
    // creature.
    master = getInParents<MasterPlayer>(true);
    if (!Enemigo) return; // a player without a creature (test rigs): the spawner stays idle
    enScript = Enemigo->get<EnemyScript>();
    if (!enScript)
        eng::Log::error("EnemySpawner on '" + gameObject().name() + "': field 'Enemigo': '" +
                        Enemigo->name() + "' has no EnemyScript");
}

void EnemySpawner::Sanear() {
    const std::string donde = "EnemySpawner on '" + gameObject().name() + "': ";
    if (!std::isfinite(TiempoMaximo) || TiempoMaximo <= 0) {
        eng::Log::error(donde + "damaged TiempoMaximo, drawn anew");
        const float base = tiempoMaximoEscena_ > 0 ? tiempoMaximoEscena_ : 60.f;
        // With a base of 60 the new limit falls between 30 and 90 s.
        TiempoMaximo = eng::Random::Range(0.5f * base, 1.5f * base);
    }
    // A NaN count would fail Cuenta < TiempoMaximo, go straight to Contar, and stay NaN after the
    // setback.
    if (!std::isfinite(Cuenta)) {
        eng::Log::error(donde + "damaged Cuenta, set to 0");
        Cuenta = 0;
    }
    if (!std::isfinite(ultimoSpawnManual)) {
        eng::Log::error(donde + "damaged ultimoSpawnManual, set to 0");
        ultimoSpawnManual = 0;
    }
    if (!std::isfinite(tiempoExorcisado) || tiempoExorcisado > BloqueoMaximo) {
        eng::Log::error(donde + "damaged tiempoExorcisado, set to 420");
        tiempoExorcisado = BloqueoMaximo;
    }
}

bool EnemySpawner::JugadorExpuesto() const {
    // Start takes enScript from Enemigo, so testing enScript first also covers the Enemigo call at
    // the end.
    return master && enScript && master->DondeEsta == 0 && !master->usandoInventario &&
           !master->usandoCursor && !master->aplicoEfectosBendicion && !exorcisado &&
           !Enemigo->activeInHierarchy();
}

bool EnemySpawner::PuedeContar() const {
    return puedeContar && !master->Seguro && JugadorExpuesto();
}

bool EnemySpawner::PuedeSpawnear() const {
    // The threshold is 299 s. Neither puedeContar nor master->Seguro is asked, so an ambush can be
    // granted while the timed count stands still.
    return ultimoSpawnManual > PausaEmboscada - 1 && JugadorExpuesto();
}

void EnemySpawner::Update() {
    // Must come first, since the comparisons below rely on finite values.
    Sanear();
    const float dt = eng::Time::deltaTime();
    if (PuedeContar()) {
        if (Cuenta < TiempoMaximo)
            Cuenta += dt;
        else
            Contar();
    }
    if (ultimoSpawnManual < PausaEmboscada) ultimoSpawnManual += dt;
    // The flag is taken before the subtraction: with 0.01 s left and a 0.016 s frame it stays true
    // for this frame and clears on the next.
    exorcisado = tiempoExorcisado > 0;
    if (exorcisado) tiempoExorcisado -= dt;
}

void EnemySpawner::Contar() {
    if (!CheckPuedeSpawnear()) {
        // Cuenta stays near the limit, so the retry comes soon: at 60 s a draw of 5 leaves 55, and
        // the spot is tested again after about 5 more exposed seconds.
        Cuenta -= float(eng::Random::Range(3, 10));
        return;
    }
    Cuenta = 0;
    enScript->Spawnear(transform(), EnemyScript::Persiguiendo);
    // A player caught running lets the creature run too, until DejarCorrer is invoked 1 to 4 s
    // later.
    if (master->move && master->move->isRunning) {
        enScript->puedeCorrer = true;
        enScript->Invoke("DejarCorrer", eng::Random::Range(1.f, 4.f));
    }
}

bool EnemySpawner::CheckPuedeSpawnear() {
    const eng::Vec3 spot = transform().position();
    tienePiso =
        eng::Physics::Linecast(spot, spot - eng::Vec3{0, kAlturaPiso, 0}, kMascaraPiso).has_value();

    // The player's horizontal position at the spot's height; nothing in between.
    eng::Vec3 jugador = transform().parent() ? transform().parent()->position() : spot;
    // Levelling the height keeps the line horizontal, so a difference in height between spot and
    // player does not tilt it into the ground.
    jugador.y = spot.y;
    auto golpe = eng::Physics::Linecast(spot, jugador);
    // Hitting the player means the line got through; any other first hit is an obstacle.
    tieneObstaculo = golpe && !golpe->collider->compareTag("Player");

    estaBloqueado = false;
    for (eng::Collider* c : eng::Physics::OverlapSphere(spot, kRadioSpot))
        if (!NoBloquea(c->gameObject().layer())) estaBloqueado = true;

    // All three tests have run by now, with no early exit, so the state dump shows every verdict
    // and not just the first failure.
    puedeSpawnear = tienePiso && !tieneObstaculo && !estaBloqueado;
    return puedeSpawnear;
}
