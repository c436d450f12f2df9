/*
 * Charges and throws a carried item. While the button is down Update moves lanzarFuerza through
 * Fuerza, and a release with enough charge starts LanzarCoroutine, which takes the item out of the
 * inventory through ObjetoScript, places it in front of the camera and pushes it one frame later.
 * The player's ray is shared state: its PuedeInteractuar is switched off when the carried
 * throwable is enabled, and the throw, Tirado or OnDisable must switch it on again.
 */
#include "Objetos e Inventario/ObjetoLanzableScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/app/input_script.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <limits>

ENG_REGISTER(ObjetoLanzableScript)

namespace {

// clang-format off
constexpr textos::Texto kLanzar = {
    "para lanzar este objeto", "to throw this object", "para atirar este objeto",
    "per lanciare questo oggetto", "pour lancer cet objet", "um diesen Gegenstand zu werfen",
    "чтобы бросить этот предмет", "来投掷这个物品", "これを投げる", "이 물건을 던지기"};
// clang-format on
const textos::Registro kFilas({{"ObjetoLanzableScript.cpp", "kLanzar", &kLanzar}});

constexpr float kSinLimite = std::numeric_limits<float>::infinity();
constexpr float kTiempoAviso = 3;
constexpr float kFuerzaMinima = 0.1f;
constexpr float kVelocidadPorCarga = 20;

/// A charge strictly between `desde` and `hasta` in direction `estado` changes by `ritmo` per
/// second, or turns the direction (ritmo 0). The first matching row applies; a charge that
/// sits on a bound none covers (0.75 or 1 rising, 1 falling) stays.
struct Fila {
    int estado;
    float desde, hasta, ritmo;
};
// Neighbouring ranges overlap so that a charge on an inner bound such as 0.25 or 0.5 still finds a
// row, and order settles the overlap: rising at 0.255 takes the first row, at 1 per second. A
// rising charge of 0.6 gains 3.5 per second, about 0.058 in a 60 Hz frame. Past 1 the direction
// turns to falling, and below 0.1 it turns back to rising.
constexpr Fila kFuerza[] = {
    {0, -kSinLimite, 0.26f, 1}, {0, 0.25f, 0.51f, 2.5f},  {0, 0.5f, 0.75f, 3.5f},
    {0, 0.75f, 1, 5},           {0, 1, kSinLimite, 0},    {1, -kSinLimite, 0.1f, 0},
    {1, 0, 0.26f, -1},          {1, 0.25f, 0.51f, -2.5f}, {1, 0.5f, 0.76f, -3.5f},
    {1, 0.75f, 1, -5},          {1, 1, kSinLimite, -5},
};

// The state dump of scripted runs: each throwable's last throw and where it lies.
const bool volcadoRegistrado = [] {
    // Runs once during static initialisation; volcadoRegistrado only gives the lambda something to
    // initialise.
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        eng::Json lanzables = eng::Json::object();
        for (const eng::GameObject* obj : escena.allObjects())
            if (const ObjetoLanzableScript* l = obj->get<ObjetoLanzableScript>()) {
                const eng::Vec3 p = obj->transform().position();
                lanzables[obj->id()] = {{"potenciaLance", l->potenciaLance},
                                        {"position", {p.x, p.y, p.z}}};
            }
        // A scene without throwables gets no "throwables" key at all.
        if (!lanzables.empty()) j["throwables"] = std::move(lanzables);
    });
    return true;
}();

} // namespace

void ObjetoLanzableScript::Reflect(eng::ClassBuilder<ObjetoLanzableScript>& c) {
    c.field("puedeLanzar", &ObjetoLanzableScript::puedeLanzar)
        .field("puedeVolverLanzar", &ObjetoLanzableScript::puedeVolverLanzar)
        .field("lanzarFuerza", &ObjetoLanzableScript::lanzarFuerza, eng::Private)
        .field("potenciaLance", &ObjetoLanzableScript::potenciaLance, eng::Private)
        .field("NuevaRotacion", &ObjetoLanzableScript::NuevaRotacion)
        .method("Tirado", &ObjetoLanzableScript::Tirado);
}

// master and input are borrowed from the item, so its own references must be set before this runs.
void ObjetoLanzableScript::Start() {
    objScript = get<ObjetoScript>();
    sonido = get<eng::AudioSource>();
    if (objScript) {
        master = objScript->master;
        input = objScript->input;
    }
}

void ObjetoLanzableScript::OnEnable() {
    // objScript is null until Start has run, so an earlier enable only resets the prompt timer and
    // the charge.
    if (objScript && objScript->EnInventario && !master->Muerto)
        master->ray->PuedeInteractuar = false;
    timer = 0;
    estadoFuerza = 0;
    lanzarFuerza = 0;
}

void ObjetoLanzableScript::OnDisable() {
    // Covers a throwable put away while still carried. After a throw EnInventario is already
    // false, and the coroutine has given the ray back itself.
    if (objScript && objScript->EnInventario) Tirado();
}

void ObjetoLanzableScript::Tirado() {
    if (master && !master->Muerto) master->ray->PuedeInteractuar = true;
}

void ObjetoLanzableScript::Medidor(float fill) {
    if (master->ray->radialBar) master->ray->radialBar->fillAmount = fill;
}

void ObjetoLanzableScript::Update() {
    // Leaving early keeps a charge in progress as it stands while a cursor screen is open.
    if (!objScript || !objScript->EnInventario || master->Muerto || master->usandoCursor) return;
    PlayerRaycast& ray = *master->ray;
    if (timer < kTiempoAviso) {
        GenerateText();
        timer += eng::Time::deltaTime();
        ray.InfoText->text = presionaLanzar;
    } else {
        ray.InfoText->text.clear();
    }
    if (input->click) {
        Fuerza();
        Medidor(lanzarFuerza);
        ray.CrosshairNormal();
    } else if (lanzarFuerza > kFuerzaMinima) {
        if (puedeLanzar) StartRoutine(LanzarCoroutine());
    } else {
        // A press too short to charge above 0.1 ends here: no throw, and the next press starts
        // rising from 0.
        lanzarFuerza = 0;
        estadoFuerza = 0;
        Medidor(0);
        ray.CrosshairNormal();
    }
}

void ObjetoLanzableScript::Fuerza() {
    const float c = lanzarFuerza;
    for (const Fila& f : kFuerza) {
        if (f.estado != estadoFuerza || !(c > f.desde && c < f.hasta)) continue;
        if (f.ritmo == 0)
            estadoFuerza = 1 - estadoFuerza;
        else
            lanzarFuerza += f.ritmo * eng::Time::deltaTime();
        return;
    }
}

eng::Routine ObjetoLanzableScript::LanzarCoroutine() {
    // The charge is copied before it is reset below; the meter and Update then see 0 while the
    // throw goes on with fuerza.
    potenciaLance = lanzarFuerza;
    // A charge of 0.5 gives 10 m/s and half volume. The meter can overshoot 1 by part of a frame's
    // step, so 1.05 gives 21 m/s, with the volume clamped to 1.
    const float fuerza = lanzarFuerza * kVelocidadPorCarga;
    if (sonido) {
        sonido->volume = eng::math::clamp01(fuerza / kVelocidadPorCarga);
        sonido->play();
    }
    lanzarFuerza = 0;
    puedeLanzar = false;
    objScript->PuedeSerRecogido = false;
    PlayerRaycast& ray = *master->ray;
    ray.PuedeInteractuar = true;
    Medidor(0);
    ray.InfoText->text.clear();
    // Must come before the placing below: it frees the item from InvPoint and empties its slot, so
    // the new position is that of a loose object.
    objScript->ConsumirNoDesactivar();
    const eng::Transform& frente = master->frenteCamara->transform();
    transform().setPosition(frente.position());
    transform().setRotation(eng::math::fromEuler(NuevaRotacion));
    if (auto* col = get<eng::Collider>()) col->setEnabled(true);
    auto* body = get<eng::Rigidbody>();
    if (body) body->isKinematic = false;
    // By the time of the push the body has been non-kinematic and in its new place for a frame.
    // frente is a reference, so the direction is the camera's after this wait, not at the release.
    co_await eng::NextFrame();
    // VelocityChange ignores the mass, so heavy and light objects leave at the same speed.
    if (body) body->AddForce(frente.forward() * fuerza, eng::ForceMode::VelocityChange);
    co_await eng::Seconds(3);
    puedeLanzar = puedeVolverLanzar;
    objScript->PuedeSerRecogido = puedeVolverLanzar;
}

void ObjetoLanzableScript::GenerateText() {
    auto frase = textos::Elegir(kLanzar, objScript->lang->LangIndex);
    // A language without a phrase keeps the previous prompt.
    if (!frase) return;
    input->GenerateText();
    presionaLanzar = input->InteractGeneric + std::string(*frase);
}
