#pragma once
// The game's one save, UlbrentezaSave.es3 in the engine's save folder: the player's pose, the
// state of the scene's world objects (ObjetosToSave: 0 carried, 1 in the world, 2 gone) and
// every field the scene's marked components flag as saved, written by the engine's save file.
//
// Saving (GuardarPartida) happens while a door holds the screen black; the log line follows a
// write that succeeded, a failed one shows ErrorText. Loading (CargarPartida) turns the screen
// black and the sound off at once; its routine decodes the whole file and checks it
// (Comprobar) before anything reaches the scene. A refused file is reported with its name and
// the reason, set aside (never kept as the backup) and the backup is tried. With neither the
// error line stays, nothing is restored and the opening starts as in a new game. Otherwise
// the restore steps run in the order of Restaurar, then the fade and the volume come back
// and control is handed back.
#include "engine/core/reflect.hpp"
#include "engine/core/routine.hpp"

#include <string>
#include <vector>

namespace eng {
class DecodedSave;
namespace ui {
class Text;
}
} // namespace eng

class BlackscreenScript;
class ClimaController;
class LangController;
class MapaController;
class MasterPlayer;
class PortonCementerioScript;
class PrefsManager;
class PuertaGrandeScript;
class PuertaTribuAbrir;
class StartCutsceneScript;
class StoryScript;

class SaveController : public eng::Behaviour {
    ENG_COMPONENT(SaveController)
public:
    static constexpr const char* Archivo = "UlbrentezaSave.es3";

    eng::Vec3 PlayerPos{0};
    eng::Quat PlayerRot{1, 0, 0, 0};
    MasterPlayer* master = nullptr;
    LangController* lang = nullptr;
    BlackscreenScript* black = nullptr;
    PrefsManager* prefs = nullptr;
    StoryScript* story = nullptr;
    ClimaController* clima = nullptr;
    eng::GameObject* UIAvisoGuardadoObj = nullptr;
    std::vector<eng::GameObject*> CamarasExtras;
    /// By MasterPlayer.DondeEsta; entry 0 (outdoors) is never switched on.
    std::vector<eng::GameObject*> Interiores;
    eng::GameObject* PlayerCanvas = nullptr;
    PortonCementerioScript* portonCemen = nullptr;
    PuertaGrandeScript* portonFinal = nullptr;
    PuertaTribuAbrir* puertaTribu = nullptr;
    /// The opening a failed load hands over to, as a new game does.
    StartCutsceneScript* startCutscene = nullptr;
    std::vector<eng::GameObject*> ObjetosToSave;
    std::vector<int> ObjetosSaveState;
    std::vector<eng::Vec3> ObjetosSavePos;
    std::vector<eng::Quat> ObjetosSaveRots;
    eng::ui::Text* ErrorText = nullptr;
    std::string Sav, Lod, Err;

    /// Set by --load-save: the main menu, when the scene starts with one, loads the game as its
    /// own Load does; otherwise the first saver to start loads it on its first frame.
    static inline bool cargarAlEmpezar = false;

    void Awake() override;
    void Start() override;

    void GuardarPartida();
    void CargarPartida(float oldVolume);
    /// The volume each load of this run was asked with (the state dump reports them).
    std::vector<float> cargas;
    bool TieneSave() const;
    void GenerateText();
    void GuardarObjetos();
    /// False (and nothing switched) when the parallel arrays do not match the list.
    bool CargarObjetos();

    /// Why a decoded file cannot be loaded; empty when it can.
    std::string Comprobar(const eng::DecodedSave& leido) const;

    static void Reflect(eng::ClassBuilder<SaveController>& c);

private:
    enum Estado { Cargado = 0, EnElMundo = 1, Ido = 2 };

    eng::Routine Cargar(float oldVolume);
    eng::Routine CargarAlEmpezar();
    /// Decodes, checks and applies the save, or else (with the error line shown) its backup;
    /// false with neither.
    bool Leer();
    bool LeerArchivo(const std::string& archivo);
    void Restaurar();
    void VolverAlInicio(float oldVolume);
    void MostrarAviso(const std::string& texto);
    void MostrarError();
    void GuardarObjeto(size_t i);
    void MoverJugador();
    eng::Routine DevolverSonido(float oldVolume);
};
