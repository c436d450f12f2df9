/*
 * Moves a progress value up or down each frame according to estadoLuz and derives the light's
 * intensity from it.
 */
#include "UI/Menus/InterpoladorLuzCarteles.hpp"

#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"

ENG_REGISTER(InterpoladorLuzCarteles)

void InterpoladorLuzCarteles::Reflect(eng::ClassBuilder<InterpoladorLuzCarteles>& c) {
    c.field("luz", &InterpoladorLuzCarteles::luz)
        .field("estadoLuz", &InterpoladorLuzCarteles::estadoLuz)
        .field("ProgresoLuz", &InterpoladorLuzCarteles::ProgresoLuz)
        .method("NuevoEstadoLuz", &InterpoladorLuzCarteles::NuevoEstadoLuz)
        .method("ResetLuz", &InterpoladorLuzCarteles::ResetLuz);
}

void InterpoladorLuzCarteles::Start() {
    // The scene's intensity must be read before the next line overwrites it.
    luzMaxima = luz->intensity;
    luz->intensity = 0;
    luz->gameObject().SetActive(true);
    estadoLuz = 0;
    ProgresoLuz = 0;
}

void InterpoladorLuzCarteles::Update() {
    const float paso = eng::Time::deltaTime() * 5;
    if (estadoLuz == 1) {
        if (ProgresoLuz >= 1) return;
        ProgresoLuz += paso;
    } else if (estadoLuz == 0) {
        if (ProgresoLuz <= 0) return;
        ProgresoLuz -= paso;
    } else {
        return;
    }
    // A step can overshoot: 0.95 plus 0.1 is 1.05, which the clamp turns into full intensity.
    luz->intensity = luzMaxima * eng::math::clamp01(ProgresoLuz);
}

void InterpoladorLuzCarteles::ResetLuz() {
    luz->intensity = 0;
    estadoLuz = 0;
    // Without this, the next fade-in would go on from the old progress instead of from dark.
    ProgresoLuz = 0;
}
