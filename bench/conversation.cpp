// Cost of the conversations: a headless frame of the main scene as a new game leaves it (the
// menu gone), with the player at the tavern counter looking elsewhere (the baseline), with the
// ray on Don Fernando (his Interaction every frame), and mid-conversation (the box typing, the
// answers shown); and every text file read and checked.
//
// A whole frame varies by far more than what the conversation adds to it (the creature, the
// physics, the machine's other work), so two benchmarks pair the cases instead:
// - BM_ConversationWork times the work that runs only because of the aim or the conversation
//   (the ray and his Interaction, the box's and the answers' updates, the UI's pointer events,
//   layout pass and draw lists) twice per iteration in the same scene, once in the case's pose
//   and once in the baseline's (nobody talking, the ray free, looking away), and reports the
//   median difference with its quartiles, split into those four parts.
// - BM_ConversationAdded steps the scene round a cycle of blocks (looking away, the ray on him,
//   the box typing, the answers up, then released), takes each block's median frame against
//   the baseline block of the same cycle and reports the median difference over the cycles,
//   for the whole frame and for the phases the conversation's work falls in (events, updates,
//   delayed calls, routines, animation, layout, late update, render), leaving out the physics
//   steps, navigation and the frame's edges.
#include "Controllers/Cursor.hpp"
#include "Controllers/GameInput.hpp"
#include "Controllers/TextData.hpp"
#include "NPCs/Conversacion.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/DecisionesScript.hpp"
#include "UI/DialogScript.hpp"

#include "fixtures/game/game_scene.hpp"

#include "engine/render/draw2d.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

enum Caso { Mirando = 0, Apuntando = 1, Hablando = 2 };

/// The walk of the playthroughs: from the start pose to the counter, facing Don Fernando.
void AlMostrador(test::GameScene& escena) {
    eng::ScriptedDevice& device = escena.device;
    escena.step(30);
    device.tap(eng::Key::W);
    escena.step(2);
    device.press(eng::Key::D);
    escena.step(96);
    device.release(eng::Key::D);
    escena.step(10);
    device.press(eng::Key::W);
    escena.step(150);
    device.release(eng::Key::W);
    escena.step(20);
}

/// The ray is on him: the red crosshair his Interaction puts up.
bool LoApunta(const Conversacion& fernando) {
    const PlayerRaycast& ray = *fernando.master->ray;
    return ray.Crosshair->sprite == ray.Crosshairs[PlayerRaycast::Rojo];
}

void BM_ConversationFrame(benchmark::State& state) {
    test::GameScene escena("play");
    escena.start();
    AlMostrador(escena);
    auto* fernando = &escena.get<Conversacion>("donFernando");
    if (state.range(0) == Apuntando && !LoApunta(*fernando)) {
        state.SkipWithError("the ray is not on Don Fernando");
        return;
    }
    if (state.range(0) == Mirando) {
        escena.device.moveMouse({-60.f, 0}); // away from him
        escena.step(5);
    }
    if (state.range(0) == Hablando) {
        escena.get<GameInput>("gameServices").clickOnce = true;
        fernando->Interaction();
        if (fernando->estado() != Conversacion::Estado::Hablando) {
            state.SkipWithError("the conversation did not start");
            return;
        }
    }
    for (auto _ : state)
        escena.step();
}

// ---- the paired cycles ---------------------------------------------------------------------

constexpr size_t kFases = size_t(eng::FramePhase::Cleanup) + 1;
constexpr int kCiclos = 24, kCalentar = 10, kBloque = 60;
/// Frames from the start of the conversation to the answers' block (they are up by then).
constexpr int kHastaRespuestas = 300;
/// Frames after the release: his rest (2 s) and the body's turn back, looking away.
constexpr int kDescanso = 200;

bool Propia(eng::FramePhase f) {
    using F = eng::FramePhase;
    switch (f) {
    case F::UiEvents:
    case F::Update:
    case F::DelayedCalls:
    case F::Routines:
    case F::Animation:
    case F::Layout:
    case F::LateUpdate:
    case F::Render:
        return true;
    default:
        return false;
    }
}

/// One frame: the whole of it and each phase, in microseconds.
struct Cuadro {
    double entero = 0, propias = 0;
    std::array<double, kFases> fase{};
};

/// Steps frames and times their phases through the engine's phase observer.
class Cronometro {
public:
    using Reloj = std::chrono::steady_clock;

    explicit Cronometro(eng::Engine& engine) : engine_(engine) {
        marcas_.reserve(2 * kFases);
        std::vector<Marca>* marcas = &marcas_;
        engine.setPhaseObserver([marcas](eng::FramePhase f) {
            marcas->push_back({f, Reloj::now()});
        });
    }
    ~Cronometro() { engine_.setPhaseObserver(nullptr); }
    Cronometro(const Cronometro&) = delete;
    Cronometro& operator=(const Cronometro&) = delete;

    Cuadro Paso(test::GameScene& escena) {
        marcas_.clear();
        Reloj::time_point inicio = Reloj::now();
        escena.step();
        Reloj::time_point fin = Reloj::now();
        Cuadro c;
        c.entero = Us(fin - inicio);
        for (size_t i = 0; i < marcas_.size(); ++i) {
            Reloj::time_point hasta = i + 1 < marcas_.size() ? marcas_[i + 1].t : fin;
            double us = Us(hasta - marcas_[i].t);
            c.fase[size_t(marcas_[i].fase)] += us;
            if (Propia(marcas_[i].fase)) c.propias += us;
        }
        return c;
    }

private:
    struct Marca {
        eng::FramePhase fase;
        Reloj::time_point t;
    };
    static double Us(Reloj::duration d) {
        return std::chrono::duration<double, std::micro>(d).count();
    }

    eng::Engine& engine_;
    std::vector<Marca> marcas_;
};

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Cuartil(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    double pos = q * double(v.size() - 1);
    size_t i = size_t(pos);
    double f = pos - double(i);
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

/// A block's median frame, whole, of the own phases and of each phase.
Cuadro Bloque(Cronometro& reloj, test::GameScene& escena) {
    std::vector<Cuadro> cuadros;
    for (int i = 0; i < kBloque; ++i)
        cuadros.push_back(reloj.Paso(escena));
    auto mediana = [&](auto campo) {
        std::vector<double> v;
        for (const Cuadro& c : cuadros)
            v.push_back(campo(c));
        return Mediana(std::move(v));
    };
    Cuadro m;
    m.entero = mediana([](const Cuadro& c) { return c.entero; });
    m.propias = mediana([](const Cuadro& c) { return c.propias; });
    for (size_t f = 0; f < kFases; ++f)
        m.fase[f] = mediana([f](const Cuadro& c) { return c.fase[f]; });
    return m;
}

enum Anadido { Apuntado = 0, Escribiendo = 1, Respondiendo = 2, Anadidos = 3 };

struct Ciclos {
    std::string error;
    std::vector<Cuadro> base;
    std::array<std::vector<Cuadro>, Anadidos> caso;
};

/// Every cycle of the paired blocks, measured once for the three cases.
const Ciclos& MedirCiclos() {
    static const Ciclos ciclos = [] {
        Ciclos r;
        test::GameScene escena("play");
        escena.start();
        AlMostrador(escena);
        auto& fernando = escena.get<Conversacion>("donFernando");
        auto& input = escena.get<GameInput>("gameServices");
        Cronometro reloj(escena.engine);
        for (int ciclo = 0; ciclo < kCiclos; ++ciclo) {
            escena.device.moveMouse({-60.f, 0});
            escena.step(kCalentar);
            r.base.push_back(Bloque(reloj, escena));
            escena.device.moveMouse({60.f, 0});
            escena.step(kCalentar);
            if (!LoApunta(fernando)) {
                r.error = "the ray is not on Don Fernando in cycle " + std::to_string(ciclo);
                return r;
            }
            r.caso[Apuntado].push_back(Bloque(reloj, escena));
            input.clickOnce = true;
            fernando.Interaction();
            if (fernando.estado() != Conversacion::Estado::Hablando) {
                r.error = "the conversation did not start in cycle " + std::to_string(ciclo);
                return r;
            }
            escena.step(kCalentar);
            r.caso[Escribiendo].push_back(Bloque(reloj, escena));
            escena.step(kHastaRespuestas - kCalentar - 2 * kBloque);
            r.caso[Respondiendo].push_back(Bloque(reloj, escena));
            // Dropped before a leaf: nothing finished, so the next address starts it again.
            fernando.Liberar();
            fernando.dialogScript->LimpiarDialogo();
            fernando.decisiones->decisionesState = DecisionesScript::Ocultas;
            escena.step(kDescanso);
        }
        return r;
    }();
    return ciclos;
}

/// The median and quartiles of `caso - base` over the cycles, of one measure of a frame.
template <typename Medida>
void Diferencia(benchmark::State& state, const Ciclos& c, Anadido a, const char* nombre,
                Medida medida) {
    std::vector<double> d;
    for (size_t i = 0; i < c.base.size(); ++i)
        d.push_back(medida(c.caso[size_t(a)][i]) - medida(c.base[i]));
    state.counters[std::string(nombre)] = Mediana(d);
    state.counters[std::string(nombre) + "_q1"] = Cuartil(d, 0.25);
    state.counters[std::string(nombre) + "_q3"] = Cuartil(d, 0.75);
}

void BM_ConversationAdded(benchmark::State& state) {
    const Ciclos& c = MedirCiclos();
    if (!c.error.empty()) {
        state.SkipWithError(c.error.c_str());
        return;
    }
    Anadido a = Anadido(state.range(0));
    for (auto _ : state) {
        std::vector<double> v;
        for (const Cuadro& q : c.caso[size_t(a)])
            v.push_back(q.entero);
        state.SetIterationTime(Mediana(v) * 1e-6);
    }
    std::vector<double> base;
    for (const Cuadro& q : c.base)
        base.push_back(q.entero);
    state.counters["base_us"] = Mediana(base);
    Diferencia(state, c, a, "frame_us", [](const Cuadro& q) { return q.entero; });
    Diferencia(state, c, a, "own_us", [](const Cuadro& q) { return q.propias; });
    // Where it goes: the own phases one by one.
    using F = eng::FramePhase;
    for (F f : {F::UiEvents, F::Update, F::Routines, F::Animation, F::Layout, F::Render}) {
        std::vector<double> d;
        for (size_t i = 0; i < c.base.size(); ++i)
            d.push_back(c.caso[size_t(a)][i].fase[size_t(f)] - c.base[i].fase[size_t(f)]);
        state.counters[eng::framePhaseName(f)] = Mediana(d);
        std::vector<double> b;
        for (size_t i = 0; i < c.base.size(); ++i)
            b.push_back(c.base[i].fase[size_t(f)]);
        state.counters[std::string("b") + eng::framePhaseName(f)] = Mediana(b);
    }
    double carga[1] = {0};
    if (getloadavg(carga, 1) == 1) state.counters["load1"] = carga[0];
}

// ---- the conversation's own work, alone -----------------------------------------------------

using Reloj = std::chrono::steady_clock;

double Microsegundos(Reloj::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

/// What the aim and the conversation change on screen and in the player: the conversation's
/// widgets (its line, its answers, the gamepad's first selection), the crosshair, the ray, the
/// camera's heading and the cursor. Taken from the scene as a case leaves it, or as the frame
/// has it while nobody talks and the player looks away.
class Pose {
public:
    static constexpr std::array<const char*, 5> kWidgets = {"dialogText", "decision1", "decision2",
                                                            "decision3", "firstSelect"};

    /// The scene as it stands.
    Pose(test::GameScene& escena, PlayerRaycast& ray) : ray_(ray) {
        for (const char* id : kWidgets) {
            eng::GameObject& g = escena.obj(id);
            widgets_.push_back({&g, g.activeSelf()});
        }
        mira_ = ray.Crosshair->enabled();
        rayo_ = ray.PuedeInteractuar;
        camara_ = ray.MainCam->transform().rotation();
        cursorLibre_ = !Cursor::Bloqueado();
    }
    /// Nobody talking, the ray free and the player looking 60 degrees away from here.
    Pose SinConversacion() const {
        Pose p = *this;
        for (auto& [g, activo] : p.widgets_)
            activo = false;
        p.mira_ = p.rayo_ = true;
        p.camara_ = eng::math::angleAxis(60.f, eng::math::Up) * camara_;
        p.cursorLibre_ = false;
        return p;
    }
    void Aplicar() const {
        for (const auto& [g, activo] : widgets_)
            if (g->activeSelf() != activo) g->SetActive(activo);
        ray_.Crosshair->setEnabled(mira_);
        ray_.PuedeInteractuar = rayo_;
        ray_.MainCam->transform().setRotation(camara_);
        if (cursorLibre_)
            Cursor::Liberar();
        else
            Cursor::Bloquear();
    }

private:
    PlayerRaycast& ray_;
    std::vector<std::pair<eng::GameObject*, bool>> widgets_;
    bool mira_ = true, rayo_ = true, cursorLibre_ = false;
    eng::Quat camara_{1, 0, 0, 0};
};

/// One frame's share of the work that runs because of the aim or the conversation, in four
/// parts: the components (the player's ray and through it his Interaction, the box's and the
/// answers' updates), the UI's pointer events, its layout pass and its draw lists.
struct Trabajo {
    static constexpr size_t kPartes = 4;
    std::array<double, kPartes> parte{};
    double total() const { return parte[0] + parte[1] + parte[2] + parte[3]; }
};

Trabajo Medir(test::GameScene& escena, const Conversacion& fernando) {
    eng::ui::UiSystem& ui = *escena.engine.system<eng::ui::UiSystem>();
    eng::render::OverlayQueue cola;
    const float enfriado = fernando.dialogScript->tiempoCooldown;
    Trabajo t;
    Reloj::time_point marcas[Trabajo::kPartes + 1];
    marcas[0] = Reloj::now();
    fernando.master->ray->Update();
    fernando.dialogScript->Update();
    fernando.decisiones->Update();
    marcas[1] = Reloj::now();
    ui.uiEventPhase();
    marcas[2] = Reloj::now();
    ui.layoutNow();
    marcas[3] = Reloj::now();
    ui.buildDrawLists(cola);
    marcas[4] = Reloj::now();
    for (size_t i = 0; i < Trabajo::kPartes; ++i)
        t.parte[i] = Microsegundos(marcas[i + 1] - marcas[i]);
    fernando.dialogScript->tiempoCooldown = enfriado; // the box never times out here
    return t;
}

/// The box types a character every 0.03 s: one every other frame at 60 fps. Past the end of
/// the line it starts again from the middle, so the text keeps changing.
class Tecleo {
public:
    explicit Tecleo(eng::ui::Text& linea)
        : linea_(linea), escrito_(linea.text.size()), inicio_(linea.text.size()) {}
    void Cuadro(const std::string& completa) {
        if (++cuadro_ % 2) return;
        escrito_ = escrito_ < completa.size() ? escrito_ + 1 : (inicio_ + completa.size()) / 2;
        while (escrito_ < completa.size() && (completa[escrito_] & 0xC0) == 0x80)
            ++escrito_; // whole UTF-8 characters
        linea_.text = completa.substr(0, escrito_);
    }

private:
    eng::ui::Text& linea_;
    size_t escrito_, inicio_;
    int cuadro_ = 0;
};

/// Each iteration times the work once in the baseline's pose and once in the case's, back to
/// back in the same scene; the difference is kept, and its median and quartiles reported.
void BM_ConversationWork(benchmark::State& state) {
    test::GameScene escena("play");
    escena.start();
    AlMostrador(escena);
    auto& fernando = escena.get<Conversacion>("donFernando");
    PlayerRaycast& ray = *fernando.master->ray;
    Anadido caso = Anadido(state.range(0));
    if (!LoApunta(fernando)) {
        state.SkipWithError("the ray is not on Don Fernando");
        return;
    }
    if (caso != Apuntado) {
        escena.get<GameInput>("gameServices").clickOnce = true;
        fernando.Interaction();
        escena.step(caso == Escribiendo ? kCalentar : kHastaRespuestas);
        if (fernando.estado() != Conversacion::Estado::Hablando) {
            state.SkipWithError("the conversation did not start");
            return;
        }
    }
    const Pose conCaso(escena, ray), base = conCaso.SinConversacion();
    eng::ui::Text& linea = *fernando.dialogScript->dialogText;
    const std::string completa = linea.text + fernando.dialogScript->sentencia;
    Tecleo tecleo(linea);
    std::vector<double> bases, casos, diferencias;
    std::array<std::vector<double>, Trabajo::kPartes> partes;
    for (auto _ : state) {
        base.Aplicar();
        Trabajo b = Medir(escena, fernando);
        conCaso.Aplicar();
        if (caso == Escribiendo) tecleo.Cuadro(completa);
        Trabajo c = Medir(escena, fernando);
        state.SetIterationTime(c.total() * 1e-6);
        bases.push_back(b.total());
        casos.push_back(c.total());
        diferencias.push_back(c.total() - b.total());
        for (size_t i = 0; i < Trabajo::kPartes; ++i)
            partes[i].push_back(c.parte[i] - b.parte[i]);
    }
    state.counters["base_us"] = Mediana(bases);
    state.counters["case_us"] = Mediana(casos);
    state.counters["added_us"] = Mediana(diferencias);
    state.counters["added_q1"] = Cuartil(diferencias, 0.25);
    state.counters["added_q3"] = Cuartil(diferencias, 0.75);
    const char* nombres[Trabajo::kPartes] = {"components", "events", "layout", "draw"};
    for (size_t i = 0; i < Trabajo::kPartes; ++i)
        state.counters[nombres[i]] = Mediana(partes[i]);
    double carga[1] = {0};
    if (getloadavg(carga, 1) == 1) state.counters["load1"] = carga[0];
}

void BM_AllTextFiles(benchmark::State& state) {
    std::filesystem::path carpeta = TextData::Folder(ULB_SOURCE_DIR);
    for (auto _ : state)
        for (const auto& f : std::filesystem::directory_iterator(carpeta)) {
            eng::Result<TextData> r = TextData::ReadAny(f.path());
            benchmark::DoNotOptimize(r);
        }
}

} // namespace

BENCHMARK(BM_ConversationFrame)
    ->Arg(Mirando)
    ->Arg(Apuntando)
    ->Arg(Hablando)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ConversationAdded)
    ->ArgName("case")
    ->Arg(Apuntado)
    ->Arg(Escribiendo)
    ->Arg(Respondiendo)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConversationWork)
    ->ArgName("case")
    ->Arg(Apuntado)
    ->Arg(Escribiendo)
    ->Arg(Respondiendo)
    ->Iterations(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllTextFiles)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
