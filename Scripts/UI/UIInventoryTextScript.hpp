#pragma once
// The equip notice: "slot. name" of the item just taken in hand slides and fades in over
// 0.5 s of game time, stays until 2 s after the last notice and slides out over 0.5 s.
// `tiempo` counts half-seconds; the label's alpha carries the slide.
#include "engine/core/reflect.hpp"

namespace eng::ui {
class RectTransform;
class Text;
} // namespace eng::ui
class InventoryScript;

class UIInventoryTextScript : public eng::Behaviour {
    ENG_COMPONENT(UIInventoryTextScript)
public:
    /// Anchored positions (x, y) shown and hidden.
    eng::Vec3 normalPos{0}, hiddenPos{0};
    eng::ui::Text* texto = nullptr;
    eng::ui::RectTransform* rect = nullptr;
    InventoryScript* inv = nullptr;
    float tiempo = 4;

    void Start() override;
    void Update() override;

    void ActualizarTexto();

    static void Reflect(eng::ClassBuilder<UIInventoryTextScript>& c);
};
