#pragma once
// The pause menu. The pause action stops time and the listener, greys the view and slides in a
// sheet whose five buttons take clicks after 0.5 s of real time; pressing it again (or Return)
// slides the sheet out and resumes 0.5 s later. Leaving to the menu and loading the last save
// both reload the scene, the latter with "Reint" = 1 so that the menu loads the save at once;
// after the first such request every other is ignored. While paused the pause keeps the
// in-game screen closed: it remembers puedeVerInventario at the pause, takes over a change the
// screen's pending step makes meanwhile, and gives it back on resume.
#include "UI/Menus/TextosDeMenu.hpp"

#include "engine/core/reflect.hpp"

#include <vector>

namespace eng {
class Animator;
class AudioSource;
namespace render {
class GrayscaleFilter;
}
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace eng

class GameInput;
class LangController;
class LogrosController;
class MasterPlayer;

class PauseScript : public eng::Behaviour {
    ENG_COMPONENT(PauseScript)
public:
    static constexpr const char* ArchivoGuardado = "UlbrentezaSave.es3";
    static constexpr float Espera = 0.5f;

    MasterPlayer* master = nullptr;
    GameInput* input = nullptr;
    LangController* lang = nullptr;
    bool estaPausado = false;
    eng::GameObject* PausaParent = nullptr;
    eng::Animator* papelAnim = nullptr;
    std::vector<eng::ui::Button*> Botones;
    std::vector<eng::render::GrayscaleFilter*> BlackWhites;
    LogrosController* logros = nullptr;
    eng::AudioSource* SonidoHoja = nullptr;
    std::vector<eng::ui::Text*> Textos;
    eng::GameObject* OpcionesCanvas = nullptr;
    eng::ui::Button* BotonRegresarOpciones = nullptr;
    bool doOnce = false;
    /// puedeVerInventario as play had it when the pause began; given back on resume.
    bool inventarioAlPausar = false;

    void Start() override;
    void Update() override;

    void PonerPausa();
    void QuitarPausa();
    void IrOpciones();
    void RegresarOpciones();
    void SalirAlMenu();
    void RecargarJuego();
    void SalirJuego();
    void GenerateText();

    static std::vector<std::string_view> CamposDeTexto();
    static void Reflect(eng::ClassBuilder<PauseScript>& c);

private:
    eng::Routine HabilitarMenu();
    eng::Routine Volver();
    void Interactuables(bool si);
    void Filtros(bool encendidos);
    void Recargar();

    TextosDeMenu textos_{"PauseScript", CamposDeTexto()};
};
