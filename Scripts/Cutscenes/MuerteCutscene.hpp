#pragma once
// The death screen, the last thing a scene shows once the player has died: a fixed view from
// the player's head, the screen clearing from black while the volume comes back, a drum beat
// and the title, then Retry and, with the notice, Exit, each label fading in before its button
// takes the pointer. Retry reloads the scene (asking it to load the save at once when there is
// one); Exit quits. Only the first press counts. Nothing is ever handed back to the player.
#include "Controllers/TextData.hpp"

#include "engine/core/reflect.hpp"

#include <optional>
#include <vector>

namespace eng {
class AudioSource;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace eng

class BlackscreenScript;
class LangController;
class LogrosController;
class MasterPlayer;
class PrefsManager;
class SaveController;

class MuerteCutscene : public eng::Behaviour {
    ENG_COMPONENT(MuerteCutscene)
public:
    static constexpr int NumTextos = 4, NumBotones = 3;

    MasterPlayer* master = nullptr;
    PrefsManager* prefs = nullptr;
    LangController* lang = nullptr;
    LogrosController* logros = nullptr;
    BlackscreenScript* black = nullptr;
    eng::GameObject* CutsceneCam = nullptr;
    eng::GameObject* PlayerCanvas = nullptr;
    eng::GameObject* CamHolder = nullptr;
    /// Found in the scene when the data leaves it empty (the service sits on the map's object).
    SaveController* save = nullptr;
    eng::AudioSource* DrumSource = nullptr;
    /// 0 the title, 1 the retry label, 2 the exit label, 3 the notice.
    std::vector<eng::ui::Text*> Textos;
    /// 0 shown with the retry button, 1 retry, 2 exit.
    std::vector<eng::ui::Button*> Botones;

    void Start() override;

    void StartMuerteCutscene(float oldVolume);
    void GenerateText();
    void Reintentar();
    void RegresarMenu();

    static void Reflect(eng::ClassBuilder<MuerteCutscene>& c);

private:
    eng::Routine MuerteCutCoroutine(float oldVolume);
    /// Shows a button not yet pressable, fades its label in, then lets it take the pointer.
    eng::Routine RevelarBoton(int boton, int etiqueta);
    void Pulsable(eng::ui::Button& b, bool si) const;
    void ComprobarEscena() const;
    void Preparar();
    void Callar() const;

    bool doOnce = false;
    std::optional<TextData> datos_;
    bool preparado_ = false;
};
