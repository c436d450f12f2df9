#pragma once
// The blessed cross, an add-on of an item. Until the player has learned to use it, each equip
// only brings a remark. Once learned, holding it takes the action button: aimed at the
// creature while it can be exorcised it exorcises it, aimed anywhere else it blesses the
// player for 360 to 420 s (at most 420 s of blessing in all). A use raises the hand for half a
// second, acts, and 2 s later the cross breaks: out of the inventory, its pieces loose on the
// ground and unpickable for 10 s, then the cross is gone. Hands emptied before the effect
// leave the cross usable; after it, the cross is used up. Once the player is dead, or while a
// cursor screen is open, it does nothing.
#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

namespace eng {
class AudioSource;
class ParticleSystem;
} // namespace eng

class DialogScript;
class EnemyScript;
class GameInput;
class LangController;
class MasterPlayer;
class ObjetoScript;

class CruzScript : public eng::Behaviour {
    ENG_COMPONENT(CruzScript)
public:
    EnemyScript* Ulbrenteza = nullptr;
    std::vector<eng::ParticleSystem*> ParticulasUso;
    eng::AudioSource* CruzQuebrada = nullptr;
    std::vector<eng::GameObject*> childs;
    std::vector<eng::Vec3> pos;
    std::vector<eng::Quat> rots;
    std::vector<std::string> dlgs;
    std::string usMis, usUlb;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void UsarMismo() { Ofrecer(false); }
    void UsarUlbren() { Ofrecer(true); }
    void Tirado();
    void GenerateText();

    static void Reflect(eng::ClassBuilder<CruzScript>& c);

private:
    /// Where a use stands: none, raising the hand (not yet acted), acted, broken.
    enum class Fase { Nada, Alzando, Usada, Rota };
    bool Inicializar();
    bool Activa() const;
    void Ofrecer(bool exorcismo);
    eng::Routine Uso(bool exorcismo);
    void Romper();
    void Recomponer();

    bool inicializado = false;
    bool cruzUsada = false;
    ObjetoScript* objScript = nullptr;
    MasterPlayer* master = nullptr;
    GameInput* input = nullptr;
    LangController* lang = nullptr;
    DialogScript* dialog = nullptr;
    Fase fase_ = Fase::Nada;
    eng::Vec3 manoPos_{0};
    eng::Quat manoRot_{1, 0, 0, 0};
};
