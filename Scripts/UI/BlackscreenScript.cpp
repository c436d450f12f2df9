/*
 * Runs one image's alpha up or down in a routine that takes one step per frame. The public
 * starters pick a colour and a speed and go through Comenzar, which starts Fundido or only retunes
 * the one already running. Fundido repeats Paso until it reports the end, and Paso reads
 * BlackState afresh on each call, so a caller can reverse or stop a fade midway.
 */
#include "UI/BlackscreenScript.hpp"

#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"

ENG_REGISTER(BlackscreenScript)

void BlackscreenScript::Reflect(eng::ClassBuilder<BlackscreenScript>& c) {
    c.field("Corriendo", &BlackscreenScript::Corriendo)
        .field("BlackState", &BlackscreenScript::BlackState)
        .field("velocidad", &BlackscreenScript::velocidad)
        .field("Black", &BlackscreenScript::Black, eng::Private | eng::Optional)
        .method("Correr", &BlackscreenScript::Correr)
        .method("CorrerRapido", &BlackscreenScript::CorrerRapido)
        .method("CorrerLento", &BlackscreenScript::CorrerLento)
        .method("CorrerBlanco", &BlackscreenScript::CorrerBlanco)
        .method("Oscurecer", &BlackscreenScript::Oscurecer)
        .method("Transparente", &BlackscreenScript::Transparente);
}

namespace {
const eng::Color kNegro{0, 0, 0, 1};
const eng::Color kBlanco{1, 1, 1, 1};
} // namespace

void BlackscreenScript::Start() {
    BuscarImagen();
}

void BlackscreenScript::BuscarImagen() {
    if (!Black) Black = get<eng::ui::Image>();
}

void BlackscreenScript::Correr() {
    Comenzar(kNegro, 1.f);
}
void BlackscreenScript::CorrerRapido() {
    Comenzar(kNegro, 5.f);
}
void BlackscreenScript::CorrerLento() {
    Comenzar(kNegro, 0.2f);
}
void BlackscreenScript::CorrerBlanco() {
    Comenzar(kBlanco, 1.f);
}

// While a fade is under way a new request changes only its speed: the running routine keeps its
// own colour and its alpha.
void BlackscreenScript::Comenzar(const eng::Color& color, float nuevaVelocidad) {
    // A request that arrives while the last fade only waits out its final frame starts a
    // fresh fade instead of being swallowed by the ending one.
    if (!Corriendo || terminando_) {
        StopRoutine(fundido_);
        Corriendo = true;
        terminando_ = false;
        velocidad = nuevaVelocidad;
        fundido_ = StartRoutine(Fundido(color));
    }
    velocidad = nuevaVelocidad;
}

eng::Routine BlackscreenScript::Fundido(eng::Color color) {
    BuscarImagen();
    // The start depends on the direction, not on what the image shows now, so a fade toward opaque
    // begins at 0 even over a half-covered screen.
    float alpha = BlackState == 1 ? 0.f : 1.f;
    while (!Paso(color, alpha))
        co_await eng::NextFrame();
    // Corriendo stays true for one more frame after the last step; this flag lets Comenzar tell
    // that wait from a fade still at work.
    terminando_ = true;
    co_await eng::NextFrame();
    terminando_ = false;
    Corriendo = false;
}

// The step is real seconds times velocidad. At speed 1 with frames of 0.25 s, a clearing fade goes
// 1, 0.75, 0.5, 0.25, 0, and the fifth call finds 0, releases the pointer and ends.
bool BlackscreenScript::Paso(const eng::Color& color, float& alpha) {
    float paso = eng::Time::unscaledDeltaTime() * velocidad;
    switch (BlackState) {
    case 2:
        Pintar(color, alpha);
        if (alpha <= 0) {
            Bloquear(false);
            return true;
        }
        alpha -= paso;
        Pintar(color, alpha);
        Bloquear(true);
        return false;
    case 1:
        Pintar(color, alpha);
        if (alpha >= 1) return true;
        alpha += paso;
        Pintar(color, alpha);
        Bloquear(true);
        return false;
    // Stopping leaves the alpha and the pointer blocking as the last step set them.
    case 0:
        return true;
    default:
        return false;
    }
}

void BlackscreenScript::Pintar(const eng::Color& color, float alpha) {
    if (Black) Black->color = eng::Color(color.r, color.g, color.b, alpha);
}

void BlackscreenScript::Bloquear(bool bloquea) {
    if (Black) Black->raycastTarget = bloquea;
}

void BlackscreenScript::Oscurecer() {
    BuscarImagen();
    Pintar(kNegro, 1.f);
    Bloquear(true);
}

void BlackscreenScript::Transparente() {
    Pintar(kNegro, 0.f);
    Bloquear(false);
}
