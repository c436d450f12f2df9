#pragma once
// The interaction ray and the centre-screen display (crosshair, prompt line, radial meter).
// Every frame in which interaction is allowed and game time runs it casts one ray from the
// player camera on the "Interactable" layer and sends `Interaction` to what it reaches; the
// receiver decides the crosshair, the prompt and what the action button does.
#include "engine/core/reflect.hpp"

#include <vector>

namespace eng::ui {
class Image;
class Text;
} // namespace eng::ui

class PlayerRaycast : public eng::Behaviour {
    ENG_COMPONENT(PlayerRaycast)
public:
    /// Crosshair sprites by index.
    enum Mira { Normal = 0, Rojo = 1, Mano = 2, Aim = 3, Health = 4, Puerta = 5, Ojo = 6 };

    eng::GameObject* MainCam = nullptr;
    eng::ui::Text* InfoText = nullptr;
    eng::ui::Image* Crosshair = nullptr;
    /// 0 to 1, under the crosshair (throw charge, escape from the strangling).
    eng::ui::Image* radialBar = nullptr;
    std::vector<eng::AssetRef> Crosshairs;
    bool PuedeInteractuar = true;
    /// Metres: the farthest hit that counts at all.
    float larguraBase = 0;
    /// Metres: the reach for "Interactable" objects at ordinary camera pitch.
    float larguraMinima = 0;
    float rayLargura = 0;
    int InteractLayer = 0;

    void Start() override;
    void Update() override;

    /// Nothing reached: prompt cleared, meter empty, normal crosshair shown.
    void NoInteraccion();
    void CrosshairNormal();
    void CrosshairRojo() { PonerMira(Rojo); }
    void CrosshairMano() { PonerMira(Mano); }
    void CrosshairAim() { PonerMira(Aim); }
    void CrosshairHealth() { PonerMira(Health); }
    void CrosshairPuerta() { PonerMira(Puerta); }
    void CrosshairOjo() { PonerMira(Ojo); }
    void CrosshairInvisible();
    void DeshabilitarCrosshair() { AlphaDisplay(0); }
    void HabilitarCrosshair() { AlphaDisplay(1); }

    /// The reach for this camera pitch (degrees, 0-360 as the transform reads it back).
    float AlcanceParaPitch(float pitch) const;

    static void Reflect(eng::ClassBuilder<PlayerRaycast>& c);

private:
    void PonerMira(int indice);
    void AlphaDisplay(float alpha);
    void Lanzar();
};
