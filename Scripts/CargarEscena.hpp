#pragma once
// The boot scene's loader. At start it caps the frame rate at 60 and shows "Initializing..."
// for a random 1 to 2 s of game time; then it loads SceneToLoad in the background with its
// activation held back, shows "Loading Resources..." and fills the bar with the progress each
// frame, and lets the scene activate on the first frame that sees 0.9, when it replaces this
// one. A load that fails leaves the bar where it stopped and the text saying why; the engine
// reports the failure and the application ends. The two texts are English in every language.
#include "engine/core/reflect.hpp"

#include <memory>
#include <string>

namespace eng {
class SceneLoad;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace eng

class CargarEscena : public eng::Behaviour {
    ENG_COMPONENT(CargarEscena)
public:
    static constexpr const char* TextoInicio = "Initializing...";
    static constexpr const char* TextoCarga = "Loading Resources...";
    static constexpr float ProgresoActivacion = 0.9f;

    eng::ui::Text* infoTexto = nullptr;
    eng::ui::Image* barra = nullptr;
    std::string SceneToLoad;

    void Start() override;

    static void Reflect(eng::ClassBuilder<CargarEscena>& c);

private:
    eng::Routine Cargar();
    eng::Routine Descargar();
};
