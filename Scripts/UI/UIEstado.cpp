/*
 * Builds the health panel from the player's Salud: one of three ratings gives both the colour of
 * the picture and the word below the character's name. InicializarEstado first refreshes the words
 * through GenerateText, then rates the health and writes the result in one pass. Nothing here
 * updates by itself, so the method has to be called again after a change of health or language.
 */
#include "UI/UIEstado.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/DialogScript.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <array>

ENG_REGISTER(UIEstado)

namespace {

// The tables below share one language order, since GenerateText looks them all up with the same
// LangIndex.
const textos::Texto kEstadoSalud = {
    "Estado de salud:", "Health Status:", "Estado de saúde:", "Stato di salute:", "État de santé :",
    "Gesundheit:",      "Здоровье:",      "健康状况：",       "健康状態：",       "건강 상태:"};
const textos::Texto kBien = {"Bien", "OK",     "Bem",  "Bene", "Bien",
                             "Gut",  "Хорошо", "良好", "良好", "양호"};
const textos::Texto kRegular = {"Regular", "Regular", "Regular", "Discreto", "Moyen",
                                "Mittel",  "Средне",  "一般",    "普通",     "보통"};
const textos::Texto kMal = {"Mal",      "Bad",   "Mal",  "Male", "Mauvais",
                            "Schlecht", "Плохо", "糟糕", "不良", "나쁨"};
const textos::Registro kFilas({{"UIEstado.cpp", "kEstadoSalud", &kEstadoSalud},
                               {"UIEstado.cpp", "kBien", &kBien},
                               {"UIEstado.cpp", "kRegular", &kRegular},
                               {"UIEstado.cpp", "kMal", &kMal}});

// When Elegir finds nothing, destino is left alone, so a label keeps its last words instead of
// turning empty.
void Copiar(const textos::Texto& texto, int idioma, std::string& destino) {
    if (auto t = textos::Elegir(texto, idioma)) destino = std::string(*t);
}

} // namespace

void UIEstado::Reflect(eng::ClassBuilder<UIEstado>& c) {
    c.field("master", &UIEstado::master)
        .field("lang", &UIEstado::lang)
        .field("ViñetaEstado", &UIEstado::ViñetaEstado)
        .field("NombrePersonaje", &UIEstado::NombrePersonaje)
        .field("colorBien", &UIEstado::colorBien)
        .field("colorRegular", &UIEstado::colorRegular)
        .field("colorMal", &UIEstado::colorMal)
        .field("estadoTexto", &UIEstado::estadoTexto)
        .field("estadoSalud", &UIEstado::estadoSalud)
        .field("estado1", &UIEstado::estado1)
        .field("estado2", &UIEstado::estado2)
        .field("estado3", &UIEstado::estado3)
        .method("InicializarEstado", &UIEstado::InicializarEstado);
}

// The words estado1, estado2 and estado3 run from best to worst, and InicializarEstado relies on
// that order.
void UIEstado::GenerateText() {
    Copiar(kEstadoSalud, lang->LangIndex, estadoSalud);
    Copiar(kBien, lang->LangIndex, estado1);
    Copiar(kRegular, lang->LangIndex, estado2);
    Copiar(kMal, lang->LangIndex, estado3);
}

void UIEstado::InicializarEstado() {
    GenerateText();
    const int salud = master->Salud;
    // 4 and 5 rate as good, 2 and 3 as middling; other values, such as 1 or 0, end in colorMal and
    // estado3.
    const bool bien = salud == 4 || salud == 5;
    const bool regular = salud == 2 || salud == 3;
    const eng::Color& color = bien ? colorBien : regular ? colorRegular : colorMal;
    const std::string& palabra = bien ? estado1 : regular ? estado2 : estado3;
    // An object without an Image is skipped, and the text is still written.
    if (auto* img = ViñetaEstado->get<eng::ui::Image>()) img->color = color;
    // The health word takes its colour from the same components as the picture, so both show the
    // same rating.
    estadoTexto->text = "<color=yellow><size=+7>" + NombrePersonaje + "<br><br><size=-2>" +
                        estadoSalud + "<br><size=+10>" +
                        DialogScript::EtiquetaColor(color.r, color.g, color.b) + palabra;
}
