#pragma once
// The player's two hands on the body's reach solver. Each hand is released (0), reaching
// (1: the weights rise to maxProgress, then the hand comes back by itself) or holding (2:
// the hand stays on its target, as with a held item). A released hand whose target was moved
// goes back under IKParent at its resting pose once its weight has fallen to 0. Both hands
// busy means "hands full", and items and doors refuse while it lasts.
#include "engine/core/reflect.hpp"

#include <string>

namespace eng {
class IkRig;
struct IkEffector;
} // namespace eng

class LangController;

class IKPlayer : public eng::Behaviour {
    ENG_COMPONENT(IKPlayer)
public:
    eng::IkRig* ik = nullptr;
    LangController* lang = nullptr;
    eng::GameObject* IKParent = nullptr;
    eng::GameObject* RHandTarget = nullptr;
    eng::GameObject* LHandTarget = nullptr;
    /// 0 release, 1 reach, 2 hold.
    int RHandState = 0, LHandState = 0;
    bool ManosOcupadas = false;
    float handsSpeed = 0;
    bool rotarManos = false;
    float maxProgress = 0;
    bool IKActivo = false;
    std::string ManosOcupadasString;

    void Start() override { Inicializar(); }
    void Update() override;

    void Inicializar();
    /// One free hand (the right one first) reaches for `ubicacion`; with `persistente` its
    /// target stays on that object and follows it. Nothing when both hands are busy.
    void NuevaInteraccion(eng::Transform& ubicacion, bool ubicacionPersistente);
    void BloquearCuerpo();
    void DesbloquearCuerpo();
    void GenerateText();

    static void Reflect(eng::ClassBuilder<IKPlayer>& c);

private:
    struct Reposo {
        eng::Vec3 pos{0};
        eng::Quat rot{1, 0, 0, 0};
    };
    void PasoMano(int& estado, float& progreso, eng::IkEffector& mano, float& doblez,
                  eng::GameObject* target, const Reposo& reposo, float dt);
    void Soltar(eng::IkEffector& mano, float& doblez, eng::GameObject* target, const Reposo& reposo,
                float paso);

    Reposo originalRight, originalLeft;
    float RProgress = 0, LProgress = 0;
};
