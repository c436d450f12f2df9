#pragma once
// The highlight protocol the menu buttons share: pointer enter and selection highlight
// (Animar) once, pointer exit and deselection remove it (Desanimar) once; a click drops the
// highlight without clearing the latch, so it comes back only after the pointer has left and
// entered again. Both steps act only while the button is interactable and its image catches
// pointer rays. Each style says what Animar and Desanimar show.
#include "engine/core/reflect.hpp"
#include "engine/ui/pointer_events.hpp"

namespace eng::ui {
class Button;
class Image;
} // namespace eng::ui

class ResaltadoBoton : public eng::Behaviour,
                       public eng::ui::PointerEnterHandler,
                       public eng::ui::PointerExitHandler,
                       public eng::ui::SelectHandler,
                       public eng::ui::DeselectHandler {
public:
    /// Highlighted by pointer or selection.
    bool animado = false;
    eng::ui::Button* btn = nullptr;
    eng::ui::Image* img = nullptr;

    void Start() override;

    void Animar();
    void Desanimar();

    void OnPointerEnter(eng::ui::PointerEventData& e) override;
    void OnPointerExit(eng::ui::PointerEventData& e) override;
    void OnSelect(eng::ui::BaseEventData& e) override;
    void OnDeselect(eng::ui::BaseEventData& e) override;

protected:
    virtual void MostrarResaltado() = 0;
    virtual void QuitarResaltado() = 0;
    /// The button and image of the own object, taken once (Start, or the first event before it).
    void Tomar();
    void Entrar();
    void Salir();

private:
    bool puede() const;
    bool tomado_ = false;
};
