#pragma once
// The light of a main-menu sign: it fades up to the intensity the scene gave it in 0.2 s
// while its state is 1 and back to dark in 0.2 s while it is 0. The scene's pointer events
// set the state; ResetLuz puts it out at once (the menu does so on the sign it leaves by).
#include "engine/core/reflect.hpp"

namespace eng::render {
class Light;
}

class InterpoladorLuzCarteles : public eng::Behaviour {
    ENG_COMPONENT(InterpoladorLuzCarteles)
public:
    eng::render::Light* luz = nullptr;
    /// 1 fade in, 0 fade out.
    int estadoLuz = 0;
    float ProgresoLuz = 0;
    float luzMaxima = 0;

    void Start() override;
    void Update() override;

    void NuevoEstadoLuz(int nuevoEstado) { estadoLuz = nuevoEstado; }
    void ResetLuz();

    static void Reflect(eng::ClassBuilder<InterpoladorLuzCarteles>& c);
};
