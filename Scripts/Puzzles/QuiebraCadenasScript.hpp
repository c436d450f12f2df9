#pragma once
// The padlock minigame's overlay: the stone cursor swung against the padlock. A strike is
// tested one frame after contact: strong when the stone moved more than diferenciaFuerza along
// either axis (a third of it with the pad, which moves at a constant speed), weak otherwise.
// The strong strike that brings CandadoSalud to 0 breaks the padlock: the chains and the lock
// fall, and 3 s later the callback runs and the overlay closes by itself.
#include "Controllers/TextData.hpp"
#include "Puzzles/Minijuego.hpp"

#include <string>
#include <vector>

namespace eng {
class Animator;
class AudioSource;
} // namespace eng
namespace eng::ui {
class Text;
}

class QuiebraCadenasScript : public Minijuego {
    ENG_COMPONENT(QuiebraCadenasScript)
public:
    eng::Call MetodoRompio;
    eng::ui::Text* Titl = nullptr;
    eng::ui::Text* Ret = nullptr;
    float diferenciaFuerza = 0;
    int CandadoSalud = 0;
    int saludInicial = 0;
    eng::GameObject* CandadoHolder = nullptr;
    eng::Animator* CandHolderAnim = nullptr;
    eng::GameObject* Candado = nullptr;
    eng::AudioSource* MetalHitSound = nullptr;
    eng::AudioSource* MetalBreakSound = nullptr;
    eng::GameObject* DireccionCaida = nullptr;
    std::vector<eng::GameObject*> Cadenas;
    std::vector<eng::Vec3> CadenasStartPos;
    std::vector<eng::Quat> CadenasStartRot;
    bool golpearOnce = false;
    bool puedeRegresar = true;

    void Start() override;
    void OnEnable() override;

    void NuevasCadenas(eng::Call NuevoMetodoRompio);
    void Regresar();
    void Reiniciar() override;
    eng::Routine Golpeado(eng::Vec3 pastPosition, eng::GameObject& Golpeador);
    void GenerateText();

    static void Reflect(eng::ClassBuilder<QuiebraCadenasScript>& c);

protected:
    eng::GameObject* CursorPrincipal() const override;

private:
    void PrimeraVez();
    void Soltar(eng::GameObject& pieza);
    eng::Routine Romper();
    bool grabado_ = false;
    TextosComponente textos_{"QuiebraCadenasScript", {"Titl", "Ret"}};
};
