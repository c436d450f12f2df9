#pragma once
// The options screen, shared by the main menu and the pause menu: a thin view over the
// preferences. Each control's change handler copies the control's value into its PrefsManager
// field and applies it at once; opening the screen shows the stored values (a toggle whose
// field is neither 0 nor 1 is left as it was) and applies nothing; closing it flushes the
// preference store. The debug toggle only shows or hides the debug line.
#include "UI/Menus/TextosDeMenu.hpp"

#include "engine/core/reflect.hpp"

#include <vector>

namespace eng::ui {
class Slider;
class Text;
class Toggle;
} // namespace eng::ui

class LangController;
class PrefsManager;

class OpcionesScript : public eng::Behaviour {
    ENG_COMPONENT(OpcionesScript)
public:
    /// Labels 7 and 9 keep the scene's text.
    static constexpr int NumTextos = 15;

    LangController* lang = nullptr;
    PrefsManager* prefs = nullptr;
    eng::GameObject* DebugText = nullptr;
    eng::ui::Toggle* DebugToggle = nullptr;
    eng::ui::Slider* VolumenSlider = nullptr;
    eng::ui::Slider* MusicaSlider = nullptr;
    eng::ui::Slider* SensiSlider = nullptr;
    eng::ui::Toggle* TutosToggle = nullptr;
    eng::ui::Toggle* LogrosToggle = nullptr;
    eng::ui::Toggle* FotosensibleToggle = nullptr;
    eng::ui::Toggle* FPSToggle = nullptr;
    eng::ui::Toggle* GraficosBajosToggle = nullptr;
    std::vector<eng::ui::Text*> Textos;
    eng::ui::Slider* BrilloSlider = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void CambiarVolumen();
    void CambiarVolumenMusicas();
    void CambiarSensibilidad();
    void CambiarBrillo();
    void CambiarTutorial();
    void CambiarLogro();
    void CambiarFPS();
    void CambiarGraficos();
    void CambiarFotosensibilidad();
    void CambiarDebug();

    void InicializarOpciones();
    void GenerateText();

    /// The label indices written by GenerateText, in the data file's order.
    static const std::vector<int>& IndicesEscritos();
    static std::vector<std::string_view> CamposDeTexto();

    static void Reflect(eng::ClassBuilder<OpcionesScript>& c);

private:
    TextosDeMenu textos_{"OpcionesScript", CamposDeTexto()};
};
