/*
 * Drains, refills and displays the stamina that limits running. While Cansado is clear, Update
 * either consumes or refills; while it is set, it does neither. Consumir ends in Agotarse at zero,
 * which withdraws canRun and schedules Recuperarse to give it back. MoverBarra keeps tiempo, the
 * time since the last draining run, which decides both the refill rate and when the bar fades.
 */
#include "Player/StaminaScript.hpp"

#include "Player/PlayerMovement.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>

ENG_REGISTER(StaminaScript)

namespace {
constexpr float kSegundosDeCarrera = 20;
// Seconds to refill an empty bar: the slow figure applies until tiempo reaches the wait passed to
// Rellenar, the fast one after it.
constexpr float kRellenoLento = 25, kRellenoRapido = 12.5f;
constexpr float kEsperaCorriendo = 2.75f, kEsperaQuieto = 4;
constexpr float kSegundosCansado = 3;
constexpr float kFovExtra = 10, kFovVelocidad = 5;

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
} // namespace

void StaminaScript::Reflect(eng::ClassBuilder<StaminaScript>& c) {
    c.field("move", &StaminaScript::move, eng::Optional)
        .field("mainCam", &StaminaScript::mainCam, eng::Optional)
        .field("activarStamina", &StaminaScript::activarStamina)
        .field("activarFOV", &StaminaScript::activarFOV)
        .field("stamina", &StaminaScript::stamina)
        .field("Cansado", &StaminaScript::Cansado)
        .field("fovNormal", &StaminaScript::fovNormal)
        .field("fovRunning", &StaminaScript::fovRunning)
        .field("fovProgress", &StaminaScript::fovProgress)
        .field("StaminaFill", &StaminaScript::StaminaFill, eng::Optional)
        .field("StaminaParent", &StaminaScript::StaminaParent, eng::Optional)
        .field("StaminaBackground", &StaminaScript::StaminaBackground, eng::Optional)
        .field("tiempo", &StaminaScript::tiempo)
        .field("StaminaNormalPos", &StaminaScript::StaminaNormalPos)
        .field("InvTexto", &StaminaScript::InvTexto, eng::Optional)
        .field("ViñetaRoja", &StaminaScript::ViñetaRoja, eng::Optional)
        .field("cansadoSource", &StaminaScript::cansadoSource, eng::Optional)
        .method("Recuperarse", &StaminaScript::Recuperarse);
}

void StaminaScript::Start() {
    // The camera's own field of view replaces the reflected value, and must be read before
    // fovRunning is derived from it.
    if (mainCam) fovNormal = mainCam->fieldOfView;
    fovRunning = fovNormal + kFovExtra;
    if (StaminaParent) StaminaBackground = StaminaParent->get<eng::ui::Image>();
}

void StaminaScript::OnEnable() {
    stamina = 1;
}

void StaminaScript::Update() {
    const float dt = eng::Time::deltaTime();
    if (StaminaFill) StaminaFill->fillAmount = stamina;
    if (!Cansado) {
        if (move && move->canMove && activarStamina) {
            if (corriendo())
                Consumir(dt);
            else
                Rellenar(dt, kEsperaCorriendo);
        } else {
            // With movement locked or the drain off, the fast refill starts after 4 s instead of
            // 2.75.
            Rellenar(dt, kEsperaQuieto);
        }
    }
    if (activarFOV) AplicarFOV(dt);
    MoverBarra(dt);
}

// Invoked by name, so the string in Agotarse and the one registered in Reflect must both match.
void StaminaScript::Recuperarse() {
    Cansado = false;
    if (move) move->canRun = true;
    // Lifts stamina off zero, where the next running frame would exhaust the player again at once.
    // The random 0.01 to 0.1 is worth 0.2 to 2 s of running.
    stamina += eng::Random::Range(0.01f, 0.1f);
}

bool StaminaScript::corriendo() const {
    return move && move->isRunning;
}

void StaminaScript::Consumir(float dt) {
    // A full bar lasts 20 s, so a frame of 0.02 s takes 0.001.
    if (stamina > 0) stamina -= dt / kSegundosDeCarrera;
    if (stamina <= 0) Agotarse();
}

void StaminaScript::Agotarse() {
    if (move) move->canRun = false;
    // Makes Update skip Consumir until Recuperarse runs, so one exhaustion does not schedule
    // several recoveries.
    Cansado = true;
    stamina = 0;
    if (ViñetaRoja) ViñetaRoja->play("Cansado");
    if (cansadoSource) cansadoSource->play();
    if (auto* propio = get<eng::Animator>()) propio->play("BarraCansado");
    Invoke("Recuperarse", kSegundosCansado);
}

void StaminaScript::Rellenar(float dt, float tiempoLento) {
    if (stamina >= 1) return;
    // MoverBarra updates tiempo later in the frame, so this uses the previous frame's value. A
    // 0.02 s frame adds 0.0008 at the slow rate and 0.0016 at the fast one.
    stamina += dt / (tiempo < tiempoLento ? kRellenoLento : kRellenoRapido);
    // A frame's refill must not carry stamina past full.
    stamina = std::min(stamina, 1.f);
}

// At 5 per second the whole change takes 0.2 s. fovProgress may pass 0 or 1 by part of a step,
// which the clamp keeps from the camera. With a resting value of 60, a progress of 0.5 gives 65.
void StaminaScript::AplicarFOV(float dt) {
    if (corriendo() && fovProgress < 1)
        fovProgress += kFovVelocidad * dt;
    else if (!corriendo() && fovProgress > 0)
        fovProgress -= kFovVelocidad * dt;
    if (mainCam) mainCam->fieldOfView = fovNormal + clamp01(fovProgress) * (fovRunning - fovNormal);
}

void StaminaScript::MoverBarra(float dt) {
    if (corriendo() && activarStamina)
        tiempo = 0;
    else if (tiempo < kEsperaQuieto)
        tiempo += dt;
    float alpha = StaminaBackground ? StaminaBackground->color.a : 0;
    float paso = 0;
    if (tiempo < kEsperaQuieto && alpha < 1)
        paso = dt;
    else if (tiempo >= kEsperaQuieto && alpha > 0)
        paso = -dt;
    // The step is chosen from the background's alpha alone and given to both images, so they fade
    // together, in about one second.
    for (eng::ui::Image* img : {StaminaBackground, StaminaFill})
        if (img) img->color.a += paso;
    alpha += paso;
    const float texto = InvTexto ? InvTexto->color.a : 0;
    // The bar's x goes from -45 hidden to -90 shown, and its y from -90 to -25 as InvTexto
    // appears. Clamping is needed because alpha can overshoot by one step.
    StaminaNormalPos = {-45 - 45 * clamp01(alpha), -90 + 65 * clamp01(texto), 0};
    if (StaminaParent) StaminaParent->setAnchoredPosition({StaminaNormalPos.x, StaminaNormalPos.y});
}
