#pragma once
// A menu button whose label grows to 1.25 times, turns red and thickens over 0.2 s while it is
// highlighted, and snaps back to rest when the highlight goes. It runs on real time, so it also
// animates on the pause menu. The progress is reset only by the snap back, so a highlight that
// starts again before it continues from where it was.
#include "UI/Menus/ResaltadoBoton.hpp"

namespace eng::ui {
class Text;
}

class BotonAnimacion2Script : public ResaltadoBoton, public eng::ui::PointerClickHandler {
    ENG_COMPONENT(BotonAnimacion2Script)
public:
    static constexpr float EscalaResaltada = 1.25f;
    /// The label's ink at rest; the highlight thickens it up to 0.
    static constexpr float GrosorReposo = -0.3f;

    /// The label: the first text in the object or its children.
    eng::ui::Text* texto = nullptr;
    eng::Color colorOriginal{1, 1, 1, 1};
    eng::Vec3 escalaOriginal{1, 1, 1};
    /// 0 returning to rest, 1 highlighting, 2 at rest.
    int AnimacionState = 2;
    float AnimacionProgress = 0;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnPointerClick(eng::ui::PointerEventData& e) override;

    static void Reflect(eng::ClassBuilder<BotonAnimacion2Script>& c);

protected:
    void MostrarResaltado() override { AnimacionState = 1; }
    void QuitarResaltado() override { AnimacionState = 0; }

private:
    void Pintar(float t);
};
