// The creature's timed sequences: the jumpscare and its sounds, the whip and hand strikes,
// the strangling with the player's struggle and the two escapes, the head jerk when hit and
// the exorcism. Each runs on game time as a routine of the creature and marks itself in
// the fields the per-frame step reads (Atacando, haciaAtras, Coñazo, the hub's estrangulado).
#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"
#include "Enemy/EnemyScript.hpp"
#include "Enemy/EnemySpawner.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Armas/RevolverScript.hpp"
#include "Player/DariveAnim.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/StaminaScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/ik_rig.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/nav/agent.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>

namespace {

// Animator layer the strikes play on; Golpe raises its weight for the swing and takes it back to 0
// afterwards.
constexpr int kCapaAtaque = 1;
// Ceiling for the spawner's tiempoExorcisado. One exorcism adds 360 to 420, so repeated ones can't
// pile up past this value.
constexpr float kBloqueoExorcismo = 420.f;

float dt() {
    return eng::Time::deltaTime();
}

// The struggle prompt's ending, after "Press <key> repeatedly"; the leading blank is kept.
constexpr textos::Texto kSoltarte = {
    " para soltarte",   " to release",          " para se soltar",  " per liberarti",
    " pour te libérer", " um dich zu befreien", " чтобы вырваться", " 来挣脱",
    " で振りほどけ",    " 눌러서 벗어나세요"};

const textos::Registro kFilas({{"EnemyScriptAtaques.cpp", "kSoltarte", &kSoltarte}});

} // namespace

// ---- jumpscare and sounds -----------------------------------------------------------------

void EnemyScript::Jumpscarear() {
    // The strangling loop calls this every frame, so these conditions decide whether the sounds
    // start over. The range is exclusive: at exactly 25 nothing happens.
    if (!puedeJumpscarear || !Visible || !master || master->Jumpscareado ||
        distanciaJugador >= 25.f)
        return;
    ReproducirSonidos();
    master->Jumpscarear();
}

void EnemyScript::ReproducirSonidos() {
    // The empty check protects the random index below, which would have no valid element to pick.
    if (jumpStartSource && !jumpStarts.empty()) {
        jumpStartSource->setClip(jumpStarts[size_t(eng::Random::Range(0, int(jumpStarts.size())))]);
        jumpStartSource->play();
    }
    if (jumpLoopSource) {
        jumpLoopSource->play();
        DesatenuarSource(*jumpLoopSource);
    }
    if (gruntSource) gruntSource->play();
}

void EnemyScript::PararSonidos() {
    for (eng::AudioSource* s : {jumpLoopSource, jumpStartSource, gruntSource})
        if (s) s->stop();
}

void EnemyScript::DesatenuarSource(eng::AudioSource& s) {
    // A fade already under way on this source knows its true volume.
    float volumen = s.volume;
    // Mid-fade, s.volume holds a partial value. With a true volume of 0.8 and the fade 0.3 s in,
    // it reads 0.24; fading back to that would leave the source quiet for good.
    for (const FundidoEnCurso& f : fundidos_)
        if (f.fuente.get() == &s) volumen = f.volumen;
    StartRoutine(Fundido(&s, volumen));
}

// Ramps the source linearly from silence to volumen over one second of game time. The source must
// exist on entry; afterwards it is checked again each frame.
eng::Routine EnemyScript::Fundido(eng::Ref<eng::AudioSource> fuente, float volumen) {
    // Recorded before the volume drops to 0, so the true value is already stored if the creature
    // is deactivated mid-fade.
    fundidos_.push_back({fuente, volumen});
    fuente->volume = 0;
    for (float t = 0; t < 1.f; t += dt()) {
        if (!fuente) break;
        fuente->volume = eng::math::clamp01(t) * volumen;
        co_await eng::NextFrame();
    }
    // The loop stops without writing a value for t >= 1, so the exact volume is set here.
    if (fuente) fuente->volume = volumen;
    std::erase_if(fundidos_, [&](const FundidoEnCurso& f) { return f.fuente == fuente; });
}

void EnemyScript::restaurarFundidos() {
    // Deactivation stops the fades: give each source its whole volume back.
    for (FundidoEnCurso& f : fundidos_)
        if (f.fuente) f.fuente->volume = f.volumen;
    // A stopped fade never reaches its own removal, and a leftover entry would feed an outdated
    // volume to the next DesatenuarSource.
    fundidos_.clear();
}

// ---- strikes ------------------------------------------------------------------------------

eng::Routine EnemyScript::AtaqueLatigoCoroutine() {
    // Not a coroutine itself: it hands back Golpe's routine, so there is no extra layer to wait
    // on.
    return Golpe(true);
}

eng::Routine EnemyScript::AtaqueManoCoroutine() {
    return Golpe(false);
}

// One strike: the layer fades in over about 0.2 s, a short wind-up follows, the hit is tested
// once, and the layer fades out 0.6 s later. The whip lands roughly 0.4 s after the start and the
// hand roughly 0.5 s, which gives the player time to step out of reach.
eng::Routine EnemyScript::Golpe(bool latigo) {
    if (latigo && puedeJumpscarear && !master->Jumpscareado) Jumpscarear();
    Atacando = true;
    anim->play("Attack", kCapaAtaque);
    float w = 0;
    while (w < 1) {
        w += 5.f * dt();
        anim->setLayerWeight(kCapaAtaque, w);
        co_await eng::NextFrame();
    }
    if (latigo && LatigoSound) LatigoSound->play();
    co_await eng::Seconds(latigo ? 0.2f : 0.3f);
    // With the default distanciaMinimaAtaque of 2.2 the whip reaches 2.2 and the hand 1.75. The
    // distance is compared after the wind-up, not when the attack was chosen.
    const float alcance = distanciaMinimaAtaque - (latigo ? 0.f : 0.45f);
    if (distanciaJugador < alcance && master) {
        eng::Log::info("Ataco al jugador!");
        master->Atacado("latigo", DañoHecho, 0.35f);
    }
    co_await eng::Seconds(0.6f);
    while (w > 0) {
        w -= 5.f * dt();
        // The last step usually overshoots: 0.05 minus 0.08 would give a negative weight, hence
        // the floor at 0.
        anim->setLayerWeight(kCapaAtaque, std::max(0.f, w));
        co_await eng::NextFrame();
    }
    Atacando = false;
    // Tested only once the swing has faded out, so the animation finishes before a dead player
    // puts the creature in its still state.
    if (master && master->Muerto) {
        master->Desjumpscarear();
        PararSonidos();
        CambiarEstadoAI(Quieto);
    }
}

// ---- strangling ---------------------------------------------------------------------------

void EnemyScript::PonerManoDerecha(float peso) {
    fbik->rightHand.positionWeight = fbik->rightHand.rotationWeight = peso;
}

// Null when there is no revolver, when the tagged object lacks its script, or when Municion is 0.
// EstrangularCoroutine then takes the bare-handed escape.
eng::GameObject* EnemyScript::RevolverCargado() const {
    eng::GameObject* revolver = master->inv->ObjetoTag("Revolver");
    if (!revolver) return nullptr;
    const RevolverScript* r = revolver->get<RevolverScript>();
    if (!r) {
        eng::Log::error("EnemyScript: '" + revolver->name() +
                        "' is tagged \"Revolver\" but has no RevolverScript");
        return nullptr;
    }
    return r->Municion != 0 ? revolver : nullptr;
}

void EnemyScript::Soltar(bool muerte) {
    // Also how a deactivation lets go: no escape, no stun, control back.
    MasterPlayer* jugador = sujetado_.get();
    // Cleared before anything else, so a second call finds nobody held and changes nothing.
    sujetado_.reset(nullptr);
    if (!jugador) return;
    if (ViñetaEstrangulamiento) ViñetaEstrangulamiento->setEnabled(false);
    if (jugador->EstrangulamientoSound) jugador->EstrangulamientoSound->stop();
    jugador->ActivarCamMov();
    jugador->ActivarInteraccion();
    jugador->estrangulado = false;
    if (fbik) {
        fbik->rightHand.target = objetivoManoPrevio_;
        // After a death the hand keeps its current weight; in the other case it drops at once,
        // with no fade.
        if (!muerte) PonerManoDerecha(0);
    }
}

// Runs in phases: take hold, pull in for a quarter of a second, struggle until one meter fills,
// then either kill the player or play an escape followed by a stun. The state, the agent and the
// hand's target are borrowed at the start and must be given back on both endings.
eng::Routine EnemyScript::EstrangularCoroutine() {
    eng::Log::info("Comenzo a Estrangular!");
    if (puedeJumpscarear && !master->Jumpscareado) Jumpscarear();
    master->estrangulado = true;
    // From here until it is reset, Soltar can give the player control back if the sequence is cut
    // short.
    sujetado_ = master;
    master->inv->ResetInv();
    // The order matters: the old state is read before Quieto overwrites it, and the counter after
    // that write, so the routine's own change doesn't count as someone else's.
    const int previo = EstadoAI;
    CambiarEstadoAI(Quieto);
    const int escrituras = escriturasEstado_;
    master->DesactivarCamMov();
    master->GirarPlayer(transform(), 5);
    master->DesactivarInteraccion(false);
    // The pull below sets the transform directly, so the agent stays off until the grip ends.
    nav->setEnabled(false);
    anim->play("Estrangulando");
    const eng::Vec3 P = transform().position();
    // Midpoint between the two, fixed before the pull: from 3 m apart the creature advances 1.5 m.
    const eng::Vec3 M = (P + Objetivo->transform().position()) * 0.5f;
    // Must be saved before the neck becomes the target; Soltar and Escape both put it back.
    objetivoManoPrevio_ = fbik->rightHand.target;
    fbik->rightHand.setTarget(master->Cuello ? &master->Cuello->transform() : nullptr);
    master->barAnim->anim->play("Estrangulado");
    if (master->EstrangulamientoSound) master->EstrangulamientoSound->play();
    GenerateText();

    for (float f = 0; f < 1;) {
        f += 4.f * dt();
        PonerManoDerecha(f);
        transform().setPosition(P + (M - P) * eng::math::clamp01(f));
        co_await eng::NextFrame();
    }

    eng::Ref<eng::GameObject> revolver;
    ViñetaEstrangulamiento->setEnabled(true);
    ViñetaEstrangulamiento->color.a = 0;
    for (;;) {
        // Retried each frame, so a jumpscare refused at the start, for range or visibility, can
        // still happen during the grip.
        Jumpscarear();
        // Tested before the meter grows, so death comes on the frame after it fills. A click on
        // the filling frame can still free the player.
        if (porcentajeEstrangulado >= 1) {
            eng::Log::info("Estrangulado, F");
            master->ray->NoInteraccion();
            nav->setEnabled(true);
            Soltar(true);
            master->Atacado("otro", -9999, 0);
            co_return;
        }
        // Starting from 0, the player has about 5 seconds.
        porcentajeEstrangulado += 0.2f * dt();
        ViñetaEstrangulamiento->color.a = eng::math::clamp01(porcentajeEstrangulado);
        if (input->clickOnce) {
            // Without decay it takes 13 clicks, as 12 give 0.96 and 13 give 1.04. Frames without a
            // click drain 0.2 per second, so 8 clicks a second net roughly 0.44 and free the
            // player in a little over 2 seconds.
            porcentajeSoltado += 0.08f;
            if (porcentajeSoltado > 1) {
                eng::Log::info("Se solto");
                // Looked up at the moment of release; the result picks both the escape animation
                // and the length of the stun.
                revolver = RevolverCargado();
                break;
            }
        } else if (porcentajeSoltado > 0) {
            porcentajeSoltado = std::max(0.f, porcentajeSoltado - 0.2f * dt());
        }
        master->ray->InfoText->text = presionaSoltar;
        master->ray->radialBar->fillAmount = porcentajeSoltado;
        co_await eng::NextFrame();
    }

    master->estrangulado = false;
    porcentajeEstrangulado = porcentajeSoltado = tiempoEstrangulado = 0;
    ViñetaEstrangulamiento->setEnabled(false);
    // Noted now because the reference may read null by the time the escape ends.
    const bool conRevolver = bool(revolver);
    co_await StartRoutine(Escape(revolver));
    // Control back; the stunned creature takes hits in any state.
    master->ActivarCamMov();
    master->ActivarInteraccion();
    nav->setEnabled(true);
    // Held through the whole escape, so a deactivation during it still returns control to the
    // player. Only now is there nothing left to release.
    sujetado_.reset(nullptr);
    Coñazo = true;
    if (master->stamina) master->stamina->stamina = std::min(1.f, master->stamina->stamina + 0.5f);
    // The rate is per second: 0.25 stuns for about 4 seconds after a shot, 0.5 for about 2 after a
    // blow.
    co_await StartRoutine(Aturdimiento(conRevolver ? 0.25f : 0.5f, previo, escrituras));
}

eng::Routine EnemyScript::Escape(eng::Ref<eng::GameObject> revolver) {
    eng::Animator& cuerpo = *master->barAnim->anim;
    if (revolver) {
        cuerpo.play("EstranguladoRevolver");
        revolver->SetActive(true);
        co_await eng::Seconds(0.5f);
        // The revolver may have been destroyed during the wait, so the reference is tested again.
        if (revolver) {
            if (auto* a = revolver->get<eng::Animator>()) a->play("Disparo");
            const RevolverScript* r = revolver->get<RevolverScript>();
            if (r && !r->sonidoPrefab.empty()) {
                eng::Scene& escena = gameObject().scene();
                // The shot's sound is an object of its own, removed after 5 seconds, so it isn't
                // cut when the revolver is hidden about half a second later.
                if (eng::GameObject* s =
                        escena.instantiate(r->sonidoPrefab, revolver->transform().position(),
                                           revolver->transform().rotation(), nullptr))
                    escena.destroy(*s, 5);
            }
        }
    } else {
        cuerpo.play("EstranguladoCoñazo");
        co_await eng::Seconds(0.6f);
        if (master->Coñazo) master->Coñazo->play();
    }
    if (master->EstrangulamientoSound) master->EstrangulamientoSound->stop();
    for (float f = 1; f > 0;) {
        f -= 5.f * dt();
        PonerManoDerecha(std::max(0.f, f));
        co_await eng::NextFrame();
    }
    // Restored only once the weight has reached 0, so the hand doesn't jump to the old target.
    fbik->rightHand.target = objetivoManoPrevio_;
    anim->setBool("Agonia", true);
    co_await eng::Seconds(revolver ? 0.3f : 0.2f);
    if (revolver) revolver->SetActive(false);
}

// Holds the creature stunned for 1/ritmo seconds, then restores the state it had before the
// strangling. A flight or an exorcism ends it early, and neither has its state overwritten.
eng::Routine EnemyScript::Aturdimiento(float ritmo, int estadoPrevio, int escrituras) {
    for (float f = 0; f < 1;) {
        f += ritmo * dt();
        if (EstadoAI == Huyendo) {
            anim->setBool("Agonia", false);
            Coñazo = false;
            co_return;
        }
        // An exorcism clears this flag and drives Agonia itself, so the animation is left alone
        // here.
        if (!puedeSerExorcisado) {
            Coñazo = false;
            co_return;
        }
        co_await eng::NextFrame();
    }
    Coñazo = false;
    // Someone else set a state meanwhile (a dance, a flight, a cutscene): theirs stands.
    if (Vigente(escrituras)) CambiarEstadoAI(estadoPrevio);
    anim->setBool("Agonia", false);
    master->puedeDisparar = true;
    master->recargando = false;
}

// ---- head jerk, jump, exorcism ------------------------------------------------------------

eng::Routine EnemyScript::DañoCabeza() {
    // A quick jerk: about 0.1 s up at 10 per second and 0.125 s back at 8, with rotation following
    // the position weight.
    haciaAtras = true;
    while (headik->positionWeight < 1) {
        headik->positionWeight += 10.f * dt();
        headik->rotationWeight = headik->positionWeight;
        co_await eng::NextFrame();
    }
    while (headik->positionWeight > 0) {
        headik->positionWeight -= 8.f * dt();
        headik->rotationWeight = headik->positionWeight;
        co_await eng::NextFrame();
    }
    haciaAtras = false;
}

// Direccion is the landing point in world space, not a direction. The jump takes one second with
// the agent off.
eng::Routine EnemyScript::NuevoSalto(eng::Vec3 Direccion) {
    eng::Log::info("Dio un salto!");
    Saltando = true;
    eng::Scene& escena = gameObject().scene();
    eng::GameObject& inicio = escena.createObject("UlbrStartPos");
    inicio.transform().setPosition(transform().position());
    eng::GameObject& fin = escena.createObject("UlbrEndPos");
    fin.transform().setPosition(Direccion);
    // Kept in a field rather than only in locals, so the marks stay reachable if the routine is
    // stopped mid-jump.
    marcasSalto_ = {&inicio, &fin};
    const int previo = EstadoAI;
    CambiarEstadoAI(Quieto);
    const int escrituras = escriturasEstado_;
    nav->setEnabled(false);
    if (anim) anim->setBool("Salto", true);
    MirarJugador();
    for (float t = 0; t < 1;) {
        t += dt();
        // The flag is a short pulse: set at take-off and dropped after a tenth of a second.
        if (t > 0.1f && anim) anim->setBool("Salto", false);
        transform().setPosition(
            eng::math::slerp(inicio.transform().position(), fin.transform().position(), t));
        co_await eng::NextFrame();
    }
    if (Vigente(escrituras)) CambiarEstadoAI(previo);
    nav->setEnabled(true);
    for (auto& marca : marcasSalto_)
        if (marca) escena.destroy(*marca, 2);
    marcasSalto_.clear();
    Saltando = false;
}

eng::Routine EnemyScript::ExorcisadoCoroutine() {
    // The final fight survives an exorcism: it pauses and goes on, with no flight.
    const bool pelea = EstadoAI == PeleaFinal;
    // Read before the line further down sets PuedeDesaparecerDistancia to false; a final fight
    // gets its own value back, other states end with true.
    desaparecerTrasExorcismo_ = pelea ? PuedeDesaparecerDistancia : true;
    exorcizando_ = true;
    CambiarEstadoAI(Quieto);
    if (anim) anim->setBool("Agonia", true);
    puedeSerExorcisado = puedeSerDisparado = PuedeDesaparecerDistancia = false;
    ResetIK();
    puedeCorrer = true;
    // A pending DejarCorrer would switch running off again in the middle of the flight.
    CancelInvoke("DejarCorrer");
    PararSonidos();
    if (master) master->DesaparecioEnemigo();
    RedibujarSpawn(tiempoSpawnLargo);
    if (SonidoExorciso) SonidoExorciso->play();
    for (eng::ParticleSystem* p : ParticulasExorciso)
        if (p) p->play();
    // With 100 left and a roll of 380 the sum is 480, stored as 420.
    enSpawn->tiempoExorcisado =
        std::min(kBloqueoExorcismo, enSpawn->tiempoExorcisado + eng::Random::Range(360.f, 420.f));
    // For these 4 seconds the creature can be neither shot nor exorcised again; both flags return
    // below.
    co_await eng::Seconds(4);
    if (master) master->Desjumpscarear();
    if (nav) nav->speed = 10;
    if (anim) anim->setBool("Agonia", false);
    puedeSerExorcisado = puedeSerDisparado = true;
    PuedeDesaparecerDistancia = desaparecerTrasExorcismo_;
    exorcizando_ = false;
    CambiarEstadoAI(pelea ? PeleaFinal : Huyendo);
}

// ---- struggle prompt ----------------------------------------------------------------------

bool EnemyScript::SufijoSoltar(int langIndex, std::string& sufijo) {
    // On failure sufijo is left untouched, and GenerateText then keeps the previous prompt.
    auto texto = textos::Elegir(kSoltarte, langIndex);
    if (!texto) return false;
    sufijo = std::string(*texto);
    return true;
}

// Rebuilt at the start of each strangling, so the prompt follows the current language. The input's
// own text is refreshed first, before PresRep is read.
void EnemyScript::GenerateText() {
    input->GenerateText();
    std::string sufijo;
    if (SufijoSoltar(lang->LangIndex, sufijo)) presionaSoltar = input->PresRep + sufijo;
}
