#pragma once
// A button's hover look: while the pointer or the selection is on an interactable button
// whose picture catches the pointer, its label turns red at 1.2 times its size; leaving (or a
// click) gives the label back colorOriginal and escalaOriginal, which a caller may change.
#include "engine/core/reflect.hpp"
#include "engine/ui/pointer_events.hpp"

namespace eng::ui {
class Button;
class Image;
class Text;
} // namespace eng::ui

class BotonAnimacionScript : public eng::Behaviour,
                             public eng::ui::PointerEnterHandler,
                             public eng::ui::PointerExitHandler,
                             public eng::ui::PointerClickHandler,
                             public eng::ui::SelectHandler,
                             public eng::ui::DeselectHandler {
    ENG_COMPONENT(BotonAnimacionScript)
public:
    bool animado = false;
    eng::ui::Text* texto = nullptr;
    eng::ui::Button* btn = nullptr;
    eng::ui::Image* img = nullptr;
    eng::Color colorOriginal;
    eng::Vec3 escalaOriginal{1};

    void Start() override;
    void OnPointerEnter(eng::ui::PointerEventData&) override { Entrar(); }
    void OnPointerExit(eng::ui::PointerEventData&) override { Salir(); }
    void OnPointerClick(eng::ui::PointerEventData&) override { Desanimar(); }
    void OnSelect(eng::ui::BaseEventData&) override { Entrar(); }
    void OnDeselect(eng::ui::BaseEventData&) override { Salir(); }

    void Animar();
    void Desanimar();

    static void Reflect(eng::ClassBuilder<BotonAnimacionScript>& c);

private:
    void Entrar();
    void Salir();
    bool Activo() const;
};
