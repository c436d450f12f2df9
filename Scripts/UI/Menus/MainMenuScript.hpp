#pragma once
// The main menu, staged in the village square in front of the world. When the scene starts it
// either loads the save at once (the preference "Reint" = 1 with a save on disk) or freezes and
// hides the player, shows the menu camera and plays the opening: fade-in with the volume
// ramped back up, the language picker on the first run, the three first-run notices, the logo
// and the press-any-key prompt. Then the signs answer: new game and load hand the scene over
// to play and switch the menu off for good; the four screens are reached by moving the camera
// up to the sky and back, each finishing through a call by name one second later. It starts
// after every other component, since the shortcut's load runs inside its start.
//
// Camera states: 0 the idle sway of the opening, 1 the signs, 2 the sky behind the screens,
// 3 the tavern (new game), 4 the road (load). A move takes 1 s from wherever the camera is.
#include "UI/Menus/TextosDeMenu.hpp"

#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

namespace eng {
class Animator;
class AudioSource;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace eng

class BlackscreenScript;
class CambiarIdiomaScript;
class GameInput;
class LangController;
class MapaController;
class MasterPlayer;
class PrefsManager;
class SaveController;
class StartCutsceneScript;
class StoryScript;

class MainMenuScript : public eng::Behaviour {
    ENG_COMPONENT(MainMenuScript)
public:
    static constexpr float NieblaMenu = 12;
    static constexpr float DuracionVaiven = 30;

    eng::GameObject* Carteles = nullptr;
    std::vector<eng::GameObject*> GallinasInicio;
    MasterPlayer* master = nullptr;
    LangController* lang = nullptr;
    GameInput* input = nullptr;
    PrefsManager* prefs = nullptr;
    std::vector<eng::ui::Text*> TextosCarteles;
    BlackscreenScript* black = nullptr;
    StoryScript* story = nullptr;
    StartCutsceneScript* startCut = nullptr;
    SaveController* save = nullptr;
    MapaController* mapa = nullptr;
    eng::GameObject* MenuCam = nullptr;
    eng::GameObject* PlayerCanvas = nullptr;
    eng::GameObject* MenuCanvas = nullptr;
    eng::GameObject* PlayerPostProcess = nullptr;
    eng::GameObject* MenuPostProcess = nullptr;
    eng::AudioSource* MusicaMenu = nullptr;
    CambiarIdiomaScript* IdiomaScript = nullptr;
    eng::Animator* MenuCamAnim = nullptr;
    eng::Animator* Aviso1 = nullptr;
    eng::ui::Text* TextoAviso1 = nullptr;
    eng::Animator* AvisoAutoguardado = nullptr;
    eng::ui::Text* TextoAvisoAutoguardado = nullptr;
    eng::Animator* Autoguardado = nullptr;
    eng::ui::Text* TextoAutoguardado = nullptr;
    eng::GameObject* ParticulasParent = nullptr;
    std::vector<eng::GameObject*> ParticulasPrincipal;
    eng::ui::Image* Logo = nullptr;
    eng::ui::Text* ByVospek = nullptr;
    eng::ui::Text* Version = nullptr;
    eng::ui::Text* PressAnyKey = nullptr;
    /// 1 the no-save hint, 2 the save-exists hint, 3 the hint toward the information sign.
    std::vector<eng::ui::Text*> TextosAvisos;
    /// 1 new game, 2 load, 3 statistics, 4 options, 5 information, 6 change language.
    std::vector<eng::GameObject*> BotonesMenu;
    int MenuCamState = 0;
    float interpolacionCamara = 0;
    eng::Vec3 MenucamPosActual{0};
    eng::Quat MenucamRotActual{1, 0, 0, 0};
    eng::Vec3 MenucamPos1{0};
    eng::Quat MenucamRot1{1, 0, 0, 0};
    eng::Vec3 MenucamPos2{0};
    eng::Vec3 CamCieloPos{0};
    eng::Quat CamCieloRot{1, 0, 0, 0};
    eng::Vec3 CamTabernaPos{0};
    eng::Quat CamTabernaRot{1, 0, 0, 0};
    eng::Vec3 CamCarreteraPos{0};
    eng::Quat CamCarreteraRot{1, 0, 0, 0};
    eng::Vec3 CamPosPrincipal{0};
    eng::Quat CamRotPrincipal{1, 0, 0, 0};
    std::vector<eng::GameObject*> NpcsEstorbos;
    eng::GameObject* OpcionesParent = nullptr;
    eng::ui::Button* BotonVolverOpciones = nullptr;
    eng::GameObject* InformacionCanvas = nullptr;
    eng::GameObject* EstadisticasParent = nullptr;
    bool loopStart = false;
    float originalFogDistance = 0;
    bool primeraVez = false;
    std::string AdvFot;

    void Start() override;
    void Update() override;

    void ComenzarNuevaPartida();
    void CargarPartida();
    void AvisarNoHayGuardado();
    void QuitarAvisoNoHayGuardado();
    void AvisarYaHayGuardado();
    void QuitarAvisoYaHayGuardado();
    void IrEstadisticas();
    void RegresarEstadisticas();
    void IrInformacion();
    void RegresarInformacion();
    void IrOpciones();
    void RegresarOpciones();
    void IrIdiomas();
    void QuitarJuego();
    void GenerateText();

    // The second halves, called by name 1 s after their transitions.
    void irEstadisticasParte2();
    void RegresarEstadisticasParte2();
    void IrInformacionParte2();
    void RegresarInformacionParte2();
    void IrOpcionesParte2();
    void RegresarOpcionesParte2();

    /// The volume ramp of the opening, one frame: the listener volume rises by dt ÷ v and stops
    /// at v. Returns the new volume.
    static float Subir(float actual, float v, float dt);

    static std::vector<std::string_view> CamposDeTexto();
    static void Reflect(eng::ClassBuilder<MainMenuScript>& c);

private:
    eng::Routine StartMenu();
    eng::Routine Avisos();
    eng::Routine EsperarTecla();
    eng::Routine NuevaPartidaCoroutine();
    eng::Routine CargarPartidaCoroutine();
    eng::Routine EsperarIdioma();
    eng::Routine FundirASilencio(float& guardado);
    eng::Routine EsperarPicker();
    void Congelar();
    void EscenaDeMenu(bool menu);
    void EntregarAlJuego();
    void PonerPoses();
    void MoverCamara(int estado);
    void MoverCamaraFrame(float dt);
    void Vaiven(float dt);
    void Botones(bool encendidos);
    void SalirDeVista(int boton);
    void LogoAlfa(float a);
    void Mostrar(eng::ui::Text* t, bool visible);
    void Escribir(eng::ui::Text* t, std::string_view clave);
    static void Encender(const std::vector<eng::GameObject*>& objetos, bool on);

    TextosDeMenu textos_{"MainMenuScript", CamposDeTexto()};
};
