/*
 * Central state of the player: it switches the other player components on and off and runs the
 * in-game screen, the blessing, damage and death. Update handles only the screen keys and the
 * blessing timer; the rest is called from elsewhere, and whatever takes time goes on as a routine.
 * The boolean flags tie these together, since one part sets them and another tests them. They are
 * plain switches and not counters, so a single Activar call undoes any number of Desactivar calls.
 */
#include "Player/MasterPlayer.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/GameInput.hpp"
#include "Controllers/PrefsManager.hpp"
#include "Cutscenes/MuerteCutscene.hpp"
#include "Naturaleza/ClimaController.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Otros/PosAndRotCopier.hpp"
#include "Player/DariveAnim.hpp"
#include "Player/FPSMouse.hpp"
#include "Player/IKPlayer.hpp"
#include "Player/PlayerMovement.hpp"
#include "Player/StaminaScript.hpp"
#include "UI/BlackscreenScript.hpp"
#include "UI/DialogScript.hpp"
#include "UI/InventoryCanvasScript.hpp"
#include "UI/NotaController.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/head_look_at.hpp"
#include "engine/app/input_script.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/nav/agent.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/filters.hpp"
#include "engine/render/renderer.hpp"

#include <algorithm>

ENG_REGISTER(MasterPlayer)

namespace {
// The player's part of the state dumps of scripted runs.
const bool volcadoRegistrado = [] {
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        // Only the first MasterPlayer found is reported; a scene without one gets no "player"
        // entry.
        const MasterPlayer* hub = escena.findFirst<MasterPlayer>();
        if (!hub) return;
        const eng::Transform& t = hub->transform();
        eng::Vec3 p = t.position();
        eng::Vec3 e = t.eulerAngles();
        j["player"] = {{"position", {p.x, p.y, p.z}},
                       {"rotation", {e.x, e.y, e.z}},
                       {"Salud", hub->Salud},
                       {"DondeEsta", hub->DondeEsta},
                       {"Muerto", hub->Muerto}};
        if (const InventoryScript* inv = hub->inv) {
            eng::Json slots = eng::Json::array();
            // Empty slots are written as null, so each item keeps its slot's position in the
            // array.
            for (const eng::GameObject* item : inv->Slot)
                slots.push_back(item ? eng::Json(item->name()) : eng::Json(nullptr));
            j["player"]["Slot"] = std::move(slots);
            j["player"]["currentObj"] =
                inv->currentObj ? eng::Json(inv->currentObj->name()) : eng::Json(nullptr);
            j["player"]["ActiveSlot"] = inv->ActiveSlot;
        }
    });
    // "wait until player-control" in input scripts: the player moves, looks and interacts.
    eng::InputScript::addCondition("player-control", [](const eng::Scene& escena) {
        const MasterPlayer* hub = escena.findFirst<MasterPlayer>();
        // All four conditions must hold together, so a script goes on waiting while, for example,
        // the in-game screen has movement switched off.
        return hub && !hub->usandoCursor && hub->move->canMove && hub->ray->PuedeInteractuar;
    });
    return true;
}();
} // namespace

void MasterPlayer::Reflect(eng::ClassBuilder<MasterPlayer>& c) {
    using eng::Optional;
    using eng::Private;
    using eng::Saved;
    // tiempoBendicion is marked Saved but aplicoEfectosBendicion is not; Bendicion sets that flag
    // again, and restarts the smoke, whenever time is left and the flag is down.
    c.field("Salud", &MasterPlayer::Salud, Saved)
        .field("puedePausar", &MasterPlayer::puedePausar)
        .field("puedeVerInventario", &MasterPlayer::puedeVerInventario)
        .field("puedeLeerHacer", &MasterPlayer::puedeLeerHacer)
        .field("puedeRecibirDaño", &MasterPlayer::puedeRecibirDaño)
        .field("usandoCursor", &MasterPlayer::usandoCursor)
        .field("usandoInventario", &MasterPlayer::usandoInventario)
        .field("puedeDisparar", &MasterPlayer::puedeDisparar)
        .field("recargando", &MasterPlayer::recargando)
        .field("curando", &MasterPlayer::curando)
        .field("Jumpscareado", &MasterPlayer::Jumpscareado)
        .field("estrangulado", &MasterPlayer::estrangulado)
        .field("Herido", &MasterPlayer::Herido)
        .field("Muerto", &MasterPlayer::Muerto)
        .field("Seguro", &MasterPlayer::Seguro, Saved)
        .field("navLlegoDestino", &MasterPlayer::navLlegoDestino)
        .field("navCorrer", &MasterPlayer::navCorrer)
        .field("DondeEsta", &MasterPlayer::DondeEsta, Saved)
        .field("tiempoBendicion", &MasterPlayer::tiempoBendicion, Saved)
        .field("sabeUsarCruz", &MasterPlayer::sabeUsarCruz, Saved)
        .field("esVisible", &MasterPlayer::esVisible)
        .field("dialog", &MasterPlayer::dialog)
        .field("clima", &MasterPlayer::clima, Optional)
        .field("MusicaEtheral", &MasterPlayer::MusicaEtheral, Optional)
        .field("NotaParent", &MasterPlayer::NotaParent, Optional)
        .field("MainCamAnim", &MasterPlayer::MainCamAnim, Optional)
        .field("notaCont", &MasterPlayer::notaCont, Private | Optional)
        .field("DariveRenderers", &MasterPlayer::DariveRenderers)
        .field("muerteCut", &MasterPlayer::muerteCut, Optional)
        .field("MainCamera", &MasterPlayer::MainCamera)
        .field("CuraSource", &MasterPlayer::CuraSource, Optional)
        .field("CamJumpRender", &MasterPlayer::CamJumpRender, Optional)
        .field("Whitescreen", &MasterPlayer::Whitescreen, Optional)
        .field("jumpRender", &MasterPlayer::jumpRender)
        .field("barAnim", &MasterPlayer::barAnim)
        .field("frenteCamara", &MasterPlayer::frenteCamara, Optional)
        .field("input", &MasterPlayer::input)
        .field("black", &MasterPlayer::black)
        .field("inv", &MasterPlayer::inv)
        .field("move", &MasterPlayer::move)
        .field("mouse", &MasterPlayer::mouse)
        .field("ray", &MasterPlayer::ray)
        .field("ik", &MasterPlayer::ik, Optional)
        .field("prefs", &MasterPlayer::prefs, Optional)
        .field("stamina", &MasterPlayer::stamina)
        .field("playerLookAt", &MasterPlayer::playerLookAt, Private | Optional)
        .field("playerNav", &MasterPlayer::playerNav, Private | Optional)
        .field("BendicionSound", &MasterPlayer::BendicionSound, Optional)
        .field("BendicionParticulas", &MasterPlayer::BendicionParticulas)
        .field("HumoBendicion", &MasterPlayer::HumoBendicion, Optional)
        .field("aplicoEfectosBendicion", &MasterPlayer::aplicoEfectosBendicion)
        .field("LatigazoSound", &MasterPlayer::LatigazoSound, Optional)
        .field("MuerteSound", &MasterPlayer::MuerteSound, Optional)
        .field("viñetaRoja", &MasterPlayer::viñetaRoja, Optional)
        .field("visionVenosa", &MasterPlayer::visionVenosa, Optional)
        .field("sangrePersonaje", &MasterPlayer::sangrePersonaje, Optional)
        .field("Cuello", &MasterPlayer::Cuello, Optional)
        .field("EstrangulamientoSound", &MasterPlayer::EstrangulamientoSound, Optional)
        .field("Coñazo", &MasterPlayer::Coñazo, Optional)
        .field("JumpFX1", &MasterPlayer::JumpFX1, Optional)
        .field("JumpFX2", &MasterPlayer::JumpFX2, Optional)
        .field("JumpFX3", &MasterPlayer::JumpFX3, Optional)
        .field("InventoryCanvasParent", &MasterPlayer::InventoryCanvasParent)
        .method("DesactivarCamMov", &MasterPlayer::DesactivarCamMov)
        .method("ActivarCamMov", &MasterPlayer::ActivarCamMov)
        .method("DesactivarInteraccion", &MasterPlayer::DesactivarInteraccion)
        .method("ActivarInteraccion", &MasterPlayer::ActivarInteraccion)
        .method("AplicaEfectosDaño", &MasterPlayer::AplicaEfectosDaño)
        .method("Sangrar", &MasterPlayer::Sangrar)
        .method("NuevaUbicacion", &MasterPlayer::NuevaUbicacion)
        .method("AparecioEnemigo", &MasterPlayer::AparecioEnemigo)
        .method("DesaparecioEnemigo", &MasterPlayer::DesaparecioEnemigo)
        .method("SorpresaUlbr", &MasterPlayer::SorpresaUlbr)
        .method("HacerInvisible", &MasterPlayer::HacerInvisible)
        .method("HaceVisible", &MasterPlayer::HaceVisible)
        .method("DeshabilitarCamara", &MasterPlayer::DeshabilitarCamara)
        .method("HabilitarCamara", &MasterPlayer::HabilitarCamara)
        .method("ActivarNav", &MasterPlayer::ActivarNav)
        .method("DesactivarNav", &MasterPlayer::DesactivarNav)
        .method("DesactivarPlayerMirar", &MasterPlayer::DesactivarPlayerMirar)
        .method("ForzarDesactivarPlayerMirar", &MasterPlayer::ForzarDesactivarPlayerMirar)
        .method("Jumpscarear", &MasterPlayer::Jumpscarear)
        .method("Desjumpscarear", &MasterPlayer::Desjumpscarear);
}

void MasterPlayer::Start() {
    // Both components are taken from this object and may be null, so their users test them first.
    playerNav = get<eng::NavMeshAgent>();
    playerLookAt = get<eng::HeadLookAt>();
    // Without NotaParent, notaCont keeps its value; Atacado tests it before use.
    if (NotaParent) notaCont = NotaParent->get<NotaController>();
    filtrosEscena_ = LeerFiltros();
}

void MasterPlayer::Update() {
    PantallaDeJuego();
    Bendicion();
}

// ---- control switches ---------------------------------------------------------------------

void MasterPlayer::DesactivarCamMov() {
    // PuedeSortear is shared with DesactivarInteraccion, so either Activar call raises it again,
    // even if the other pair is still switched off.
    inv->PuedeSortear = false;
    move->canMove = false;
    mouse->CamActive = false;
    // DariveAnim stops updating once canMove is false, so without this call the body would keep
    // the walking or running values it had.
    barAnim->ResetAnim();
}

void MasterPlayer::ActivarCamMov() {
    inv->PuedeSortear = true;
    move->canMove = true;
    mouse->CamActive = true;
}

// Movement and look are not touched; a full stop needs DesactivarCamMov as well.
void MasterPlayer::DesactivarInteraccion(bool desactivarCrosshair) {
    ray->PuedeInteractuar = false;
    inv->puedeDropear = false;
    inv->PuedeSortear = false;
    inv->PuedeEquipar = false;
    puedeVerInventario = false;
    // The ray is already off at this point. If it were running, its next miss would show the
    // normal crosshair again.
    if (desactivarCrosshair) ray->CrosshairInvisible();
}

// Does not show the crosshair itself; that happens when the ray next calls NoInteraccion.
void MasterPlayer::ActivarInteraccion() {
    ray->PuedeInteractuar = true;
    inv->puedeDropear = true;
    inv->PuedeSortear = true;
    puedeVerInventario = true;
    inv->PuedeEquipar = true;
}

// ---- in-game screen -----------------------------------------------------------------------

namespace {
enum Pagina { PaginaActual, PaginaMapa, PaginaInventario };
} // namespace

void MasterPlayer::PantallaDeJuego() {
    // The same keys open and close the screen. If several are pressed in one frame, tab wins over
    // map, and map over inv.
    if (!puedeVerInventario || usandoCursor) return;
    if (input->tab)
        AlternarPantalla(PaginaActual);
    else if (input->map)
        AlternarPantalla(PaginaMapa);
    else if (input->inv)
        AlternarPantalla(PaginaInventario);
}

// Runs for opening and closing alike; RutinaPantalla finds out later which of the two it is. The
// flags set below therefore hold during both fades, and on closing the routine lifts them after
// its first wait.
void MasterPlayer::AlternarPantalla(int pagina) {
    eng::Time::setTimeScale(0);
    eng::AudioListener::pause = true;
    StartRoutine(RutinaPantalla());
    if (auto* pantalla = InventoryCanvasParent->get<InventoryCanvasScript>()) {
        // With PaginaActual neither call is made, so the screen keeps the page it had.
        if (pagina == PaginaMapa) pantalla->PonerMapa();
        if (pagina == PaginaInventario) pantalla->PonerInventory();
    }
    puedePausar = false;
    // Stays false until the last line of the routine, so further key presses are ignored during
    // the half second of fades.
    puedeVerInventario = false;
    DesactivarCamMov();
    usandoInventario = true;
}

eng::Routine MasterPlayer::RutinaPantalla() {
    black->BlackState = 1;
    black->CorrerRapido();
    // Waits in real time: the time scale is 0 here, and a wait in game time would not end.
    co_await eng::RealSeconds(0.25f);
    // The canvas's own active state decides the direction: active means close and give control
    // back, inactive means open and free the cursor. The swap sits between the two waits.
    if (InventoryCanvasParent->activeSelf()) {
        InventoryCanvasParent->SetActive(false);
        Cursor::Bloquear();
        eng::AudioListener::pause = false;
        ActivarCamMov();
        usandoInventario = false;
        puedePausar = true;
        eng::Time::setTimeScale(1);
        // The music fades out on closing and in on opening, without holding up the second half of
        // the screen fade.
        StartRoutine(AtenuarMusicaEtheral());
    } else {
        InventoryCanvasParent->SetActive(true);
        Cursor::Liberar();
        StartRoutine(DesatenuarMusicaEtheral());
    }
    black->BlackState = 2;
    black->CorrerRapido();
    co_await eng::RealSeconds(0.25f);
    // Only now can a key toggle the screen again, so two of these routines do not overlap through
    // the keys.
    puedeVerInventario = true;
}

eng::Routine MasterPlayer::DesatenuarMusicaEtheral() {
    return FundidoMusica(0.f, 0.2f);
}
eng::Routine MasterPlayer::AtenuarMusicaEtheral() {
    return FundidoMusica(0.2f, 0.f);
}

eng::Routine MasterPlayer::FundidoMusica(float desde, float hasta) {
    // Each fade takes a new number, and a running one stops when its number is no longer the
    // latest. If fade 1 is still rising when closing starts fade 2, fade 1 ends at its next check
    // and the two do not fight over the volume.
    int mio = ++fundidoMusica_;
    if (!MusicaEtheral) co_return;
    eng::AudioSource& musica = *MusicaEtheral;
    // AlternarPantalla pauses the listener, and this music has to be heard while the screen is
    // open.
    musica.ignoreListenerPause = true;
    if (!musica.isPlaying()) musica.play();
    musica.volume = desde;
    float sentido = hasta > desde ? 1.f : -1.f;
    // Multiplying by sentido lets one test serve both directions: the loop runs while there is
    // still some way to go. From 0 to 0.2 at 0.5 per second takes about 0.4 seconds, counted in
    // unscaled time because the game clock may be stopped.
    while (mio == fundidoMusica_ && (hasta - musica.volume) * sentido > 0) {
        musica.volume += sentido * 0.5f * eng::Time::unscaledDeltaTime();
        co_await eng::NextFrame();
    }
}

// ---- blessing -----------------------------------------------------------------------------

void MasterPlayer::Bendicion() {
    if (tiempoBendicion > 0) {
        tiempoBendicion -= eng::Time::deltaTime();
        // The flag makes the smoke start once per blessing and not in every frame.
        if (!aplicoEfectosBendicion) {
            if (HumoBendicion) HumoBendicion->play();
            aplicoEfectosBendicion = true;
        }
    }
    // A separate test and not an else, so the smoke stops in the very frame the time runs out:
    // 0.01 left minus a frame of 0.02 gives -0.01. It also catches a timer set to zero from
    // elsewhere.
    if (tiempoBendicion <= 0 && aplicoEfectosBendicion) {
        if (HumoBendicion) HumoBendicion->stop();
        aplicoEfectosBendicion = false;
    }
}

void MasterPlayer::NuevaBendicion(float Bendicion, bool efectos) {
    // Blessings add up: 30 seconds on top of 10 still left make 40.
    tiempoBendicion += Bendicion;
    // Only the sound and the burst of particles depend on efectos; the smoke follows the timer in
    // Bendicion either way.
    if (!efectos) return;
    if (BendicionSound) BendicionSound->play();
    for (eng::ParticleSystem* p : BendicionParticulas)
        if (p) p->play();
}

// ---- damage, healing, death ---------------------------------------------------------------

void MasterPlayer::Atacado(const std::string& tipoArma, int SaludQuitada, float StaminaBoost) {
    // A refused hit changes nothing at all, stamina included. As Herido lasts one second, hits
    // that follow closely after another are ignored.
    if (!puedeRecibirDaño || Muerto || Herido) return;
    // The amount is signed, and damage is negative: 30 health with -40 gives 0, not -10.
    if (SaludQuitada != 0) Salud = std::max(0, Salud + SaludQuitada);
    // The boost stops at a full 1: 0.9 plus 0.3 gives 1.
    if (StaminaBoost != 0) stamina->stamina = std::min(1.f, stamina->stamina + StaminaBoost);
    // The held item runs the reload or cure, so it is told to break it off. This comes before the
    // death test, so a fatal hit interrupts it too.
    if (eng::GameObject* enMano = inv->currentObj) {
        if (recargando) enMano->SendMessage("InterrumpirRecarga");
        if (curando) enMano->SendMessage("InterrumpirCura");
    }
    // Closes a note the player is reading, whether or not the hit is fatal.
    if (usandoCursor && notaCont && notaCont->NotaMostrada()) notaCont->ForzarQuitarNota();
    // The fatal branch returns early, so the pain reaction does not play over the fall or set
    // copyRot back to false.
    if (Salud <= 0) {
        if (MuerteSound) MuerteSound->play();
        StartRoutine(Muerte());
        Sangrar();
        return;
    }
    StartRoutine(ReaccionGolpe());
    if (tipoArma == "latigo") {
        if (LatigazoSound) LatigazoSound->play();
        Sangrar();
        // Called after Salud has changed, because the overlay is given the new value.
        AplicaEfectosDaño(1);
    }
}

eng::Routine MasterPlayer::ReaccionGolpe() {
    // Makes Atacado refuse hits until the end of this routine, which keeps two reactions from
    // overlapping.
    Herido = true;
    // The camera holder now takes the rotation of the point it copies, so the view moves with the
    // body's animation.
    mouse->camPosRotCopier->copyRot = true;
    if (barAnim->anim) barAnim->anim->play("Dolor");
    // Game time, so a pause during the reaction makes it last longer in real time.
    co_await eng::Seconds(1.f);
    mouse->camPosRotCopier->copyRot = false;
    // Once copying stops, the holder would keep the last copied rotation and leave the view
    // tilted, so it is set straight.
    mouse->camPosRotCopier->transform().setLocalEulerAngles({0, 0, 0});
    Herido = false;
}

eng::Routine MasterPlayer::Muerte() {
    // Set before the first wait, so hits arriving during the fall are refused.
    Muerto = true;
    DesactivarCamMov();
    // Not switched back in this routine, so the view stays with the fallen body.
    mouse->camPosRotCopier->copyRot = true;
    if (barAnim->anim) barAnim->anim->play("Down");
    co_await eng::Seconds(0.75f);
    black->Oscurecer();
    // The volume must be read before it is set to 0 below; the cutscene receives this earlier
    // value.
    float volumen = eng::AudioListener::volume;
    puedePausar = false;
    puedeVerInventario = false;
    eng::AudioListener::volume = 0;
    Cursor::Liberar();
    Herido = false;
    co_await eng::NextFrame();
    if (muerteCut) muerteCut->StartMuerteCutscene(volumen);
}

void MasterPlayer::CurarSalud(int nuevaSalud, bool efectos) {
    // Healing stops at the maximum: if SaludMaxima were 100, 80 plus 50 would give 100.
    Salud = std::min(SaludMaxima, Salud + nuevaSalud);
    // Type 0 passes the new health to the vein overlay without playing a lash. It runs even when
    // efectos is false.
    AplicaEfectosDaño(0);
    if (!efectos) return;
    ReproducirAnimacion(viñetaRoja, "UICuracion");
    if (CuraSource) CuraSource->play();
}

void MasterPlayer::AplicaEfectosDaño(int tipoDaño) {
    // The animator receives the remaining health, not the amount lost.
    if (visionVenosa)
        if (auto* anim = visionVenosa->get<eng::Animator>()) anim->setInt("Daño", Salud);
    // The drawn number completes the state's name: a 3 plays "Latigazo3".
    if (tipoDaño == 1)
        ReproducirAnimacion(viñetaRoja, "Latigazo" + std::to_string(eng::Random::Range(1, 6)));
}

void MasterPlayer::ReproducirAnimacion(eng::GameObject* overlay, const std::string& estado) {
    // A missing overlay, or one without an animator, is passed over, so callers can hand in
    // optional fields untested.
    if (!overlay) return;
    if (auto* anim = overlay->get<eng::Animator>()) anim->play(estado);
}

void MasterPlayer::Sangrar() {
    if (sangrePersonaje.empty()) return;
    // One unit above the player's position; the spawned effect is removed after two seconds.
    eng::Vec3 donde = transform().position() + eng::math::Up;
    if (eng::GameObject* sangre =
            gameObject().scene().instantiate(sangrePersonaje, donde, eng::math::Identity))
        eng::Destroy(*sangre, 2.f);
}

// ---- places, visibility, camera -----------------------------------------------------------

void MasterPlayer::NuevaUbicacion(int nuevaUbicacion) {
    // Stored before the call, so SetVolumen already finds the new place.
    DondeEsta = nuevaUbicacion;
    if (clima) clima->SetVolumen();
}

void MasterPlayer::Teletransportar(eng::Transform& NewPoint) {
    // The controller is off while the transform jumps, so it has no part in the move. It is
    // enabled afterwards whatever its state was before.
    move->control->setEnabled(false);
    transform().setPositionAndRotation(NewPoint.position(), NewPoint.rotation());
    move->control->setEnabled(true);
}

void MasterPlayer::MostrarCuerpo(bool visible) {
    // Only the renderers are switched, so the body's objects stay active; empty entries are
    // skipped.
    for (eng::render::MeshRenderer* r : DariveRenderers)
        if (r) r->setEnabled(visible);
    esVisible = visible;
}

void MasterPlayer::Camara(bool encendida, bool tambienListener) {
    eng::GameObject& cam = mouse->gameObject();
    // Switches the Camera component and not its object, so FPSMouse on the same object keeps
    // running.
    if (auto* camara = cam.get<eng::render::Camera>()) camara->setEnabled(encendida);
    // With tambienListener false the picture changes but the player's hearing stays as it was.
    if (!tambienListener) return;
    if (auto* oido = cam.get<eng::AudioListener>()) oido->setEnabled(encendida);
}

void MasterPlayer::ActivarNav() {
    // The character controller and the navigation agent take turns on the same body: here the
    // controller gives way, and DesactivarNav reverses it. The controller is switched even when
    // there is no agent.
    move->control->setEnabled(false);
    if (playerNav) playerNav->setEnabled(true);
}

void MasterPlayer::DesactivarNav() {
    move->control->setEnabled(true);
    if (playerNav) playerNav->setEnabled(false);
}
