#pragma once
// The travel horse's menu. Addressed, it asks where to go and offers three of the four places
// (Ubicacion1-3, indices into Ubics, UbicacionesPoint and OtrosCaballos); the answers take
// clicks after 1 s plus their fade-in. A choice fades to black with the horse's sound, puts the
// player at the place 4 s later, shows the horse standing there, records the place in
// StoryScript.DondeEstaCaballo and fades back; control returns 5.2 s after the choice and this
// horse goes away. Without a choice the menu closes itself after 5 s (Cuenta) and the horse
// reacts again 1 s later. No finished state, no body or head animation.
//
// Place indices: 0 the tribe, 1 the cemetery, 2 the fort, 3 Santo Antonio. A destination
// outside the three arrays is a scene error, reported at start and never travelled to.
#include "NPCs/Conversacion.hpp"

class BlackscreenScript;

namespace eng {
class AudioSource;
}

class IrCaballoDial : public Conversacion {
    ENG_COMPONENT(IrCaballoDial)
public:
    static constexpr conversacion::Definicion Def{conversacion::Forma::Menu,
                                                  conversacion::Nombres::Plantilla,
                                                  conversacion::Propio,
                                                  conversacion::Tiempos::A,
                                                  conversacion::Lectura::Unidades,
                                                  true,
                                                  false,
                                                  true,
                                                  1};
    static constexpr float EsperaRespuestas = 1;
    static constexpr float Plazo = 5;
    static constexpr float Oscuro = 4;
    static constexpr float Aclarar = 1.2f;

    BlackscreenScript* black = nullptr;
    eng::AudioSource* CaballoSonido = nullptr;
    int Ubicacion1 = 0;
    int Ubicacion2 = 0;
    int Ubicacion3 = 0;
    /// Place names by index; GenerateText writes entries 0-3.
    std::vector<std::string> Ubics;
    std::vector<eng::GameObject*> UbicacionesPoint;
    /// The horse standing at each place; entries may be unset.
    std::vector<eng::GameObject*> OtrosCaballos;

    const conversacion::Definicion& definicion() const override { return Def; }
    void Start() override;

    void Dialogo1() { Elegir(Ubicacion1); }
    void Dialogo2() { Elegir(Ubicacion2); }
    void Dialogo3() { Elegir(Ubicacion3); }
    eng::Routine Cuenta();
    eng::Routine Irse(int donde);

    /// Why `donde` is no destination of this horse; empty when it is one.
    std::string DestinoInvalido(int donde) const;

    static void Reflect(eng::ClassBuilder<IrCaballoDial>& c);

protected:
    /// The question, the three places and the timeout.
    void Abrir() override;

private:
    void Nombres();
    void Elegir(int donde);
};
