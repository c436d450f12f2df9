#pragma once
// The opening of a new game, at a tavern table: Don Darive and Don Fernando talk, a title card
// is typed, four story pictures come and go and the camera cuts between ten shots. From the
// first line on each line waits for its reader (the box found empty); the rows of Filas say
// what comes with each. At the end the player stands in the tavern with full control and
// CutsceneTerminada is set, which the story waits for. From its fifth second the skip button
// ends the sequence the same way behind a fade. Waits are game time; the listener volume
// rises and falls by the frame time, never past the volume it is heading for.
#include "engine/core/reflect.hpp"

#include <optional>
#include <string>
#include <vector>

#include "Controllers/TextData.hpp"

namespace eng {
class Animator;
class AudioSource;
namespace ui {
class Text;
}
} // namespace eng

class BlackscreenScript;
class DialogScript;
class LangController;
class MasterPlayer;
class PrefsManager;
class StoryImagesScript;

class StartCutsceneScript : public eng::Behaviour {
    ENG_COMPONENT(StartCutsceneScript)
public:
    /// The conversation's lines; GenerateText fills 0 to 18 of the 30.
    static constexpr int NumLineas = 19;

    bool CutsceneTerminada = false;
    MasterPlayer* master = nullptr;
    LangController* lang = nullptr;
    DialogScript* dialog = nullptr;
    BlackscreenScript* black = nullptr;
    PrefsManager* prefs = nullptr;
    StoryImagesScript* story = nullptr;
    eng::GameObject* PlayerCanvas = nullptr;
    eng::GameObject* SaltarBoton = nullptr;
    eng::Color ColorDarive, ColorFernando;
    eng::GameObject* TabernaObj = nullptr;
    eng::AudioSource* StartSound = nullptr;
    eng::AudioSource* Sertanejo = nullptr;
    eng::GameObject* CutCam = nullptr;
    eng::Animator* CutCamAnim = nullptr;
    eng::GameObject* DariveEndPos = nullptr;
    std::vector<eng::AssetRef> ImagenesHistoria;
    std::vector<eng::GameObject*> WhiskyPosHands, WhiskyPosMesa, Whiskys;
    std::vector<eng::GameObject*> TaburetesOriginales, TaburetesProps;
    eng::GameObject* DariveCut = nullptr;
    eng::GameObject* FernandoCut = nullptr;
    eng::Animator* BarAnim = nullptr;
    eng::Animator* FerAnim = nullptr;
    std::vector<std::string> Dialogos;
    std::string Ubicacion1, Ubicacion2, Fecha;
    eng::ui::Text* UbicacionTexto = nullptr;
    float sertanejoMaxDistance = 0;
    float oldVolume = 0;
    /// The volume each start of this run was given (the state dump reports them).
    std::vector<float> comienzos;

    void Awake() override;
    void Start() override;

    void ComenzarCutscene(float OldVolume);
    void GenerateText();
    void SaltarCutscene();

    static void Reflect(eng::ClassBuilder<StartCutsceneScript>& c);

private:
    eng::Routine CutsceneCoroutine();
    eng::Routine PonerUbicacion();
    eng::Routine DesatenuarVolumen(float OldVolume);
    eng::Routine SaltarCoroutine();
    /// The listener volume up toward `meta` by frame time / lentitud / meta a frame, down to 0
    /// by the frame time; neither passes its end.
    eng::Routine Subir(float meta, float lentitud);
    eng::Routine Silenciar();
    /// Types one line of the title card, one character per 2 x velocidadEscritura.
    eng::Routine Teclear(std::string linea);
    void TerminarUbicacion();
    void Linea(int i);
    void Fila(int i);
    void Final();
    void DevolverControl();
    void Vaso(int i, const std::vector<eng::GameObject*>& anclas);
    void ComprobarEscena() const;

    std::optional<TextData> datos_;
};
