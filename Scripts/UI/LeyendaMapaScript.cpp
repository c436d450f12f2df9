/*
 * Builds the map legend once, in Start: it picks the name list for the current language, then
 * creates one NuevaCaja row per picture and fills in its image and label. The language is read at
 * that moment, so a later change does not rename rows already built. NombresDe turns the language
 * index into one of the ten scene lists through a table of member pointers.
 */
#include "UI/LeyendaMapaScript.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"

#include "engine/core/scene.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <array>

ENG_REGISTER(LeyendaMapaScript)

namespace {

const textos::Texto kLeyenda = {"Leyenda:", "Legend:",  "Legenda:", "Legenda:", "Légende :",
                                "Legende:", "Легенда:", "图例：",   "凡例：",   "범례:"};
const textos::Registro kFilas({{"LeyendaMapaScript.cpp", "kLeyenda", &kLeyenda}});

using Lista = std::vector<std::string> LeyendaMapaScript::*;
// Position in this table is the language index, so the order must follow LangIndex: 0 gives
// NombresSPA, 4 gives NombresFRA. The array size is tied to NumIdiomas.
constexpr std::array<Lista, textos::NumIdiomas> kListas = {
    &LeyendaMapaScript::NombresSPA, &LeyendaMapaScript::NombresENG, &LeyendaMapaScript::NombresPOR,
    &LeyendaMapaScript::NombresITA, &LeyendaMapaScript::NombresFRA, &LeyendaMapaScript::NombresGER,
    &LeyendaMapaScript::NombresRUS, &LeyendaMapaScript::NombresCHI, &LeyendaMapaScript::NombresJAP,
    &LeyendaMapaScript::NombresCOR};

} // namespace

void LeyendaMapaScript::Reflect(eng::ClassBuilder<LeyendaMapaScript>& c) {
    c.field("lang", &LeyendaMapaScript::lang)
        .field("TituloLeyenda", &LeyendaMapaScript::TituloLeyenda)
        .field("LeyendasImagenes", &LeyendaMapaScript::LeyendasImagenes)
        .field("NombresSPA", &LeyendaMapaScript::NombresSPA)
        .field("NombresENG", &LeyendaMapaScript::NombresENG)
        .field("NombresPOR", &LeyendaMapaScript::NombresPOR)
        .field("NombresITA", &LeyendaMapaScript::NombresITA)
        .field("NombresFRA", &LeyendaMapaScript::NombresFRA)
        .field("NombresGER", &LeyendaMapaScript::NombresGER)
        .field("NombresRUS", &LeyendaMapaScript::NombresRUS)
        .field("NombresCHI", &LeyendaMapaScript::NombresCHI)
        .field("NombresJAP", &LeyendaMapaScript::NombresJAP)
        .field("NombresCOR", &LeyendaMapaScript::NombresCOR)
        .field("Nombre", &LeyendaMapaScript::Nombre)
        .field("NuevaCaja", &LeyendaMapaScript::NuevaCaja);
}

const std::vector<std::string>* LeyendaMapaScript::NombresDe(int idioma) const {
    // The range check comes before the table is indexed, so an unknown language yields null.
    if (idioma < 0 || idioma >= textos::NumIdiomas) return nullptr;
    // Points at this component's own list, not a copy, so it must not outlive the component.
    return &(this->*kListas[size_t(idioma)]);
}

void LeyendaMapaScript::Start() {
    const int idioma = lang->LangIndex;
    const std::vector<std::string>* nombres = NombresDe(idioma);
    for (size_t n = 0; n < LeyendasImagenes.size(); ++n) {
        // With no list for the language, Nombre keeps the value it already has.
        if (nombres && n < nombres->size()) Nombre = (*nombres)[n];
        if (auto titulo = textos::Elegir(kLeyenda, idioma))
            TituloLeyenda->text = std::string(*titulo);
        eng::GameObject* fila = gameObject().scene().instantiateChild(NuevaCaja.name, transform());
        // A row that could not be created is passed over and the remaining pictures still get
        // theirs.
        if (!fila) continue;
        // Image and label are each optional in the template.
        if (auto* img = fila->getInChildren<eng::ui::Image>()) img->sprite = LeyendasImagenes[n];
        if (auto* txt = fila->getInChildren<eng::ui::Text>()) txt->text = " = " + Nombre;
    }
}
