/*
 * Runs the padlock board from opening to breaking. NuevasCadenas stores the callback and shows the
 * overlay, and the first OnEnable records the poses and health that Reiniciar restores. Golpeado
 * judges a hit by how far the stone moved in one frame; the last strong hit hands over to Romper,
 * which drops the pieces, waits, runs the callback and closes through Regresar. golpearOnce admits
 * one hit at a time, and puedeRegresar blocks leaving while the pieces fall.
 */
#include "Puzzles/QuiebraCadenasScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/TextData.hpp"
#include "Player/MasterPlayer.hpp"
#include "Puzzles/PiedraArrastreScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/app/input_script.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/ui/text.hpp"

#include <cmath>

ENG_REGISTER(QuiebraCadenasScript)

namespace {
// The padlock's part of the state dumps.
const bool volcadoRegistrado = [] {
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        const QuiebraCadenasScript* q = escena.findFirst<QuiebraCadenasScript>();
        if (!q) return;
        // Volcado builds the whole object, so CandadoSalud has to be added after this assignment
        // or it would be overwritten.
        j["padlock"] = minijuego::Volcado(q->gameObject());
        j["padlock"]["CandadoSalud"] = q->CandadoSalud;
    });
    return true;
}();
} // namespace

void QuiebraCadenasScript::Reflect(eng::ClassBuilder<QuiebraCadenasScript>& c) {
    ReflectComunes(c);
    c.field("MetodoRompio", &QuiebraCadenasScript::MetodoRompio, eng::Optional)
        .field("Titl", &QuiebraCadenasScript::Titl)
        .field("Ret", &QuiebraCadenasScript::Ret)
        .field("diferenciaFuerza", &QuiebraCadenasScript::diferenciaFuerza)
        .field("CandadoSalud", &QuiebraCadenasScript::CandadoSalud)
        .field("saludInicial", &QuiebraCadenasScript::saludInicial, eng::Optional)
        .field("CandadoHolder", &QuiebraCadenasScript::CandadoHolder)
        .field("Candado", &QuiebraCadenasScript::Candado)
        .field("MetalHitSound", &QuiebraCadenasScript::MetalHitSound)
        .field("MetalBreakSound", &QuiebraCadenasScript::MetalBreakSound)
        .field("DireccionCaida", &QuiebraCadenasScript::DireccionCaida)
        .field("Cadenas", &QuiebraCadenasScript::Cadenas)
        .field("golpearOnce", &QuiebraCadenasScript::golpearOnce, eng::Optional)
        .field("puedeRegresar", &QuiebraCadenasScript::puedeRegresar, eng::Optional)
        .method("Regresar", &QuiebraCadenasScript::Regresar)
        .method("Reiniciar", &QuiebraCadenasScript::Reiniciar)
        .method("GenerateText", &QuiebraCadenasScript::GenerateText);
}

void QuiebraCadenasScript::Start() {
    std::string donde = "QuiebraCadenasScript on '" + gameObject().name() + "'";
    // Bad settings are only logged and the board still runs. The minimum is 1 because a health of
    // 0 would drop to -1 at the first strong hit and step past the == 0 test in Golpeado.
    if (CandadoSalud < 1)
        eng::Log::error(donde + ": field 'CandadoSalud' must be at least 1, is " +
                        std::to_string(CandadoSalud));
    // Written as a negated comparison, so a NaN is reported as well.
    if (!(diferenciaFuerza > 0))
        eng::Log::error(donde + ": field 'diferenciaFuerza' must be above 0");
}

eng::GameObject* QuiebraCadenasScript::CursorPrincipal() const {
    auto* cursor = getInChildren<PiedraArrastreScript>();
    // Null when no stone is found among the children; Minijuego::Update then leaves the selection
    // alone.
    return cursor ? &cursor->gameObject() : nullptr;
}

void QuiebraCadenasScript::OnEnable() {
    if (auto* sonido = get<eng::AudioSource>()) sonido->play();
    // Recording must happen once: a second run would append another set of poses to the start
    // lists.
    if (!grabado_) PrimeraVez();
}

void QuiebraCadenasScript::PrimeraVez() {
    grabado_ = true;
    for (eng::GameObject* cadena : Cadenas) {
        // A null chain still gets an entry, so one index means the same chain in Cadenas and in
        // both start lists.
        CadenasStartPos.push_back(cadena ? cadena->transform().localPosition() : eng::Vec3(0));
        CadenasStartRot.push_back(cadena ? cadena->transform().localRotation()
                                         : eng::Quat(1, 0, 0, 0));
    }
    // Replaces any saludInicial loaded from the scene with the health the board starts with.
    saludInicial = CandadoSalud;
    if (CandadoHolder) CandHolderAnim = CandadoHolder->get<eng::Animator>();
    GenerateText();
}

void QuiebraCadenasScript::NuevasCadenas(eng::Call NuevoMetodoRompio) {
    Abrir(MetodoRompio, std::move(NuevoMetodoRompio));
}

void QuiebraCadenasScript::Regresar() {
    if (!puedeRegresar) return;
    Cerrar(MetodoRompio, true);
}

void QuiebraCadenasScript::Reiniciar() {
    // Relies on PrimeraVez having copied the starting health; the overlay's first activation takes
    // care of that.
    CandadoSalud = saludInicial;
    if (Candado) {
        if (auto* rb = Candado->get<eng::Rigidbody2D>()) rb->bodyType = eng::BodyType2D::Kinematic;
        // The parent is set before the local pose, because the pose is relative to it: zero and
        // identity put the lock at the holder's origin.
        if (CandadoHolder) Candado->transform().setParent(&CandadoHolder->transform(), false);
        Candado->transform().setLocalPosition(eng::Vec3(0));
        Candado->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
    }
    golpearOnce = false;
    // The second bound covers a board whose poses were not recorded yet: the start list is empty
    // and no chain is touched.
    for (size_t i = 0; i < Cadenas.size() && i < CadenasStartPos.size(); ++i) {
        if (!Cadenas[i]) continue;
        if (auto* rb = Cadenas[i]->get<eng::Rigidbody2D>()) {
            rb->bodyType = eng::BodyType2D::Kinematic;
            // A kinematic body still moves by its velocity, so a chain reset in mid-fall would
            // drift on without these two calls.
            rb->setVelocity(eng::Vec2(0));
            rb->setAngularVelocity(0);
        }
        Cadenas[i]->transform().setLocalPosition(CadenasStartPos[i]);
        Cadenas[i]->transform().setLocalRotation(CadenasStartRot[i]);
    }
    puedeRegresar = true;
}

eng::Routine QuiebraCadenasScript::Golpeado(eng::Vec3 pastPosition, eng::GameObject& Golpeador) {
    if (golpearOnce) co_return;
    golpearOnce = true;
    // The stone can vanish during the one-frame wait; the Ref can be tested afterwards, which the
    // plain reference cannot.
    eng::Ref<eng::GameObject> piedra(&Golpeador);
    co_await eng::NextFrame();
    if (!piedra) {
        // Released on this early exit too, or no later hit would be handled until a reset.
        golpearOnce = false;
        co_return;
    }
    eng::Vec3 ahora = piedra->transform().position();
    float dy = pastPosition.y - ahora.y, dx = pastPosition.x - ahora.x;
    // Each axis is compared alone. With diferenciaFuerza 30, a move of 20 by 20 is weak with the
    // mouse, as 20 is below 30, but strong with the pad, whose threshold is 10.
    float umbral = input->usandoMando ? diferenciaFuerza / 3 : diferenciaFuerza;
    bool fuerte = std::abs(dy) > umbral || std::abs(dx) > umbral;
    if (fuerte) {
        if (CandHolderAnim) CandHolderAnim->play("Anim");
        --CandadoSalud;
        if (CandadoSalud == 0) {
            // golpearOnce stays set during the fall, so further contacts are ignored until the
            // Reiniciar reached through Regresar clears it.
            co_await Romper();
            co_return;
        }
        MetalHitSound->volume = 0.5f;
        MetalHitSound->play();
    } else {
        if (CandHolderAnim) CandHolderAnim->play("Anim2");
        MetalHitSound->volume = 0.25f;
        MetalHitSound->play();
    }
    // Contacts in the half second after a hit are dropped, so a stone bouncing on the lock does
    // not count repeatedly.
    co_await eng::Seconds(0.5f);
    golpearOnce = false;
}

void QuiebraCadenasScript::Soltar(eng::GameObject& pieza) {
    auto* rb = pieza.get<eng::Rigidbody2D>();
    if (!rb) return;
    // The local position of DireccionCaida serves as a direction vector, scaled by 200 into an
    // impulse: (0, -2) gives -400, which at mass 500 changes the speed by 0.8 downwards. Without
    // the object the impulse is zero.
    eng::Vec3 dir = DireccionCaida ? DireccionCaida->transform().localPosition() : eng::Vec3(0);
    // Impulses act only on dynamic bodies, so the type changes first, and the mass is set before
    // the impulse that depends on it.
    rb->bodyType = eng::BodyType2D::Dynamic;
    rb->mass = 500;
    rb->AddForce(eng::Vec2(dir.x * 200, dir.y * 200), eng::ForceMode2D::Impulse);
    rb->AddTorque(float(eng::Random::Range(-1, 1)), eng::ForceMode2D::Impulse);
}

eng::Routine QuiebraCadenasScript::Romper() {
    MetalBreakSound->play();
    for (eng::GameObject* cadena : Cadenas)
        if (cadena) Soltar(*cadena);
    if (Candado) Soltar(*Candado);
    puedeRegresar = false;
    co_await eng::Seconds(3);
    Invocar(MetodoRompio);
    // Regresar does nothing while this is false, so it is set just before the call. Cerrar is
    // reached without invocar, so the callback above does not run twice.
    puedeRegresar = true;
    Regresar();
    co_await eng::Seconds(0.5f);
    golpearOnce = false;
}

void QuiebraCadenasScript::GenerateText() {
    int idioma = lang->LangIndex;
    // A label keeps its present text when there is none for the language.
    if (auto t = textos_.text("Titl", idioma)) Titl->text = std::string(*t);
    if (auto t = textos_.text("Ret", idioma)) Ret->text = std::string(*t);
}
