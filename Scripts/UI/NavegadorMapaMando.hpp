#pragma once
// The map's selectable button for the pad. With the pad in use it can be selected (the buttons
// below link up to it); while it is selected the triggers zoom, and once zoomed in (above 0.05)
// the stick scrolls the map by a tenth of its range per push instead of leaving it. With
// keyboard and mouse the button cannot be selected and the buttons below have no up link.
#include "engine/core/reflect.hpp"
#include "engine/ui/selectable.hpp"

#include <vector>

namespace eng::ui {
class Button;
class ScrollRect;
} // namespace eng::ui
class GameInput;
class MapaInteractivoScript;

class NavegadorMapaMando : public eng::Behaviour {
    ENG_COMPONENT(NavegadorMapaMando)
public:
    static constexpr float PasoScroll = 0.1f;
    static constexpr float ZoomLibre = 0.05f;

    GameInput* input = nullptr;
    MapaInteractivoScript* mapaScript = nullptr;
    eng::ui::Button* btn = nullptr;
    std::vector<eng::ui::Button*> botonesMenu;
    eng::ui::Navigation mapaNavMando, mapaNavVacia;
    eng::ui::ScrollRect* mapScroll = nullptr;

    void OnEnable() override;
    void Update() override;

    static void Reflect(eng::ClassBuilder<NavegadorMapaMando>& c);

private:
    void EnlazarBotones(eng::ui::Selectable* arriba);
};
