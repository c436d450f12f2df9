/*
 * Runs one creature as a state machine: Update measures the distance to Objetivo, then takes the
 * step that EstadoAI selects. A chase steers the agent, turns into attack routines at close range
 * and may end with the creature vanishing. Shots wear down Resistencia until it flees, or Salud
 * until it dies when puedeMorir is set. Vanishing deactivates the object, and the next activation
 * resets flags, timers and random draws in OnEnable before the spawn methods set the new state.
 */
#include "Enemy/EnemyScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Enemy/EnemyComunicator.hpp"
#include "Enemy/EnemySpawner.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/head_look_at.hpp"
#include "engine/anim/ik_rig.hpp"
#include "engine/app/input_script.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/nav/agent.hpp"
#include "engine/nav/navmesh.hpp"
#include "engine/nav/system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

ENG_REGISTER(EnemyScript)

namespace {

// Seconds between sight checks, so Visible may be this old when a step reads it.
constexpr float kPeriodoVisibilidad = 0.25f;
constexpr float kDistanciaSalto = 7.f;
constexpr float kRadioHuida = 150.f;
// Huir starts the flight at 7 and PasoHuida adds 2 per second, so this cap is reached after about
// 2.5 seconds.
constexpr float kVelocidadHuidaMaxima = 12.f;
constexpr float kTiempoHuida = 10.f;
constexpr float kAparicionMinima = 7.5f;

float dt() {
    return eng::Time::deltaTime();
}

// The creature's part of the state dumps, and "wait until creature-present" (its object is
// active), "creature-close" (it is within 3 m of the player, where it grabs and strikes) and
// "player-held" (it is strangling the player) in input scripts.
const bool volcadoRegistrado = [] {
    eng::InputScript::addCondition("creature-present", [](const eng::Scene& escena) {
        const EnemyScript* e = escena.findFirst<EnemyScript>();
        return e && e->gameObject().activeInHierarchy();
    });
    eng::InputScript::addCondition("creature-close", [](const eng::Scene& escena) {
        const EnemyScript* e = escena.findFirst<EnemyScript>();
        return e && e->gameObject().activeInHierarchy() && e->distanciaJugador < 3.f;
    });
    eng::InputScript::addCondition("player-held", [](const eng::Scene& escena) {
        const EnemyScript* e = escena.findFirst<EnemyScript>();
        return e && e->master && e->master->estrangulado;
    });
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        const EnemyScript* e = escena.findFirst<EnemyScript>();
        if (!e) return;
        j["creature"] = {{"EstadoAI", e->EstadoAI},
                         {"active", e->gameObject().activeInHierarchy()},
                         {"Resistencia", e->Resistencia},
                         {"Salud", e->Salud},
                         {"Muerto", e->Muerto}};
        const eng::Vec3 p = e->transform().position();
        j["creature"]["position"] = {p.x, p.y, p.z};
        if (e->master) j["creature"]["estrangulado"] = e->master->estrangulado;
    });
    return true;
}();

} // namespace

// The method names given here are the strings that Invoke, InvokeRepeating and CancelInvoke use
// below, so a rename has to change both places.
void EnemyScript::Reflect(eng::ClassBuilder<EnemyScript>& c) {
    using eng::Optional;
    c.field("nav", &EnemyScript::nav, Optional)
        .field("anim", &EnemyScript::anim, Optional)
        .field("fbik", &EnemyScript::fbik, Optional)
        .field("look", &EnemyScript::look, Optional)
        .field("visibleBalls", &EnemyScript::visibleBalls)
        .field("EstadoAI", &EnemyScript::EstadoAI)
        .field("Resistencia", &EnemyScript::Resistencia)
        .field("Salud", &EnemyScript::Salud)
        .field("distanciaDesaparecido", &EnemyScript::distanciaDesaparecido)
        .field("velocidadCaminando", &EnemyScript::velocidadCaminando)
        .field("velocidadCorriendo", &EnemyScript::velocidadCorriendo)
        .field("velocidadFloat", &EnemyScript::velocidadFloat)
        .field("distanciaMinimaAtaque", &EnemyScript::distanciaMinimaAtaque)
        .field("puedeAtacar", &EnemyScript::puedeAtacar)
        .field("DañoHecho", &EnemyScript::DañoHecho)
        .field("distanciaJugador", &EnemyScript::distanciaJugador)
        .field("puedeSerExorcisado", &EnemyScript::puedeSerExorcisado)
        .field("puedeSerDisparado", &EnemyScript::puedeSerDisparado)
        .field("Muerto", &EnemyScript::Muerto)
        .field("Saltando", &EnemyScript::Saltando)
        .field("puedeEstrangular", &EnemyScript::puedeEstrangular)
        .field("tiempoEstrangulado", &EnemyScript::tiempoEstrangulado)
        .field("probabilidadEstrangular", &EnemyScript::probabilidadEstrangular)
        .field("porcentajeEstrangulado", &EnemyScript::porcentajeEstrangulado)
        .field("porcentajeSoltado", &EnemyScript::porcentajeSoltado)
        .field("Coñazo", &EnemyScript::Coñazo)
        .field("puedeMorir", &EnemyScript::puedeMorir)
        .field("Cubrirse", &EnemyScript::Cubrirse)
        .field("Visible", &EnemyScript::Visible)
        .field("GestoDaño", &EnemyScript::GestoDaño)
        .field("PuedeDesaparecerDistancia", &EnemyScript::PuedeDesaparecerDistancia)
        .field("tiempoVisible", &EnemyScript::tiempoVisible)
        .field("maxTiempoVisible", &EnemyScript::maxTiempoVisible)
        .field("Atacando", &EnemyScript::Atacando)
        .field("EnemyActivo", &EnemyScript::EnemyActivo)
        .field("Objetivo", &EnemyScript::Objetivo)
        .field("puntoHuida", &EnemyScript::puntoHuida, Optional)
        .field("RigidsRagdoll", &EnemyScript::RigidsRagdoll)
        .field("master", &EnemyScript::master)
        .field("puedeCorrer", &EnemyScript::puedeCorrer)
        .field("puedeJumpscarear", &EnemyScript::puedeJumpscarear)
        .field("enSpawn", &EnemyScript::enSpawn)
        .field("ParticulasExorciso", &EnemyScript::ParticulasExorciso)
        .field("SonidoExorciso", &EnemyScript::SonidoExorciso)
        .field("UlbrCamera", &EnemyScript::UlbrCamera)
        .field("tiempoObjetivo", &EnemyScript::tiempoObjetivo)
        .field("ViñetaEstrangulamiento", &EnemyScript::ViñetaEstrangulamiento)
        .field("tiempoSpawnNormal", &EnemyScript::tiempoSpawnNormal)
        .field("tiempoSpawnLargo", &EnemyScript::tiempoSpawnLargo)
        .field("tiempoCubriendo", &EnemyScript::tiempoCubriendo)
        .field("tiempoHuyendo", &EnemyScript::tiempoHuyendo)
        .field("tiempoDesdeAparecio", &EnemyScript::tiempoDesdeAparecio)
        .field("haciaAtras", &EnemyScript::haciaAtras)
        .field("lastObjetivePos", &EnemyScript::lastObjetivePos)
        .field("BuscadorPuntoIda", &EnemyScript::BuscadorPuntoIda)
        .field("stepSource", &EnemyScript::stepSource)
        .field("gruntSource", &EnemyScript::gruntSource)
        .field("jumpStartSource", &EnemyScript::jumpStartSource)
        .field("jumpLoopSource", &EnemyScript::jumpLoopSource)
        .field("jumpStarts", &EnemyScript::jumpStarts)
        .field("LatigoSound", &EnemyScript::LatigoSound)
        .field("MuerteSonido", &EnemyScript::MuerteSonido)
        .field("lang", &EnemyScript::lang)
        .field("input", &EnemyScript::input)
        .field("presionaSoltar", &EnemyScript::presionaSoltar)
        .method("DesaparecerEnemigoManualmente", &EnemyScript::DesaparecerEnemigoManualmente)
        .method("Disparado", &EnemyScript::Disparado)
        .method("Molesto", &EnemyScript::Molesto)
        .method("Exorcisado", &EnemyScript::Exorcisado)
        .method("CambiarEstadoAI", &EnemyScript::CambiarEstadoAI)
        .method("DejarCorrer", &EnemyScript::DejarCorrer)
        .method("SpawnearAnimacionParte2", &EnemyScript::SpawnearAnimacionParte2)
        .method("VerificarVisibilidad", &EnemyScript::VerificarVisibilidad)
        .method("ActivarRagdoll", &EnemyScript::ActivarRagdoll)
        .method("DesactivarRagdoll", &EnemyScript::DesactivarRagdoll)
        .method("ReproducirSonidos", &EnemyScript::ReproducirSonidos)
        .method("PararSonidos", &EnemyScript::PararSonidos)
        .method("GenerateText", &EnemyScript::GenerateText);
}

// ---- lifecycle --------------------------------------------------------------------------

void EnemyScript::Awake() {
    if (!nav) nav = get<eng::NavMeshAgent>();
    if (!anim) anim = getInChildren<eng::Animator>(true);
    if (!fbik) fbik = getInChildren<eng::IkRig>(true);
    if (!look) look = getInChildren<eng::HeadLookAt>(true);
    if (fbik) {
        headik = &fbik->head;
        // The shield hand and the head jerk reach for two marks beside the body.
        if (!fbik->leftHand.target)
            fbik->leftHand.setTarget(transform().find("Cuerpo/ObjetivoEscudo"));
        if (!fbik->head.target) fbik->head.setTarget(transform().find("Cuerpo/ObjetivoCabeza"));
    }
    ComprobarEscena();
}

void EnemyScript::ComprobarEscena() const {
    const std::string donde = "EnemyScript on '" + gameObject().name() + "'";
    if (visibleBalls.empty()) eng::Log::error(donde + ": field 'visibleBalls' is empty");
    if (jumpStarts.empty()) eng::Log::error(donde + ": field 'jumpStarts' is empty");
    for (size_t i = 0; i < visibleBalls.size(); ++i)
        if (!visibleBalls[i])
            eng::Log::error(donde + ": field 'visibleBalls': element " + std::to_string(i) +
                            " is empty");
}

void EnemyScript::ComprobarColisionadores() const {
    // Every hit collider must lead back here, or shots and throws on it are lost.
    constexpr int kCapaEnemigo = 14;
    for (eng::Collider* c : gameObject().getAllInChildren<eng::Collider>(true)) {
        eng::GameObject& g = c->gameObject();
        if (g.layer() != kCapaEnemigo) continue;
        const std::string donde =
            "EnemyScript on '" + gameObject().name() + "': collider '" + g.name() + "' on layer 14";
        if (!g.compareTag("Enemy")) eng::Log::error(donde + " is not tagged \"Enemy\"");
        const EnemyComunicator* relay = g.get<EnemyComunicator>();
        if (!relay || relay->enScript != this)
            eng::Log::error(donde + " has no EnemyComunicator leading to this EnemyScript");
    }
}

void EnemyScript::Start() {
    if (!nav) nav = get<eng::NavMeshAgent>();
    DesactivarRagdoll();
    ComprobarColisionadores();
    // The spawner's value from the scene, never a saved one: loads must not make it drift.
    tiempoSpawnNormal = enSpawn->TiempoMaximoEscena();
    // A normal time of 60 gives 90, from which RedibujarSpawn draws between 45 and 135.
    tiempoSpawnLargo = 1.5f * tiempoSpawnNormal;
    if (anim) anim->keepStateOnDisable = true;
    lastObjetivePos = transform().position();
}

void EnemyScript::OnEnable() {
    // Whatever a routine cut short by the last deactivation left behind.
    Atacando = Saltando = haciaAtras = Coñazo = false;
    porcentajeEstrangulado = porcentajeSoltado = tiempoEstrangulado = 0;
    // Still being set marks an exorcism that was cut short: the creature may be shot and exorcised
    // again, and vanishing by distance returns to the value held in desaparecerTrasExorcismo_.
    if (exorcizando_) {
        puedeSerExorcisado = puedeSerDisparado = true;
        PuedeDesaparecerDistancia = desaparecerTrasExorcismo_;
        exorcizando_ = false;
    }
    for (auto& marca : marcasSalto_)
        if (marca) gameObject().scene().destroy(*marca);
    marcasSalto_.clear();
    if (!nav) nav = get<eng::NavMeshAgent>();
    // ActivarRagdoll turns the agent off; left so, AgenteActivo would stay false and the creature
    // could not move.
    if (nav && !nav->enabled()) nav->setEnabled(true);
    if (!anim) anim = getInChildren<eng::Animator>(true);
    if (anim) {
        anim->setBool("Agonia", false);
        if (anim->layerCount() > 1) anim->setLayerWeight(1, 0);
    }
    ResetIK();
    if (headik) headik->positionWeight = headik->rotationWeight = 0;

    tiempoVisible = 0;
    InvokeRepeating("VerificarVisibilidad", kPeriodoVisibilidad, kPeriodoVisibilidad);
    maxTiempoVisible = eng::Random::Range(1.f, 3.f);
    // The integer Range leaves out its upper bound, so this draws 3 to 6; with 4, the fourth shot
    // of damage 1 sets off the flight.
    Resistencia = eng::Random::Range(3, 7);
    puntoHuida.reset(nullptr);
    tiempoHuyendo = 0;
    tiempoDesdeAparecio = 0;
    // Answered by DesaparecioEnemigo on the way out; a creature put to flight by Huir calls it
    // when the flight starts, not when it vanishes.
    if (master) master->AparecioEnemigo();
    if (gruntSource) gruntSource->stop();
    if (anim) anim->transform().setLocalPosition(eng::Vec3{0});
}

void EnemyScript::OnDisable() {
    puedeCorrer = false;
    CancelInvoke("VerificarVisibilidad");
    // A hold still on is let go here, since a deactivated creature has no routine left to do it.
    if (sujetado_) Soltar(false);
    restaurarFundidos();
}

// Counts each write, even of the same value, so that Vigente can tell a state left alone from one
// that was set again.
void EnemyScript::CambiarEstadoAI(int estado) {
    EstadoAI = estado;
    ++escriturasEstado_;
}

// Takes the count read when the state was set. From a count of 5, writes of Huyendo and then
// Quieto lead to 7, so the test fails although the state reads Quieto again.
bool EnemyScript::Vigente(int escrituras) const {
    return escriturasEstado_ == escrituras && EstadoAI == Quieto;
}

bool EnemyScript::AgenteActivo() const {
    return nav && nav->isActiveAndEnabled();
}

// ---- each frame ---------------------------------------------------------------------------

void EnemyScript::Update() {
    distanciaJugador =
        eng::math::distance(transform().position(), Objetivo->transform().position());
    // A share of the agent's set speed: velocity 1 at speed 4 gives 0.25, which Animar shows as
    // walking. The test avoids dividing by 0.
    velocidadFloat = nav && nav->speed > 0 ? glm::length(nav->velocity()) / nav->speed : 0;
    if (!EnemyActivo) return;
    tiempoDesdeAparecio += dt();
    switch (EstadoAI) {
    case Quieto:
        PasoQuieto();
        break;
    case Persiguiendo:
        PasoPersecucion();
        break;
    case Huyendo:
        PasoHuida();
        break;
    case PeleaFinal:
        PasoPeleaFinal();
        break;
    default:
        break;
    }
    Cubrir();
}

void EnemyScript::PasoQuieto() {
    if (stepSource && stepSource->isPlaying()) stepSource->stop();
    if (AgenteActivo()) {
        if (!nav->isStopped()) nav->setIsStopped(true);
        if (nav->speed != 0) nav->speed = 0;
    }
    DejarDeMirar();
}

// The order counts: DispararCorrer settles puedeCorrer before Velocidad turns it into the agent's
// speed, and Animar then reads that speed to choose between walk and run.
void EnemyScript::PasoPersecucion() {
    DispararCorrer();
    Velocidad();
    MirarObjetivo();
    EstablecerDestino(Objetivo->transform().position());
    if (AgenteActivo()) {
        // With a stoppingDistance of 1.5 the creature advances beyond 3, turns and may attack at 3
        // or less, and halts below 1.5; in between the agent keeps the stop setting it had.
        if (distanciaJugador > nav->stoppingDistance + 1.5f) {
            MoverAgente(true);
        } else {
            MirarJugador();
            EleccionAtaque();
            if (distanciaJugador < nav->stoppingDistance) MoverAgente(false);
        }
    }
    Animar();
    Jumpscarear();
    if (!gameObject().activeInHierarchy()) return;
    DesaparecerSiLejos();
    // DesaparecerSiLejos may have just switched the object off, and a jump must not start then.
    if (!gameObject().activeInHierarchy()) return;
    Salto();
}

// Being seen makes the creature run. Seen time adds up over separate glances, so 1 second now and
// 1 later reach a limit of 2; then a new limit is drawn and DejarCorrer is due in 4 to 8 seconds.
// Nothing counts while it runs already.
void EnemyScript::DispararCorrer() {
    if (puedeCorrer || !Visible) return;
    if (tiempoVisible < maxTiempoVisible) tiempoVisible += dt();
    if (tiempoVisible < maxTiempoVisible) return;
    maxTiempoVisible = eng::Random::Range(1.f, 3.f);
    tiempoVisible = 0;
    puedeCorrer = true;
    Invoke("DejarCorrer", eng::Random::Range(4.f, 8.f));
}

void EnemyScript::Velocidad() {
    if (nav) nav->speed = puedeCorrer ? velocidadCorriendo : velocidadCaminando;
}

// Needs 5 seconds from no weight to full, while DejarDeMirar needs 3 for the way back; both clamp,
// so the head turns gradually.
void EnemyScript::MirarObjetivo() {
    if (look && look->weight < 1) look->weight = std::min(1.f, look->weight + dt() / 5.f);
}

void EnemyScript::DejarDeMirar() {
    if (look && look->weight > 0) look->weight = std::max(0.f, look->weight - dt() / 3.f);
}

void EnemyScript::MoverAgente(bool mover) {
    if (nav->isStopped() == mover) nav->setIsStopped(!mover);
}

// Aims at the player's position taken at the creature's own height, so it turns without tipping.
// With the player straight above or below there is no direction to face, so it keeps its own.
void EnemyScript::MirarJugador() {
    eng::Vec3 p = Objetivo->transform().position();
    p.y = transform().position().y;
    if (eng::math::distance(p, transform().position()) > 1e-4f) transform().lookAt(p);
}

void EnemyScript::Animar() {
    if (velocidadFloat > 0.2f) {
        const bool corre = nav && nav->speed > 3.5f;
        if (stepSource) {
            if (!stepSource->isPlaying()) stepSource->play();
            stepSource->pitch = corre ? 1.5f : 1.f;
        }
        if (anim) {
            anim->setBool("Walking", true);
            anim->setBool("Running", corre);
        }
    } else {
        if (stepSource && stepSource->isPlaying()) stepSource->stop();
        if (anim) {
            anim->setBool("Walking", false);
            anim->setBool("Running", false);
        }
    }
}

// Strictly between 2 and 3 the time spent there adds up, and each full second allows one roll for
// strangling; at 2 or less the whip starts at once. The time is kept when the player leaves the
// band, so 0.6 seconds now and 0.4 later make a roll.
void EnemyScript::EleccionAtaque() {
    if (distanciaJugador > 2.f && distanciaJugador < 3.f) {
        if (Atacando || !puedeEstrangular) return;
        if (tiempoEstrangulado < 1.f) tiempoEstrangulado += dt();
        if (tiempoEstrangulado < 1.f) return;
        tiempoEstrangulado = 0;
        // The roll is 0 to 99, so a probability of 30 succeeds for 0 to 29.
        if (eng::Random::Range(0, 100) < probabilidadEstrangular)
            StartRoutine(EstrangularCoroutine());
    } else if (distanciaJugador <= 2.f && !Atacando && puedeAtacar) {
        latigo_ = StartRoutine(AtaqueLatigoCoroutine());
    }
}

// Goes only when unseen, farther than distanciaDesaparecido, present for longer than
// kAparicionMinima and allowed to; the minimum keeps a creature placed far off from vanishing at
// once.
void EnemyScript::DesaparecerSiLejos() {
    if (Visible || distanciaJugador <= distanciaDesaparecido ||
        tiempoDesdeAparecio <= kAparicionMinima || !PuedeDesaparecerDistancia)
        return;
    eng::Log::info("Desaparecio!");
    if (master) master->Desjumpscarear();
    RedibujarSpawn(tiempoSpawnNormal);
    PararSonidos();
    if (master) master->DesaparecioEnemigo();
    gameObject().SetActive(false);
}

// Spreads the limit by half either way, so 60 becomes 30 to 90. Drawing from a base, not from the
// current TiempoMaximo, keeps repeated draws from drifting.
void EnemyScript::RedibujarSpawn(float base) {
    enSpawn->TiempoMaximo = eng::Random::Range(0.5f * base, 1.5f * base);
}

void EnemyScript::PasoHuida() {
    if (!puntoHuida && !EscogerPuntoHuida()) return;
    DejarDeMirar();
    Animar();
    const eng::Vec3 meta = puntoHuida->transform().position();
    if (AgenteActivo()) {
        // Asked again only when the point moved or the path is gone, as a request each frame would
        // repeat the path search.
        if (!eng::math::approximately(pedidoHuida_, meta) || !nav->hasPath()) {
            nav->setDestination(meta);
            pedidoHuida_ = meta;
        }
        MoverAgente(true);
        if (nav->speed < kVelocidadHuidaMaxima) nav->speed += 2.f * dt();
    }
    if (tiempoHuyendo < kTiempoHuida) {
        tiempoHuyendo += dt();
    } else {
        // Past the time limit the creature stays only while all three hold: seen at 20 from the
        // player and 10 from the point it runs on, at 40 from the player it vanishes.
        const bool sigueViendose = Visible &&
                                   eng::math::distance(transform().position(), meta) >= 5.f &&
                                   distanciaJugador <= 30.f;
        if (!sigueViendose) {
            eng::Log::info("Desaparecio!");
            gameObject().SetActive(false);
            return;
        }
    }
}

void EnemyScript::PasoPeleaFinal() {
    // From here on shots take from Salud, so the creature dies in this fight instead of being
    // driven off.
    puedeMorir = true;
    Velocidad();
    Animar();
    Salto();
    EstablecerDestino(Objetivo->transform().position());
    MirarObjetivo();
    // Follows Velocidad, so the puedeCorrer decided here becomes the agent's speed on the next
    // step.
    MemoriaVista();
    if (!AgenteActivo()) return;
    if (distanciaJugador > nav->stoppingDistance + 0.5f) {
        MoverAgente(true);
    } else {
        MirarJugador();
        // Shares latigo_ with the whip, so Exorcisado stops this blow in the same way.
        if (!Atacando) latigo_ = StartRoutine(AtaqueManoCoroutine());
        if (distanciaJugador < nav->stoppingDistance) MoverAgente(false);
    }
}

void EnemyScript::MemoriaVista() {
    if (!EncontroObjetivo()) {
        if (tiempoObjetivo < 3.f) {
            tiempoObjetivo += dt();
            puedeCorrer = true;
        } else {
            puedeCorrer = false;
        }
    } else if (tiempoObjetivo > 0) {
        tiempoObjetivo -= dt();
        puedeCorrer = tiempoObjetivo <= 1.5f;
    } else {
        puedeCorrer = true;
    }
}

// ---- movement and sight -------------------------------------------------------------------

void EnemyScript::EstablecerDestino(const eng::Vec3& destino) {
    if (!AgenteActivo()) return;
    const bool plan = nav->setDestination(destino);
    // With no complete path the creature heads for the last destination that had one, so a player
    // out of reach is followed to where they could last be reached.
    if (!plan || nav->pathStatus() != eng::PathStatus::Complete)
        nav->setDestination(lastObjetivePos);
    else
        lastObjetivePos = destino;
}

// Jumps when the player is near but the path there is incomplete or more than twice the straight
// distance: at 5 away, a path of 11 brings a jump and one of 9 does not.
void EnemyScript::Salto() {
    if (!AgenteActivo() || Saltando || distanciaJugador >= kDistanciaSalto) return;
    // No path yet (just placed, as the final fight's first frame is): the destination is a
    // stale one, nowhere to jump to.
    if (!nav->hasPath()) return;
    bool saltar = nav->pathStatus() != eng::PathStatus::Complete;
    if (!saltar) {
        const std::vector<eng::Vec3>& esquinas = nav->corners();
        float largo = 0;
        for (size_t i = 1; i < esquinas.size(); ++i)
            largo += eng::math::distance(esquinas[i - 1], esquinas[i]);
        saltar = largo > 2.f * distanciaJugador;
    }
    if (saltar) StartRoutine(NuevoSalto(nav->destination()));
}

// Finds the island of the mesh the agent stands on. Without a mesh it gives -1, which EnLaIsla
// reads as no filter.
int EnemyScript::IslaPropia() const {
    auto* sistema = engine().system<eng::NavMeshSystem>();
    const eng::NavMesh* malla = sistema ? sistema->mesh() : nullptr;
    if (!malla) return -1;
    return malla->islandOf(malla->nearest(nav->meshPosition()).poly);
}

bool EnemyScript::EnLaIsla(const eng::Vec3& p, int isla) const {
    // A point off the mesh, or whose mesh point lies on another island, has no complete path
    // from here: skipping it saves a path search that would fail.
    auto* sistema = engine().system<eng::NavMeshSystem>();
    const eng::NavMesh* malla = sistema ? sistema->mesh() : nullptr;
    if (!malla || isla < 0) return true;
    eng::NavPoint punto;
    return malla->reachable(p, punto) && malla->islandOf(punto.poly) == isla;
}

bool EnemyScript::EscogerPuntoHuida() {
    if (!AgenteActivo()) return false;
    // The farthest collider with a complete path. Candidates are tried farthest first (a
    // stable sort keeps the physics order among equals), so the first complete path is the
    // answer and nearer candidates cost no path at all.
    struct Candidato {
        eng::GameObject* objeto;
        float distancia;
    };
    const eng::Vec3 aqui = transform().position();
    const eng::GameObject* jugador = &Objetivo->root();
    const eng::GameObject* propio = &gameObject().root();
    std::vector<Candidato> candidatos;
    // Every collider, trigger volumes included (the level's flee points are small triggers),
    // on every layer but the ground's: its colliders are terrain tiles whose origin lies at a
    // corner below the surface, never a place to run to, and testing them against a 150 m
    // sphere costs more than all the rest of the choice.
    constexpr int kSinPiso = ~(1 << 6);
    for (eng::Collider* c :
         eng::Physics::OverlapSphere(BuscadorPuntoIda->transform().position(), kRadioHuida,
                                     kSinPiso, eng::QueryTriggers::Collide)) {
        eng::GameObject& g = c->gameObject();
        // Compared by root, so colliders on any part of the player or of the creature itself are
        // left out.
        if (&g.root() == jugador || &g.root() == propio) continue;
        const float d = eng::math::distance(aqui, g.transform().position());
        if (d > 0) candidatos.push_back({&g, d});
    }
    std::stable_sort(
        candidatos.begin(), candidatos.end(),
        [](const Candidato& a, const Candidato& b) { return a.distancia > b.distancia; });
    eng::NavPath camino;
    const int isla = IslaPropia();
    const eng::GameObject* probado = nullptr;
    for (const Candidato& c : candidatos) {
        // Colliders of one object share its distance, so the sort tends to put them side by side;
        // a tie with another object only costs a repeated test.
        if (c.objeto == probado) continue; // several colliders of one object: one path
        probado = c.objeto;
        const eng::Vec3 meta = c.objeto->transform().position();
        if (!EnLaIsla(meta, isla)) continue;
        if (nav->computePath(meta, camino) == eng::PathStatus::Complete) {
            puntoHuida = c.objeto;
            return true;
        }
    }
    eng::Log::info("Error! No se pudo determinar un punto de huida!");
    return false;
}

// Three things must hold: the first hit on the line from UlbrCamera to the player's camera is
// tagged Player, that camera falls inside the viewport, and the player is nearer than 16. A line
// that hits nothing counts as not seen.
bool EnemyScript::EncontroObjetivo() {
    if (!UlbrCamera || !master || !master->MainCamera) return false;
    const eng::Vec3 ojo = UlbrCamera->transform().position();
    const eng::Vec3 camara = master->MainCamera->transform().position();
    const eng::Vec3 v = UlbrCamera->worldToViewport(camara);
    auto golpe = eng::Physics::Linecast(ojo, camara);
    return golpe && golpe->collider->compareTag("Player") && v.x > 0 && v.x < 1 && v.y > 0 &&
           v.y < 1 && distanciaJugador < 16.f;
}

void EnemyScript::VerificarVisibilidad() {
    Visible = false;
    for (eng::render::MeshRenderer* bola : visibleBalls) {
        if (!bola || !bola->isVisible()) continue;
        Visible = true;
        if (master) master->SorpresaUlbr();
    }
}

// ---- shield, hits, throws -----------------------------------------------------------------

void EnemyScript::Cubrir() {
    if (!Cubrirse || !fbik) return;
    eng::IkEffector& mano = fbik->leftHand;
    // The weight rises by 4 per second, so the hand is up after about 0.25 seconds, holds while
    // time is left and comes down as fast.
    if (tiempoCubriendo > 0) {
        tiempoCubriendo -= dt();
        if (mano.positionWeight < 1) mano.positionWeight += 4.f * dt();
    } else if (mano.positionWeight > 0) {
        mano.positionWeight -= 4.f * dt();
    }
    mano.rotationWeight = mano.positionWeight;
}

// The time goes to 0 with the weights, or Cubrir would lift the hand again.
void EnemyScript::ResetIK() {
    tiempoCubriendo = 0;
    if (!fbik) return;
    for (eng::IkEffector* e : {&fbik->leftHand, &fbik->rightHand})
        e->positionWeight = e->rotationWeight = 0;
}

void EnemyScript::Disparado(int Daño) {
    const bool atento = EstadoAI == Persiguiendo || EstadoAI == PeleaFinal || Coñazo;
    if (!atento || !puedeSerDisparado) return;
    if (Cubrirse && !Coñazo) tiempoCubriendo = eng::Random::Range(3.f, 6.f);
    // With puedeMorir set the shot counts against Salud alone and ends here, with no head jerk, no
    // loss of Resistencia and no flight.
    if (puedeMorir) {
        Salud = std::max(0, Salud - Daño);
        if (Salud == 0) Morir();
        return;
    }
    if (!haciaAtras && GestoDaño) StartRoutine(DañoCabeza());
    // Clamped, so 2 less 5 gives 0 and not -3, and the test for exactly 0 below holds.
    Resistencia = std::max(0, Resistencia - Daño);
    if (Resistencia == 0) Huir(tiempoSpawnLargo);
}

// Ends the appearance for master and the spawner at once, while the body still runs off and is
// removed later by PasoHuida.
void EnemyScript::Huir(float base) {
    ResetIK();
    puedeCorrer = true;
    CancelInvoke("DejarCorrer");
    if (master) master->Desjumpscarear();
    RedibujarSpawn(base);
    PararSonidos();
    if (master) master->DesaparecioEnemigo();
    if (nav) nav->speed = 7;
    CambiarEstadoAI(Huyendo);
    eng::Log::info("Comenzo a huir!");
}

void EnemyScript::Morir() {
    ResetIK();
    if (master) {
        master->Desjumpscarear();
        PararSonidos();
        master->DesaparecioEnemigo();
    }
    // Update has no step for this state, so the look weight, the agent and the footsteps are
    // stopped by hand below.
    CambiarEstadoAI(Muerte);
    if (look) look->weight = 0;
    if (anim) anim->play("Death");
    if (MuerteSonido) MuerteSonido->play();
    if (AgenteActivo()) nav->setIsStopped(true);
    Muerto = true;
    if (stepSource) stepSource->stop();
    eng::Log::info("Murio!");
}

// A throw makes the creature run for 10 seconds; one that lands while it runs already changes
// nothing, so throws do not prolong it.
void EnemyScript::Molesto() {
    if (puedeCorrer) return;
    puedeCorrer = true;
    CancelInvoke("DejarCorrer");
    Invoke("DejarCorrer", 10);
    eng::Log::info("Molesto al enemigo!");
}

void EnemyScript::Exorcisado() {
    // A dead final boss stays dead.
    if (Muerto || !puedeSerExorcisado) return;
    // A stopped routine cannot tidy up after itself, so the weight of layer 1 and Atacando are
    // reset here.
    if (Atacando) {
        if (anim && anim->layerCount() > 1) anim->setLayerWeight(1, 0);
        StopRoutine(latigo_);
        Atacando = false;
    }
    StartRoutine(ExorcisadoCoroutine());
}

// ---- coming and going ---------------------------------------------------------------------

void EnemyScript::PrepararAparicion(eng::Transform& Ubicacion) {
    // Comes first: OnEnable turns the agent on before the warp, and its resets cannot undo what
    // the callers set afterwards.
    gameObject().SetActive(true);
    if (!nav) nav = get<eng::NavMeshAgent>();
    if (nav) nav->warp(Ubicacion.position());
    transform().setRotation(Ubicacion.rotation());
    EnemyActivo = true;
}

void EnemyScript::Spawnear(eng::Transform& Ubicacion, int nuevoEstadoAI) {
    PrepararAparicion(Ubicacion);
    // OnEnable leaves EstadoAI as it was, so without this a creature that last fled would still be
    // fleeing.
    CambiarEstadoAI(nuevoEstadoAI);
}

void EnemyScript::SpawnearAnimacion(eng::Transform& Ubicacion, const std::string& AnimacionName,
                                    float Duracion, float tiempoJumpscareo, bool ponerCorrer) {
    PrepararAparicion(Ubicacion);
    CambiarEstadoAI(Quieto);
    if (!anim) anim = getInChildren<eng::Animator>(true);
    if (anim) anim->play(AnimacionName);
    Invoke("SpawnearAnimacionParte2", Duracion);
    // A time of 0 means no scare; otherwise the sounds and master's Jumpscarear are set for the
    // same moment.
    if (tiempoJumpscareo != 0) {
        Invoke("ReproducirSonidos", tiempoJumpscareo);
        if (master) master->Invoke("Jumpscarear", tiempoJumpscareo);
    }
    if (ponerCorrer) {
        maxTiempoVisible = eng::Random::Range(1.f, 3.f);
        tiempoVisible = 0;
        puedeCorrer = true;
        // Counted from now and not from the end of the animation: a Duracion of 4 with a draw of 6
        // leaves 2 seconds of running after it.
        Invoke("DejarCorrer", eng::Random::Range(5.f, 10.f));
    }
}

// Takes the same way out as DesaparecerSiLejos, step by step but without its conditions, so a
// change to one belongs in the other.
void EnemyScript::DesaparecerEnemigoManualmente() {
    if (master) master->Desjumpscarear();
    RedibujarSpawn(tiempoSpawnNormal);
    PararSonidos();
    if (master) master->DesaparecioEnemigo();
    gameObject().SetActive(false);
}

// ---- ragdoll ------------------------------------------------------------------------------

void EnemyScript::ActivarRagdoll() {
    // The rig, the animator and the agent all move the body, so they go off before the rigidbodies
    // are released to physics.
    if (fbik) fbik->setEnabled(false);
    if (anim) anim->setEnabled(false);
    if (nav) nav->setEnabled(false);
    for (eng::Rigidbody* r : RigidsRagdoll)
        if (r) r->isKinematic = false;
}

// Makes the bodies kinematic again and no more: the rig, the animator and the agent stay as they
// are.
void EnemyScript::DesactivarRagdoll() {
    for (eng::Rigidbody* r : RigidsRagdoll)
        if (r) r->isKinematic = true;
}
