#pragma once
// The horse of the seven stations. Every 5 s it moves to the station nearest the player when
// that one lies between 20 and 80 m away, so it waits wherever the player roams. Used (while
// the creature is away), it opens the station menu; a station rides the player there behind
// a fade, control back about 4 s after the choice.
#include "Controllers/TextData.hpp"

#include "engine/core/reflect.hpp"

#include <vector>

class BlackscreenScript;
class EnemyScript;
class GameInput;
class LangController;
class MasterPlayer;
class StoryScript;

namespace eng {
class AudioSource;
}
namespace eng::ui {
class Button;
class Text;
} // namespace eng::ui

class CaballoScript : public eng::Behaviour {
    ENG_COMPONENT(CaballoScript)
public:
    static constexpr int Estaciones = 7;

    MasterPlayer* master = nullptr;
    LangController* lang = nullptr;
    GameInput* input = nullptr;
    StoryScript* story = nullptr;
    BlackscreenScript* black = nullptr;
    EnemyScript* enemy = nullptr;
    eng::AudioSource* CaballoSound = nullptr;
    eng::GameObject* UIParent = nullptr;
    /// 0-6 the stations by number, 7 back.
    std::vector<eng::ui::Button*> Btns;
    /// 0 the question, 1 the "already here" notice, 2-8 the stations, 9 back.
    std::vector<eng::ui::Text*> Txts;

    CaballoScript();
    void Start() override;

    void Interaction();
    void TeletransportarCaballo();
    void Inicializar();
    void Regresar();
    void IrCaballo(int donde);
    void YaEstaAqui();
    void QuitarYaEsta();
    void GenerateText();

    static void Reflect(eng::ClassBuilder<CaballoScript>& c);

private:
    eng::Routine CaballoCoroutine(int donde);
    void ComprobarEscena() const;
    void CerrarMenu();
    TextosComponente textos_;
};
