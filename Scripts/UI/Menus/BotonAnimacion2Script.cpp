/*
 * Animates a menu button's label from a small state number. Start keeps the label's resting colour
 * and scale, the highlight hooks and clicks set AnimacionState, and Update does the drawing.
 */
#include "UI/Menus/BotonAnimacion2Script.hpp"

#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(BotonAnimacion2Script)

void BotonAnimacion2Script::Reflect(eng::ClassBuilder<BotonAnimacion2Script>& c) {
    c.field("AnimacionState", &BotonAnimacion2Script::AnimacionState)
        .field("AnimacionProgress", &BotonAnimacion2Script::AnimacionProgress);
}

void BotonAnimacion2Script::OnEnable() {
    // Makes the next Update restore the label, in case it was disabled halfway through a
    // highlight.
    AnimacionState = 0;
}

void BotonAnimacion2Script::Start() {
    ResaltadoBoton::Start();
    texto = gameObject().getInChildren<eng::ui::Text>(true);
    if (!texto) return;
    colorOriginal = texto->color;
    escalaOriginal = texto->transform().localScale();
}

void BotonAnimacion2Script::OnPointerClick(eng::ui::PointerEventData&) {
    Desanimar();
}

void BotonAnimacion2Script::Update() {
    if (!texto) return;
    if (AnimacionState == 1) {
        if (AnimacionProgress < 1) {
            AnimacionProgress += eng::Time::unscaledDeltaTime() * 5;
            // Clamped because the last step can pass 1: 0.95 plus 0.1 would paint at 1.05.
            Pintar(eng::math::clamp01(AnimacionProgress));
        }
    } else if (AnimacionState == 0) {
        AnimacionProgress = 0;
        texto->faceDilate = 0;
        texto->color = colorOriginal;
        texto->transform().setLocalScale(escalaOriginal);
        // Moves on to rest so the restore happens once, not each frame.
        AnimacionState = 2;
    }
}

void BotonAnimacion2Script::Pintar(float t) {
    texto->color = eng::Color::lerp(colorOriginal, eng::Color{1, 0, 0, 1}, t);
    texto->transform().setLocalScale(
        eng::math::lerp(escalaOriginal, eng::Vec3(EscalaResaltada), t));
    texto->faceDilate = GrosorReposo - GrosorReposo * t;
}
