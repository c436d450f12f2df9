#include "Cutscenes/CutsceneVeterano.hpp"

#include "Controllers/LangController.hpp"
#include "Cutscenes/StoryImagesScript.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/DialogScript.hpp"

#include "engine/anim/head_look_at.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

ENG_REGISTER(CutsceneVeterano)

namespace {

// Lines 1 to 23, one row each: who speaks, the shot, the veteran's head (speed > 0 Mirar,
// < 0 DejarMirar), the player's gesture (a bool, or the integer "Talk" when valor > 0), a
// picture and its move, or the picture faded out. In a row the line comes first, then the
// shot and the rest; a gesture's second comes last, before the line wait.
struct Paso {
    // Picks the colour of the line. It has no default, so each row states it; the defaults of the
    // other fields mean no change.
    bool veterano;
    const char* plano = nullptr;
    float cabeza = 0;
    const char* gesto = nullptr;
    int valor = 0;
    // -1 stands for no picture, because 0 is a valid entry of imagenesHistoria.
    int imagen = -1;
    int animacion = 0;
    bool quitarImagen = false;
};

// clang-format off
const Paso kPasos[CutsceneVeterano::N - 1] = {
    /* 1 */ {true, nullptr, 1},
    /* 2 */ {false, "VetCut2", 0, "Presentacion"},
    /* 3 */ {false},
    /* 4 */ {true, "VetCut3", -1},
    /* 5 */ {false, nullptr, 0, "Pregunta"},
    /* 6 */ {true, "VetCut4"},
    /* 7 */ {true, nullptr, 0, nullptr, 0, 0, 1},
    /* 8 */ {true},
    /* 9 */ {false, "VetCut5", 0, "Talk", 1, 1, 3},
    /* 10 */ {true, nullptr, 1, nullptr, 0, -1, 0, true},
    /* 11 */ {false, "VetCut6", 0, "Talk", 2},
    /* 12 */ {false},
    /* 13 */ {true, "VetCut7", -1},
    /* 14 */ {true, "VetCut8"},
    /* 15 */ {true},
    /* 16 */ {true, "VetCut9"},
    /* 17 */ {true, "VetCut10"},
    /* 18 */ {true, "VetCut11"},
    /* 19 */ {false, "VetCut2", 0, "Flojera"},
    /* 20 */ {true, "VetCut12", 3},
    /* 21 */ {true},
    /* 22 */ {false, "VetCut13", 0, "Disculpa"},
    /* 23 */ {true, "VetCut14", -1},
};
// clang-format on

constexpr float kPausaFinal = 0.5f;

} // namespace

// The inherited fields spell out their type because a pointer such as &C::master belongs to
// Cutscene and has to be converted to a member of this class. Of all these fields, only the two
// flags are saved.
void CutsceneVeterano::Reflect(eng::ClassBuilder<CutsceneVeterano>& c) {
    using C = CutsceneVeterano;
    c.field<bool>("comenzoCutscene", &C::comenzoCutscene, eng::Saved)
        .field<bool>("terminoCutscene", &C::terminoCutscene, eng::Saved)
        .field<MasterPlayer*>("master", &C::master)
        .field<LangController*>("lang", &C::lang)
        .field<DialogScript*>("dialog", &C::dialog)
        .field("story", &C::story)
        .field("imagenesHistoria", &C::imagenesHistoria)
        .field("ColorDarive", &C::ColorDarive)
        .field("ColorVeterano", &C::ColorVeterano)
        .field<eng::GameObject*>("CutsceneCam", &C::CutsceneCam)
        .field<eng::GameObject*>("PlayerCanvas", &C::PlayerCanvas)
        .field("Veterano", &C::Veterano)
        .field("PlayerWalkPos", &C::PlayerWalkPos);
    Reflejar(c.info());
}

// The base Start must run, as it sizes the line buffer and loads the texts.
void CutsceneVeterano::Start() {
    CutsceneAlEntrar::Start();
    ComprobarEscena();
}

// Only logs. The scene still plays: the coroutine skips a picture past the end of the list, and
// Cabeza returns when there is no solver.
void CutsceneVeterano::ComprobarEscena() const {
    std::string donde = "CutsceneVeterano on '" + gameObject().name() + "'";
    if (imagenesHistoria.size() < 2)
        eng::Log::error(donde + ": field 'imagenesHistoria' holds " +
                        std::to_string(imagenesHistoria.size()) + " pictures, fewer than 2");
    if (Veterano && !Veterano->get<eng::HeadLookAt>())
        eng::Log::error(donde + ": field 'Veterano': '" + Veterano->name() + "' has no HeadLookAt");
}

// Starts from the weight the solver has now. From 0, speed 1 takes about a second and speed 3
// about a third of one. The solver and the target are held by reference across frames, so both
// must outlive the turn.
eng::Routine CutsceneVeterano::Mirar(eng::HeadLookAt& solver, eng::GameObject& target,
                                     float speed) {
    solver.target = &target;
    while (solver.weight < 1) {
        solver.weight += speed * eng::Time::deltaTime();
        co_await eng::NextFrame();
    }
}

eng::Routine CutsceneVeterano::DejarMirar(eng::HeadLookAt& solver, eng::GameObject& target,
                                          float speed) {
    solver.target = &target;
    while (solver.weight > 0) {
        solver.weight -= speed * eng::Time::deltaTime();
        co_await eng::NextFrame();
    }
}

// Starts the turn without waiting for it, so the dialogue goes on meanwhile. A row's -1 becomes
// DejarMirar at speed 1. The speed must not be 0: DejarMirar would never lower the weight and
// would not end, which is why the caller tests for it.
void CutsceneVeterano::Cabeza(float speed) {
    eng::HeadLookAt* solver = Veterano->get<eng::HeadLookAt>();
    if (!solver) return;
    if (speed > 0)
        StartRoutine(Mirar(*solver, *master->MainCamera, speed));
    else
        StartRoutine(DejarMirar(*solver, *master->MainCamera, -speed));
}

eng::Routine CutsceneVeterano::CutsceneCoroutine() {
    TomarControl("VetCut1", ColorDarive, PlayerWalkPos);
    co_await EsperarCaminata(*PlayerWalkPos);
    master->GirarPlayer(Veterano->transform(), 2);
    co_await EsperarLinea();

    for (int k = 1; k < N; ++k) {
        const Paso& p = kPasos[k - 1];
        Decir(k, p.veterano ? ColorVeterano : ColorDarive);
        if (p.plano) Plano(p.plano);
        if (p.cabeza != 0) Cabeza(p.cabeza);
        if (p.imagen >= 0 && size_t(p.imagen) < imagenesHistoria.size())
            story->NuevaImagen(imagenesHistoria[size_t(p.imagen)], p.animacion);
        if (p.quitarImagen) story->ImagenState = StoryImagesScript::Ocultar;
        if (p.gesto) co_await Gesto(p.gesto, p.valor);
        co_await EsperarLinea();
    }
    co_await Terminar(kPausaFinal);
}
