#pragma once
// A bottle of painkillers, an add-on of an item. Held while the player has 4 health or less,
// it takes the action button (health crosshair and prompt); a press plays the two-handed
// sequence: the left hand comes to the bottle, three twists, the lid taken away, the bottle
// tipped and shaken and the pills out; then the bottle is used up and the player gains 2
// health. A hit (InterrumpirCura) or emptied hands mid-sequence put lid and pills back and
// heal nothing; the bottle stays full. Once the player is dead it does nothing.
#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

namespace eng {
class AudioSource;
}

class GameInput;
class IKPlayer;
class LangController;
class MasterPlayer;
class ObjetoScript;

class AnalgesicosScript : public eng::Behaviour {
    ENG_COMPONENT(AnalgesicosScript)
public:
    eng::GameObject* Tapa = nullptr;
    std::vector<eng::GameObject*> Pildoras;
    eng::Vec3 TapaStartPos{0};
    eng::Quat TapaStartRot{1, 0, 0, 0};
    std::vector<eng::Vec3> PildorasStartPos;
    std::vector<eng::Quat> PildorasStartRot;
    std::string presionaCurar;

    void Start() override;
    void OnDisable() override;
    void Update() override;

    void InterrumpirCura();
    void Tirado();
    void GenerateText();

    /// Both hand targets' local positions and Euler angles (degrees).
    struct Pose {
        eng::Vec3 rPos, rAng, lPos, lAng;
    };

    static void Reflect(eng::ClassBuilder<AnalgesicosScript>& c);

private:
    eng::Routine CurandoCoroutine();
    eng::Routine Mover(const Pose& a, const Pose& b, float f, float ritmo);
    void PonerManos(const Pose& a, const Pose& b, float f);
    /// Lid and pills back in the bottle, the pills asleep.
    void Recomponer();
    /// The sequence undone: no heal, left hand released, the right one at its first pose.
    void Deshacer();

    MasterPlayer* master = nullptr;
    IKPlayer* ik = nullptr;
    ObjetoScript* objScript = nullptr;
    LangController* lang = nullptr;
    GameInput* input = nullptr;
    eng::AudioSource* sonido = nullptr;
    bool puedeCurar = false;
};
