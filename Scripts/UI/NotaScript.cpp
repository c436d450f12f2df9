/*
 * Shows the reading prompt for a note and passes its pages to the reader. Each call of Interaction
 * refreshes the texts for the current language, sets crosshair and prompt, and on a click fills
 * the page fields of notac before opening it with NuevaNota. GenerateText chooses the language's
 * list and copies it into Contenido1 to Contenido10, which serve as the buffer between the two
 * steps. Languages and pages are reached through tables of member pointers, so the order of their
 * entries matters.
 */
#include "UI/NotaScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/NotaController.hpp"

#include "engine/ui/text.hpp"

#include <array>

ENG_REGISTER(NotaScript)

void NotaScript::Reflect(eng::ClassBuilder<NotaScript>& c) {
    c.field("master", &NotaScript::master)
        .field("input", &NotaScript::input)
        .field("lang", &NotaScript::lang)
        .field("notac", &NotaScript::notac)
        .field("Imagen", &NotaScript::Imagen, eng::Optional)
        .field("Paginas", &NotaScript::Paginas)
        .field("Español", &NotaScript::Español)
        .field("Ingles", &NotaScript::Ingles)
        .field("Portugues", &NotaScript::Portugues)
        .field("Italiano", &NotaScript::Italiano)
        .field("Frances", &NotaScript::Frances)
        .field("Aleman", &NotaScript::Aleman)
        .field("Ruso", &NotaScript::Ruso)
        .field("Chino", &NotaScript::Chino)
        .field("Japones", &NotaScript::Japones)
        .field("Coreano", &NotaScript::Coreano)
        .field("presionaLeer", &NotaScript::presionaLeer)
        .method("Interaction", &NotaScript::Interaction)
        .method("GenerateText", &NotaScript::GenerateText);
}

namespace {

// The phrases stand in LangIndex order, the same as the lists in kIdiomas.
const textos::Texto kParaLeer = {
    "para leer esto", "to read this",    "para ler isto", "per leggerlo", "pour le lire",
    "zum Lesen",      "чтобы прочитать", "阅读",          "読む",         "읽기"};
const textos::Registro kFilas({{"NotaScript.cpp", "kParaLeer", &kParaLeer}});

using Paginas = std::vector<std::string> NotaScript::*;
// Indexed by LangIndex: 0 is Español and 9 is Coreano. Moving a language here without moving it in
// kParaLeer would pair a prompt with pages in another language.
constexpr std::array<Paginas, 10> kIdiomas = {
    &NotaScript::Español, &NotaScript::Ingles, &NotaScript::Portugues, &NotaScript::Italiano,
    &NotaScript::Frances, &NotaScript::Aleman, &NotaScript::Ruso,      &NotaScript::Chino,
    &NotaScript::Japones, &NotaScript::Coreano};

constexpr std::array<std::string NotaScript::*, 10> kContenidos = {
    &NotaScript::Contenido1, &NotaScript::Contenido2, &NotaScript::Contenido3,
    &NotaScript::Contenido4, &NotaScript::Contenido5, &NotaScript::Contenido6,
    &NotaScript::Contenido7, &NotaScript::Contenido8, &NotaScript::Contenido9,
    &NotaScript::Contenido10};

using Entrega = void (NotaController::*)(const std::string&);
// Entry k delivers the text found at entry k of kContenidos, so both tables must stay in step:
// entry 0 is page 1 in each.
constexpr std::array<Entrega, 10> kEntregas = {
    &NotaController::EntregarContenido1, &NotaController::EntregarContenido2,
    &NotaController::EntregarContenido3, &NotaController::EntregarContenido4,
    &NotaController::EntregarContenido5, &NotaController::EntregarContenido6,
    &NotaController::EntregarContenido7, &NotaController::EntregarContenido8,
    &NotaController::EntregarContenido9, &NotaController::EntregarContenido10};

} // namespace

void NotaScript::GenerateText() {
    int idioma = lang->LangIndex;
    auto frase = textos::Elegir(kParaLeer, idioma);
    // Stops before idioma is used as an index into kIdiomas; the prompt and the pages then keep
    // their last values.
    if (!frase) return;
    // The phrase follows InteractGeneric directly, with no space added here.
    presionaLeer = input->InteractGeneric + std::string(*frase);
    const std::vector<std::string>& paginas = this->*kIdiomas[size_t(idioma)];
    // An absent page keeps what the last language left.
    for (size_t k = 0; k < kContenidos.size() && k < paginas.size(); ++k)
        this->*kContenidos[k] = paginas[k];
}

void NotaScript::Interaction() {
    // While reading is not allowed, the method ends before the click is looked at, so the note
    // cannot open.
    if (!master->puedeLeerHacer) {
        master->ray->NoInteraccion();
        return;
    }
    GenerateText();
    master->ray->CrosshairOjo();
    input->GenerateText();
    master->ray->InfoText->text = presionaLeer;
    if (!input->clickOnce) return;
    // A count of 0 is stored as 1, which makes the reader show the text without page buttons,
    // since it wants more than one page for them.
    if (Paginas == 0) Paginas = 1;
    // All ten pages are handed over whatever Paginas says, so no text from a note read earlier
    // stays in the reader's fields.
    for (size_t k = 0; k < kEntregas.size(); ++k)
        (notac->*kEntregas[k])(this->*kContenidos[k]);
    notac->NuevaNota(Imagen, Paginas);
    master->ray->NoInteraccion();
}
