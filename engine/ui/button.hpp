#pragma once
// Buttons: a click from the pointer, a tap, or submit while selected.
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace eng::ui {

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
    ENG_COMPONENT(Button)
public:
    UiEvent<> onClick;

    /// Clicks when active and interactable.
    void press();
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;

    static void Reflect(ClassBuilder<Button>& c) {
        c.base<Selectable>().field("onClick", &Button::onClick);
    }
};

} // namespace eng::ui
