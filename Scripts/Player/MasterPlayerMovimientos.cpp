// The player hub's scripted moves: the navigation walk, the turn, the head look-at, the hand
// reach request, and the scare effects (three camera filters and the white flash).
#include "Controllers/PrefsManager.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/DariveAnim.hpp"
#include "Player/IKPlayer.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"
#include "Player/StaminaScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/head_look_at.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/nav/agent.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/filters.hpp"
#include "engine/ui/image.hpp"

namespace {

// Compared with a strict less-than in two places: the straight-line distance to the agent's
// destination, and the distance left on a partial path.
constexpr float kLlegada = 0.25f;

float dt() {
    return eng::Time::deltaTime();
}

} // namespace

// ---- navigation walk ----------------------------------------------------------------------

void MasterPlayer::NuevaDireccionNav(eng::Transform& nuevaDireccion, bool puedeCorrer) {
    // The flags are cleared before StartRoutine because Caminar takes its first step inside that
    // call and may already report arrival or failure; clearing them afterwards would erase the
    // result. ActivarNav also has to come first, since Caminar quits at once on a disabled agent.
    navCorrer = puedeCorrer;
    navLlegoDestino = false;
    navSinCamino = false;
    ActivarNav();
    StartRoutine(Caminar(&nuevaDireccion.gameObject()));
}

bool MasterPlayer::Llego(const eng::Vec3& meta) const {
    return eng::math::distance(transform().position(), meta) < kLlegada;
}

eng::Routine MasterPlayer::Caminar(eng::Ref<eng::GameObject> destino) {
    eng::NavMeshAgent& agente = *playerNav;
    bool pedido = false;
    eng::Vec3 pedida{0};
    for (;;) {
        // This exit leaves navLlegoDestino and navSinCamino as they stand, so a cancelled walk
        // reports neither arrival nor failure.
        if (!agente.enabled()) co_return; // DesactivarNav mid-walk: the walk is called off
        if (!destino) break;
        const eng::Vec3 meta = destino->transform().position();
        // A new path is requested only when the target has moved. The pedido flag forces the first
        // request: pedida starts at zero, so a target at the origin would otherwise look as if it
        // had been requested already.
        if (!pedido || !eng::math::approximately(pedida, meta)) {
            // The agent plans to the mesh point nearest the target: an off-mesh target is
            // reached at that point.
            pedido = agente.setDestination(meta);
            pedida = meta;
            if (!pedido) break;
        }
        if (agente.isStopped()) agente.setIsStopped(false);
        // Read again each frame, so a change to navCorrer or to the movement speeds, such as the
        // slowdown in EsperarManos, takes effect in the middle of a walk.
        agente.speed = navCorrer ? move->maxSpeed : move->baseSpeed;
        AnimarCaminata();
        if (Llego(agente.destination())) {
            barAnim->ResetAnim();
            navLlegoDestino = true;
            co_await eng::NextFrame();
            co_return;
        }
        // A partial path ends short of the target: once at its end there is nowhere to go.
        const bool sinSalida = agente.pathStatus() == eng::PathStatus::Invalid ||
                               (agente.pathStatus() == eng::PathStatus::Partial &&
                                agente.remainingDistance() < kLlegada);
        if (sinSalida) break;
        co_await eng::NextFrame();
    }
    // Reached when the target is gone, the request is refused or the path is a dead end. The log
    // shows the last position requested, or zero if there was none. navLlegoDestino is raised here
    // too, so that callers polling it stop waiting; navSinCamino tells them it was a failure.
    eng::Log::error("Error! No hay camino hasta el destino del jugador en " +
                    eng::math::toString(pedida));
    barAnim->ResetAnim();
    navSinCamino = true;
    navLlegoDestino = true;
}

void MasterPlayer::AnimarCaminata() {
    if (!barAnim->anim) return;
    const float fijada = playerNav->speed;
    // Walking means moving at more than a fifth of the set speed: at speed 3, a velocity of 0.5
    // gives 0.17 and counts as standing, 0.9 gives 0.3 and counts as walking. The first test keeps
    // a zero speed out of the division.
    const bool anda = fijada > 0 && glm::length(playerNav->velocity()) / fijada > 0.2f;
    barAnim->anim->setBool("Walking", anda);
    // Exact equality works because Caminar assigns maxSpeed to the agent unchanged.
    barAnim->anim->setBool("Running", anda && fijada == move->maxSpeed);
}

// ---- turning and the head look-at ---------------------------------------------------------

void MasterPlayer::GirarPlayer(eng::Transform& Direccion, float velocidadGirado) {
    eng::Vec3 hacia = Direccion.position() - transform().position();
    // Dropping the height keeps the body upright. A target directly above or below then leaves
    // almost no vector, which gives no direction to face, so the turn is skipped.
    hacia.y = 0;
    if (eng::math::sqrMagnitude(hacia) < 1e-10f) return;
    StartRoutine(Girar(transform().rotation(), eng::math::lookRotation(hacia, eng::math::Up),
                       velocidadGirado));
}

eng::Routine MasterPlayer::Girar(eng::Quat desde, eng::Quat hacia, float velocidad) {
    // Both rotations are fixed at the start, so a target that moves later is not followed.
    // velocidad must be positive or i never reaches 1; a value of 2 takes half a second.
    for (float i = 0; i < 1; i += dt() * velocidad) {
        transform().setRotation(eng::math::slerp(desde, hacia, i));
        co_await eng::NextFrame();
    }
    // The loop stops short of i = 1, so the exact final rotation is set here.
    transform().setRotation(hacia);
}

void MasterPlayer::PlayerMirar(eng::Transform& Ubicacion) {
    if (!playerLookAt) return;
    playerLookAt->setTarget(&Ubicacion);
    // Starting from zero weight lets SubirMirada blend the look in over about half a second
    // instead of snapping the head round.
    playerLookAt->weight = 0;
    playerLookAt->setEnabled(true);
    StartRoutine(SubirMirada());
}

eng::Routine MasterPlayer::SubirMirada() {
    while (playerLookAt->weight < 1) {
        playerLookAt->weight += 2 * dt();
        co_await eng::NextFrame();
    }
}

void MasterPlayer::PlayerMirarOtraCosa(eng::Transform& nuevaUbicacion) {
    if (!playerLookAt || !playerLookAt->targetTransform()) return;
    // The look-at keeps its target: MoverMirada slides that target object itself toward the new
    // place, so the transform given to PlayerMirar changes position.
    StartRoutine(
        MoverMirada(playerLookAt->targetTransform()->position(), &nuevaUbicacion.gameObject()));
}

eng::Routine MasterPlayer::MoverMirada(eng::Vec3 desde, eng::Ref<eng::GameObject> hacia) {
    for (float f = 0; f < 1; f += 2 * dt()) {
        eng::Transform* objetivo = playerLookAt->targetTransform();
        // Clearing the look-at target, as ForzarDesactivarPlayerMirar does, ends a slide in
        // progress.
        if (!objetivo || !hacia) co_return;
        objetivo->setPosition(eng::math::lerp(desde, hacia->transform().position(), f));
        co_await eng::NextFrame();
    }
}

void MasterPlayer::DesactivarPlayerMirar() {
    if (playerLookAt) StartRoutine(BajarMirada());
}

eng::Routine MasterPlayer::BajarMirada() {
    while (playerLookAt->weight > 0) {
        playerLookAt->weight -= 2 * dt();
        co_await eng::NextFrame();
    }
    ForzarDesactivarPlayerMirar();
}

void MasterPlayer::ForzarDesactivarPlayerMirar() {
    if (!playerLookAt) return;
    playerLookAt->setTarget(nullptr);
    playerLookAt->weight = 0;
    playerLookAt->setEnabled(false);
}

// ---- hand reach ---------------------------------------------------------------------------

void MasterPlayer::NuevaInteraccionManos(eng::Transform& ubicacion, bool persistente,
                                         bool rotarMano) {
    ik->NuevaInteraccion(ubicacion, persistente);
    // Only ever raised here; EsperarManos lowers it once the hand is back.
    if (rotarMano) ik->rotarManos = true;
    StartRoutine(EsperarManos());
}

eng::Routine MasterPlayer::EsperarManos() {
    ray->PuedeInteractuar = false;
    co_await eng::NextFrame();
    // Read one frame after the request, then kept: the loop below watches this same hand until its
    // state returns to 0. Anything other than 1 on the right means the left is watched.
    const bool derecha = ik->RHandState == 1;
    ray->PuedeInteractuar = false;
    move->canRun = false;
    // Saved for the restore at the end: a base speed of 3 drops to 1 during the reach and returns
    // to 3.
    const float velocidad = move->baseSpeed;
    move->baseSpeed = velocidad / 3;
    while ((derecha ? ik->RHandState : ik->LHandState) != 0)
        co_await eng::NextFrame();
    co_await eng::NextFrame();
    ray->PuedeInteractuar = true;
    move->canRun = true;
    move->baseSpeed = velocidad;
    ik->rotarManos = false;
}

// ---- scare effects ------------------------------------------------------------------------

MasterPlayer::Filtros MasterPlayer::LeerFiltros() const {
    // A missing filter leaves its slots at zero. The slot order must match PonerFiltros.
    Filtros f;
    if (JumpFX1) {
        f.v[0] = JumpFX1->speed;
        f.v[1] = JumpFX1->fade;
    }
    if (JumpFX2) {
        f.v[2] = JumpFX2->amount;
        f.v[3] = JumpFX2->dirtAmount;
    }
    if (JumpFX3) f.v[4] = JumpFX3->offset;
    return f;
}

void MasterPlayer::PonerFiltros(const Filtros& f, float escala) {
    if (JumpFX1) {
        JumpFX1->speed = f.v[0] * escala;
        JumpFX1->fade = f.v[1] * escala;
    }
    if (JumpFX2) {
        JumpFX2->amount = f.v[2] * escala;
        JumpFX2->dirtAmount = f.v[3] * escala;
    }
    if (JumpFX3) JumpFX3->offset = f.v[4] * escala;
}

void MasterPlayer::EncenderFiltros(bool encendidos) {
    if (JumpFX1) JumpFX1->setEnabled(encendidos);
    if (JumpFX2) JumpFX2->setEnabled(encendidos);
    if (JumpFX3) JumpFX3->setEnabled(encendidos);
}

void MasterPlayer::Jumpscarear() {
    // Rafaga sets this flag within the StartRoutine call and only a completed ApagarFiltros clears
    // it, so repeated scares are ignored until then.
    if (Jumpscareado) return;
    // Low stamina gets a lift: 0.4 becomes 0.7, while 0.5 stays unchanged.
    if (stamina && stamina->stamina < 0.5f) stamina->stamina += 0.3f;
    StartRoutine(Rafaga(++jumpscare_));
    if (!prefs || prefs->fotosensible == 0) StartRoutine(Destello());
}

eng::Routine MasterPlayer::Rafaga(int generacion) {
    Jumpscareado = true;
    PonerFiltros(filtrosEscena_, 0);
    EncenderFiltros(true);
    // f advances before it is used, so with 0.02 s frames the first scale is 0.2. The clamp stops
    // a long frame from pushing the peak beyond twice the scene strength. A newer number ends both
    // loops.
    for (float f = 0; f < 1 && generacion == jumpscare_;) {
        f += 5 * dt();
        PonerFiltros(filtrosEscena_, 2 * eng::math::clamp01(f));
        co_await eng::NextFrame();
    }
    for (float f = 0; f < 1 && generacion == jumpscare_;) {
        f += 5 * dt();
        PonerFiltros(filtrosEscena_, eng::math::lerp(2.f, 1.f, f));
        co_await eng::NextFrame();
    }
}

void MasterPlayer::Desjumpscarear() {
    StartRoutine(ApagarFiltros(++jumpscare_));
}

eng::Routine MasterPlayer::ApagarFiltros(int generacion) {
    // Fades from wherever the filters stand, but always back to the scene's values: a
    // fade that starts in the middle of another never takes half-faded values as its own.
    const Filtros desde = LeerFiltros();
    // Only the fade that still holds the latest number reaches the final branch; a superseded one
    // leaves the filters and Jumpscareado to its successor.
    for (float f = 1; generacion == jumpscare_; f -= 5 * dt()) {
        if (f <= 0) {
            // Scene values are put back in the same step that switches the filters off, so they
            // are stored for later without a full-strength frame showing.
            PonerFiltros(filtrosEscena_, 1);
            EncenderFiltros(false);
            Jumpscareado = false;
            co_return;
        }
        // Scales the captured values: a fade begun at 1.6 times scene strength stands at 0.8 times
        // when f is 0.5.
        PonerFiltros(desde, eng::math::clamp01(f));
        co_await eng::NextFrame();
    }
}

eng::Routine MasterPlayer::Destello() {
    if (!Whitescreen) co_return;
    auto* blanco = Whitescreen->get<eng::ui::Image>();
    Whitescreen->SetActive(true);
    blanco->color.a = 0;
    while (blanco->color.a < 1) {
        blanco->color.a += 7 * dt();
        co_await eng::NextFrame();
    }
    // The still picture is set up only once the white has reached full alpha, which covers the
    // switch. Without a picture, the white flash runs alone.
    eng::ui::RawImage* foto = CamJumpRender ? CamJumpRender->get<eng::ui::RawImage>() : nullptr;
    if (foto) {
        CamJumpRender->SetActive(true);
        foto->color = eng::Color(1, 1, 1, 1);
        if (auto* cam = MainCamera->get<eng::render::Camera>()) cam->renderInto(jumpRender);
    }
    while (blanco->color.a > 0) {
        blanco->color.a -= 7 * dt();
        // The picture shares the white's alpha, so both fade out together in about a seventh of a
        // second.
        if (foto) foto->color.a = blanco->color.a;
        co_await eng::NextFrame();
    }
    Whitescreen->SetActive(false);
    if (CamJumpRender) CamJumpRender->SetActive(false);
}
