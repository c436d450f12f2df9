#pragma once
// A passable door or passage. Answering the ray it shows the door crosshair and its prompt;
// a confirm press runs the passage (TeletransporteCoroutine): fade to black, and with the
// screen black the player is moved to PuntoIda, told the interior he is now in, given that
// place's brightness, left a lamp when the door has one, and on a door with GUARDAR the game
// is saved; then the fade clears and control comes back. The door is unusable meanwhile (3 s)
// and whenever the story clears puedeEntrar. The passage leaves the ray on: arrival points
// face away from the door.
#include "engine/core/reflect.hpp"
#include "engine/core/routine.hpp"

#include <vector>

namespace eng {
class AudioSource;
}

class BlackscreenScript;
class GameInput;
class MasterPlayer;
class PrefsManager;
class SaveController;

class EntradaInterioresScript : public eng::Behaviour {
    ENG_COMPONENT(EntradaInterioresScript)
public:
    /// The order of a passage, each step's wait after it (game seconds).
    static constexpr float EsperaNegro = 1.2f, EsperaLlegada = 0.8f, EsperaClaro = 1.f;

    bool puedeEntrar = true;
    MasterPlayer* master = nullptr;
    GameInput* input = nullptr;
    BlackscreenScript* black = nullptr;
    PrefsManager* prefs = nullptr;
    eng::AudioSource* Sonido = nullptr;
    eng::GameObject* PuntoIda = nullptr;
    SaveController* save = nullptr;
    bool GUARDAR = false;
    /// 1 interior brightness, 2 outdoor brightness, anything else leaves it.
    int AclararOscurecer = 0;
    eng::GameObject* ObjetoDesactivar = nullptr;
    eng::GameObject* ObjetoActivar = nullptr;
    /// Empty, or the two lamp items; the second is left at LamparaPoint.
    std::vector<eng::GameObject*> Lamparas;
    /// 0 enter, 1 exit, 2 interact, anything else no prompt.
    int EntradaSalidaOtro = 0;
    eng::GameObject* LamparaPoint = nullptr;
    /// The interior after passing; 0 outdoors.
    int ID_Ubicacion = 0;
    eng::AudioSource* MusicaReproducir = nullptr;

    void Interaction();
    void SetLamparas();

    /// Scene data it cannot work with: a lamp list not 0 or 2 long, an interior its saver
    /// does not know.
    static std::string Comprobar(const EntradaInterioresScript& d);
    static void Reflect(eng::ClassBuilder<EntradaInterioresScript>& c);

private:
    eng::Routine TeletransporteCoroutine();
    void Llegar();
    void Brillo();
};
