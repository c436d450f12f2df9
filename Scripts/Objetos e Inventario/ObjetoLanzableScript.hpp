#pragma once
// A throwable (a stone, a bottle), an add-on of an item. Held, it takes the action button:
// holding the button charges a meter that swings between about 0.1 and 1, faster the fuller
// it is (the Fuerza table), and a release above 0.1 throws the object from in front of the
// camera at 20 m/s per unit of charge, its sound at the charge's volume. The prompt shows for
// the first 3 s of each equip. A thrown object is unpickable for 3 s, then pickable again only
// when it may be thrown again. Once the player is dead, or while a cursor screen is open, it
// does nothing.
#include "engine/core/reflect.hpp"

#include <string>

namespace eng {
class AudioSource;
}

class GameInput;
class MasterPlayer;
class ObjetoScript;

class ObjetoLanzableScript : public eng::Behaviour {
    ENG_COMPONENT(ObjetoLanzableScript)
public:
    bool puedeLanzar = true;
    bool puedeVolverLanzar = false;
    float lanzarFuerza = 0;
    /// The charge of the last throw; the creature's reaction reads it and clears it.
    float potenciaLance = 0;
    /// Euler degrees: the world rotation on leaving the hand.
    eng::Vec3 NuevaRotacion{0};
    std::string presionaLanzar;
    /// The charge's direction: 0 rising, 1 falling.
    int estadoFuerza = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// One frame of charging.
    void Fuerza();
    void Tirado();
    void GenerateText();

    static void Reflect(eng::ClassBuilder<ObjetoLanzableScript>& c);

private:
    eng::Routine LanzarCoroutine();
    void Medidor(float fill);

    ObjetoScript* objScript = nullptr;
    MasterPlayer* master = nullptr;
    GameInput* input = nullptr;
    eng::AudioSource* sonido = nullptr;
    float timer = 0;
};
