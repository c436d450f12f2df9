#pragma once
// The full-screen fade over every other widget. Callers set BlackState (1 toward opaque,
// 2 toward clear, 0 stop), then start a fade at one of four speeds, or set the image opaque
// or clear at once. Fades run on real time and swallow pointer input while they cover.
#include "engine/core/reflect.hpp"

namespace eng::ui {
class Image;
}

class BlackscreenScript : public eng::Behaviour {
    ENG_COMPONENT(BlackscreenScript)
public:
    bool Corriendo = false;
    int BlackState = 0;
    /// Alpha per real second.
    float velocidad = 0;
    /// The full-screen image on this object; fetched when first needed.
    eng::ui::Image* Black = nullptr;

    void Start() override;

    void Correr();
    void CorrerRapido();
    void CorrerLento();
    void CorrerBlanco();
    /// Opaque black at once; does not stop a running fade.
    void Oscurecer();
    /// Clear at once; does not stop a running fade.
    void Transparente();

    static void Reflect(eng::ClassBuilder<BlackscreenScript>& c);

private:
    void Comenzar(const eng::Color& color, float nuevaVelocidad);
    eng::Routine Fundido(eng::Color color);
    /// One frame of the fade; true when the fade is told to finish.
    bool Paso(const eng::Color& color, float& alpha);
    void Pintar(const eng::Color& color, float alpha);
    /// Whether the image swallows pointer input.
    void Bloquear(bool bloquea);
    void BuscarImagen();

    eng::RoutineHandle fundido_;
    /// The routine has finished its work and only waits to clear Corriendo.
    bool terminando_ = false;
};
