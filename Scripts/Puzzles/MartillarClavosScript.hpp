#pragma once
// The boat repair minigame's overlay: loose nails dragged onto slots (one placement a frame
// over all slots), each placed nail driven by four hammer strikes (0.25 each; the slot's
// picture shrinks from 70 to 60 px and greys). When every slot is driven, Termino runs 2 s
// later; the back button is ignored from then until the overlay closes.
#include "Controllers/TextData.hpp"
#include "Puzzles/Minijuego.hpp"

#include <vector>

namespace eng {
class AudioSource;
}
namespace eng::ui {
class Text;
}

class MartillarClavosScript : public Minijuego {
    ENG_COMPONENT(MartillarClavosScript)
public:
    eng::Call MetodoTermino;
    std::vector<eng::GameObject*> ClavosHorizontales;
    std::vector<eng::Vec3> ClavosOriginalPos;
    std::vector<eng::GameObject*> ClavosVerticales;
    std::vector<float> progresoMartillado;
    eng::AudioSource* nuevoClavoSound = nullptr;
    eng::AudioSource* clavoMartilladoSound = nullptr;
    eng::GameObject* MartilloParent = nullptr;
    eng::Vec3 MartilloStartPos{0};
    bool puedeRegresar = true;
    bool oneFrame = false;
    eng::Vec2 tamañoNoClavado{70, 70}, tamañoClavado{60, 60};
    eng::Color colorNoClavado{1, 1, 1, 1};
    eng::Color colorClavado{100 / 255.f, 100 / 255.f, 100 / 255.f, 1};
    std::vector<eng::ui::Text*> Txts;

    void Start() override;
    void OnEnable() override;

    void NuevosMartillazos(eng::Call NuevoMetodo);
    void NuevoClavo(int cualVertical, eng::GameObject* Horizontal);
    void NuevoClavoMartillado(int cualVertical);
    void CheckTermino();
    void Termino();
    void Regresar();
    void Reiniciar() override;
    void GenerateText();

    static void Reflect(eng::ClassBuilder<MartillarClavosScript>& c);

protected:
    eng::GameObject* CursorPrincipal() const override;

private:
    void PrimeraVez();
    void Pintar(size_t slot);
    eng::Routine ColocarClavo(int cualVertical, eng::Ref<eng::GameObject> clavo);
    bool grabado_ = false;
    TextosComponente textos_{"MartillarClavosScript", {"Titulo", "Volver"}};
};
