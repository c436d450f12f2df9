#pragma once
// Toggles: a click flips isOn. Values set from code change nothing but the value; only the
// player's clicks fire onValueChanged.
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace eng::ui {

class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
    ENG_COMPONENT(Toggle)
public:
    bool isOn = false;
    /// Shown while on (the check mark).
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    void setIsOn(bool on, bool notify = false);
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void updateVisual(float realDt) override;
    void OnEnable() override;

    static void Reflect(ClassBuilder<Toggle>& c) {
        c.base<Selectable>()
            .field("isOn", &Toggle::isOn)
            .field("graphic", &Toggle::graphic, Optional)
            .field("onValueChanged", &Toggle::onValueChanged);
    }

private:
    void flip();
};

} // namespace eng::ui
