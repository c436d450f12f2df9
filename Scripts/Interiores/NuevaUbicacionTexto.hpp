#pragma once
// A place-name banner: a trigger volume that, when the player enters it, shows the place's
// name in the current language for 6 s. Once the player leaves, it re-arms after a random
// 300 to 599 whole seconds; leaving again while a re-arm is pending does not restart it.
#include "engine/core/reflect.hpp"
#include "engine/core/routine.hpp"

#include <string>
#include <vector>

namespace eng {
class AudioSource;
namespace ui {
class Text;
}
} // namespace eng

class LangController;
class MasterPlayer;

class NuevaUbicacionTexto : public eng::Behaviour {
    ENG_COMPONENT(NuevaUbicacionTexto)
public:
    static constexpr float Duracion = 6.f;
    /// Whole seconds before a banner may show again, both ends included.
    static constexpr int RearmeMinimo = 300, RearmeMaximo = 599;

    LangController* lang = nullptr;
    MasterPlayer* master = nullptr;
    eng::ui::Text* textoUbicacion = nullptr;
    eng::AudioSource* Sonido = nullptr;
    bool puedeAvisar = false;
    bool recuperando = false;
    /// The place's name by language index.
    std::vector<std::string> EstaUbicacion;

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void PuedeAvisarDeNuevo();

    static std::string Comprobar(const NuevaUbicacionTexto& b);
    static void Reflect(eng::ClassBuilder<NuevaUbicacionTexto>& c);

private:
    bool EsJugador(const eng::Collider& other) const;
    eng::Routine Mostrar();
};
