#pragma once
// One full-screen story picture: NuevaImagen shows it fading in (1 alpha per second of game
// time) with one of six animated moves ("Anim0" to "Anim5"; any other number picks one at
// random); ImagenState 2 fades it out and leaves the object shown, 0 fades it out and then
// hides the object. A picture shown while the last one still fades in keeps the alpha it has.
#include "engine/core/reflect.hpp"

namespace eng {
class Animator;
namespace ui {
class Image;
}
} // namespace eng

class StoryImagesScript : public eng::Behaviour {
    ENG_COMPONENT(StoryImagesScript)
public:
    enum Estado { Ocultar = 0, Aparecer = 1, Desvanecer = 2 };

    eng::ui::Image* img = nullptr;
    eng::Animator* anim = nullptr;
    int ImagenState = Ocultar;
    bool inicializado = false;

    void Start() override { Inicializar(); }
    void Update() override;

    void NuevaImagen(const eng::AssetRef& nuevaImg, int animacion);

    static void Reflect(eng::ClassBuilder<StoryImagesScript>& c);

private:
    void Inicializar();
};
