/*
 * Moves the picture's alpha in Update as ImagenState directs; NuevaImagen sets the state for
 * fading in, and the two fade-out states are set from outside.
 */
#include "Cutscenes/StoryImagesScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"

ENG_REGISTER(StoryImagesScript)

void StoryImagesScript::Reflect(eng::ClassBuilder<StoryImagesScript>& c) {
    c.field("img", &StoryImagesScript::img, eng::Private | eng::Optional)
        .field("anim", &StoryImagesScript::anim, eng::Private | eng::Optional)
        .field("ImagenState", &StoryImagesScript::ImagenState)
        .field("inicializado", &StoryImagesScript::inicializado, eng::Private);
}

void StoryImagesScript::Inicializar() {
    img = get<eng::ui::Image>();
    anim = get<eng::Animator>();
    inicializado = true;
}

void StoryImagesScript::NuevaImagen(const eng::AssetRef& nuevaImg, int animacion) {
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    // A picture may be asked for before Start has run, so the components are looked up here too.
    if (!inicializado) Inicializar();
    if (!img) return;
    if (ImagenState != Aparecer) {
        img->color = {1, 1, 1, 0};
        ImagenState = Aparecer;
    }
    img->sprite = nuevaImg;
    // An animacion of 3 plays Anim3, while -1 or 6 lies outside 0 to 5 and draws one.
    int n = animacion >= 0 && animacion <= 5 ? animacion : eng::Random::Range(0, 6);
    if (anim) anim->play("Anim" + std::to_string(n));
}

void StoryImagesScript::Update() {
    if (!img) return;
    float dt = eng::Time::deltaTime();
    float& a = img->color.a;
    switch (ImagenState) {
    case Aparecer:
        if (a < 1) a += dt;
        break;
    case Desvanecer:
        if (a > 0) a -= dt;
        break;
    case Ocultar:
        if (a > 0) a -= dt;
        // An alpha already at 0 hides the object on the first update in this state.
        if (a <= 0) gameObject().SetActive(false);
        break;
    default:
        break;
    }
}
