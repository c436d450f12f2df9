/*
 * Offers and plays out healing with a pill bottle held in the inventory. Update shows the prompt
 * while health is low and, on a click, starts CurandoCoroutine, which moves both hand targets
 * through kPoses, throws the pills forward, heals and consumes the item. master->curando marks the
 * running sequence, and puedeCurar a prompt that has taken over the interaction ray. Recomponer
 * restores the parts after a finished run and, through Deshacer, after an interrupted one.
 */
#include "Objetos e Inventario/AnalgesicosScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/IKPlayer.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(AnalgesicosScript)

namespace {

// clang-format off
constexpr textos::Texto kCurarte = {
    "para curarte", "to heal yourself", "para te curares", "per curarti", "pour te soigner",
    "um dich zu heilen", "чтобы подлечиться", "来治疗自己", "回復する", "치료하기"};
// clang-format on
const textos::Registro kFilas({{"AnalgesicosScript.cpp", "kCurarte", &kCurarte}});

using Pose = AnalgesicosScript::Pose;

constexpr int kSaludParaOfrecer = 4;
const eng::Vec3 kInicioRPos{0.25f, -0.17f, 0.28f}, kInicioRAng{-10.3f, -120.71f, -38.89f};
// Poses 1 to 5 of the sequence; the start pose's left hand is wherever it is.
const Pose kPoses[5] = {
    {{0.1746f, -0.209f, 0.218f},
     {21.967f, -114.8f, -54.951f},
     {-0.0241f, -0.0878f, 0.2284f},
     {69.21f, 29.984f, -30.943f}},
    {{0.1746f, -0.209f, 0.218f},
     {22.006f, -105.218f, -54.966f},
     {-0.0241f, -0.0878f, 0.2284f},
     {69.19f, 38.203f, -30.861f}},
    {{0.1751f, -0.1623f, 0.1733f},
     {12.997f, -111.863f, -68.937f},
     {-0.193f, -0.158f, 0.2f},
     {8.491f, 133.536f, 39.286f}},
    {{0.1228f, 0.0297f, 0.2596f},
     {39.554f, -16.391f, 87.168f},
     {-0.21f, -0.395f, 0.126f},
     {2.575f, 150.648f, 89.281f}},
    {{0.125f, 0.0174f, 0.2497f},
     {39.554f, -16.391f, 87.168f},
     {-0.21f, -0.395f, 0.126f},
     {2.575f, 150.648f, 89.281f}},
};

// Each component goes straight between the written numbers: from -111.863 to -16.391 it passes
// -64.127 halfway. A step from 170 to -170 would sweep through 0, so neighbouring poses need
// angles on the same turn.
eng::Vec3 Mezcla(const eng::Vec3& a, const eng::Vec3& b, float f) {
    return eng::math::lerp(a, b, f); // angles as plain numbers
}

void Colocar(eng::GameObject* g, const eng::Vec3& pos, const eng::Vec3& ang) {
    g->transform().setLocalPosition(pos);
    g->transform().setLocalRotation(eng::math::fromEuler(ang));
}

} // namespace

void AnalgesicosScript::Reflect(eng::ClassBuilder<AnalgesicosScript>& c) {
    c.field("Tapa", &AnalgesicosScript::Tapa, eng::Optional)
        .field("Pildoras", &AnalgesicosScript::Pildoras)
        .method("InterrumpirCura", &AnalgesicosScript::InterrumpirCura)
        .method("Tirado", &AnalgesicosScript::Tirado);
}

// Borrows master, lang and input from the ObjetoScript; without one, Update returns at its first
// test. The rest poses are recorded before a sequence can move the parts, and PildorasStartPos and
// PildorasStartRot share the index of Pildoras.
void AnalgesicosScript::Start() {
    objScript = get<ObjetoScript>();
    sonido = get<eng::AudioSource>();
    if (objScript) {
        master = objScript->master;
        ik = master->ik;
        lang = objScript->lang;
        input = objScript->input;
    }
    if (Tapa) {
        TapaStartPos = Tapa->transform().localPosition();
        TapaStartRot = Tapa->transform().localRotation();
    }
    for (eng::GameObject* p : Pildoras) {
        PildorasStartPos.push_back(p->transform().localPosition());
        PildorasStartRot.push_back(p->transform().localRotation());
    }
}

void AnalgesicosScript::Update() {
    if (!objScript || !objScript->EnInventario || master->usandoCursor || master->Muerto ||
        master->curando || eng::Time::timeScale() == 0)
        return;
    GenerateText();
    if (master->Salud > kSaludParaOfrecer) return;
    PlayerRaycast& ray = *master->ray;
    // Taken from the ray on each prompting frame; puedeCurar records this, so that Tirado knows to
    // hand interaction back.
    ray.PuedeInteractuar = false;
    ray.CrosshairHealth();
    ray.InfoText->text = presionaCurar;
    puedeCurar = true;
    if (!input->clickOnce) return;
    master->DesactivarInteraccion(true);
    StartRoutine(CurandoCoroutine());
}

void AnalgesicosScript::PonerManos(const Pose& a, const Pose& b, float f) {
    f = eng::math::clamp01(f);
    Colocar(ik->RHandTarget, Mezcla(a.rPos, b.rPos, f), Mezcla(a.rAng, b.rAng, f));
    Colocar(ik->LHandTarget, Mezcla(a.lPos, b.lPos, f), Mezcla(a.lAng, b.lAng, f));
}

// Starts at f and moves it by ritmo per second: 4 from 0 takes about 0.25 s, and -4 from 1 plays
// the same stretch backwards. The loop ends before the exact end is placed, so the hands stop just
// short of it until the next stretch begins.
eng::Routine AnalgesicosScript::Mover(const Pose& a, const Pose& b, float f, float ritmo) {
    while (ritmo > 0 ? f < 1 : f > 0) {
        PonerManos(a, b, f);
        f += ritmo * eng::Time::deltaTime();
        co_await eng::NextFrame();
    }
}

// Lasts about 5.25 s: 1 s to the first pose, three twists of 0.5 s, five stretches of 0.5 s and a
// 0.25 s pause. While curando is true, Update cannot start a second cure.
eng::Routine AnalgesicosScript::CurandoCoroutine() {
    master->curando = true;
    ik->LHandState = 2;
    if (sonido) sonido->play();
    const eng::Transform& izq = ik->LHandTarget->transform();
    // Holds the left hand's position and angles from before the first move, so that the blend
    // starts without a jump.
    const Pose inicio{kInicioRPos, kInicioRAng, izq.localPosition(),
                      eng::math::toEuler(izq.localRotation())};
    co_await Mover(inicio, kPoses[0], 0, 1);
    for (int giro = 0; giro < 3; ++giro) {
        co_await Mover(kPoses[0], kPoses[1], 0, 4);
        co_await Mover(kPoses[0], kPoses[1], 1, -4);
    }
    if (Tapa) Tapa->transform().setParent(&ik->LHandTarget->transform(), true);
    co_await Mover(kPoses[1], kPoses[2], 0, 2);
    co_await Mover(kPoses[2], kPoses[3], 0, 2);
    co_await Mover(kPoses[3], kPoses[4], 0, 2);
    for (eng::GameObject* p : Pildoras) {
        if (auto* col = p->get<eng::Collider>()) col->setEnabled(true);
        if (auto* body = p->get<eng::Rigidbody>()) {
            // Has to precede the push, since a kinematic body does not respond to forces.
            body->isKinematic = false;
            body->AddForce(transform().forward() * 5.f, eng::ForceMode::VelocityChange);
        }
    }
    co_await Mover(kPoses[3], kPoses[4], 1, -2);
    co_await Mover(kPoses[3], kPoses[4], 0, 2);
    ik->RHandState = ik->LHandState = 0;
    co_await eng::Seconds(0.25f);
    Recomponer();
    // Both flags are cleared before Consumir switches the object off, so the OnDisable that
    // follows neither undoes anything nor hands interaction back a second time.
    master->curando = false;
    puedeCurar = false;
    if (!master->Muerto) { // no heal and no ray under the death screen
        master->CurarSalud(2, true);
        master->ActivarInteraccion();
    }
    objScript->Consumir(); // last: switching the bottle off ends this routine
}

void AnalgesicosScript::Recomponer() {
    if (Tapa) {
        // Parent first, because the local pose set next is relative to it.
        Tapa->transform().setParent(&transform(), false);
        Tapa->transform().setLocalPosition(TapaStartPos);
        Tapa->transform().setLocalRotation(TapaStartRot);
    }
    for (size_t i = 0; i < Pildoras.size(); ++i) {
        eng::GameObject* p = Pildoras[i];
        if (auto* col = p->get<eng::Collider>()) col->setEnabled(false);
        if (auto* body = p->get<eng::Rigidbody>()) body->isKinematic = true;
        p->transform().setParent(&transform(), false);
        p->transform().setLocalPosition(PildorasStartPos[i]);
        p->transform().setLocalRotation(PildorasStartRot[i]);
    }
}

void AnalgesicosScript::Deshacer() {
    // Comes first; otherwise the sequence would resume and go on to heal. puedeCurar and the
    // interaction switches are left to the callers, which treat them differently.
    StopAllRoutines();
    ik->LHandState = 0;
    Colocar(ik->RHandTarget, kInicioRPos, kInicioRAng);
    if (sonido) sonido->stop();
    Recomponer();
    master->curando = false;
}

void AnalgesicosScript::InterrumpirCura() {
    if (!master || !master->curando) return;
    Deshacer();
    master->ActivarInteraccion();
}

void AnalgesicosScript::OnDisable() {
    if (!master) return;
    if (master->curando) {
        // Emptied hands mid-sequence: undone, and the control switches are left to whoever
        // took the hands.
        Deshacer();
        puedeCurar = false;
        return;
    }
    Tirado();
}

void AnalgesicosScript::Tirado() {
    // Clearing the flag below makes a second call do nothing, as when a call by name is followed
    // by OnDisable.
    if (!puedeCurar || !master) return;
    puedeCurar = false;
    if (!master->Muerto) master->ActivarInteraccion();
}

void AnalgesicosScript::GenerateText() {
    auto frase = textos::Elegir(kCurarte, lang->LangIndex);
    // When kCurarte has no phrase for the language, the previous prompt stays.
    if (!frase) return;
    input->GenerateText();
    presionaCurar = input->InteractGeneric + std::string(*frase);
}
