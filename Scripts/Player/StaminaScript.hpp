#pragma once
// Stamina, which limits running: drains while running, refills otherwise; at zero the player
// is exhausted for three seconds. Also fades the stamina bar in and out and widens the
// camera's field of view while running.
#include "engine/core/reflect.hpp"

namespace eng {
class Animator;
class AudioSource;
namespace render {
class Camera;
}
namespace ui {
class Image;
class RectTransform;
class Text;
} // namespace ui
} // namespace eng
class PlayerMovement;

class StaminaScript : public eng::Behaviour {
    ENG_COMPONENT(StaminaScript)
public:
    PlayerMovement* move = nullptr;
    eng::render::Camera* mainCam = nullptr;
    bool activarStamina = false;
    bool activarFOV = false;
    /// 0 to 1.
    float stamina = 1;
    bool Cansado = false;
    float fovNormal = 0, fovRunning = 0;
    float fovProgress = 0;
    eng::ui::Image* StaminaFill = nullptr;
    eng::ui::RectTransform* StaminaParent = nullptr;
    eng::ui::Image* StaminaBackground = nullptr;
    /// Seconds since the last run with the drain on, counted up to 4.
    float tiempo = 0;
    eng::Vec3 StaminaNormalPos{0};
    eng::ui::Text* InvTexto = nullptr;
    eng::Animator* ViñetaRoja = nullptr;
    eng::AudioSource* cansadoSource = nullptr;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void Recuperarse();

    static void Reflect(eng::ClassBuilder<StaminaScript>& c);

private:
    bool corriendo() const;
    void Consumir(float dt);
    void Agotarse();
    void Rellenar(float dt, float tiempoLento);
    void AplicarFOV(float dt);
    void MoverBarra(float dt);
};
