#pragma once
// The map's legend: when it starts, one row per picture ("picture = name"), named from the
// scene's list for the language, under a localized title.
#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

namespace eng::ui {
class Text;
}
class LangController;

class LeyendaMapaScript : public eng::Behaviour {
    ENG_COMPONENT(LeyendaMapaScript)
public:
    LangController* lang = nullptr;
    eng::ui::Text* TituloLeyenda = nullptr;
    std::vector<eng::AssetRef> LeyendasImagenes;
    /// Row names per language, in LangIndex order, each as long as LeyendasImagenes.
    std::vector<std::string> NombresSPA, NombresENG, NombresPOR, NombresITA, NombresFRA, NombresGER,
        NombresRUS, NombresCHI, NombresJAP, NombresCOR;
    std::string Nombre;
    eng::TemplateRef NuevaCaja;

    void Start() override;

    /// The names list of a language index, or null outside 0-9.
    const std::vector<std::string>* NombresDe(int idioma) const;

    static void Reflect(eng::ClassBuilder<LeyendaMapaScript>& c);
};
