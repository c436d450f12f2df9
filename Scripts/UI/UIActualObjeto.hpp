#pragma once
// The item-in-hand panel of the inventory page: the held item's picture, name and
// description, or nothing with empty hands.
#include "engine/core/reflect.hpp"

namespace eng::ui {
class Image;
class Text;
} // namespace eng::ui
class InventoryScript;

class UIActualObjeto : public eng::Behaviour {
    ENG_COMPONENT(UIActualObjeto)
public:
    InventoryScript* inv = nullptr;
    eng::ui::Image* img = nullptr;
    eng::ui::Text* txt = nullptr;

    void InicializarActualObjeto();

    static void Reflect(eng::ClassBuilder<UIActualObjeto>& c);
};
