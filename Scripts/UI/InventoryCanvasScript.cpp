/*
 * Switches the in-game screen between its pages, writes the tab titles in the current language and
 * adds the screen's state to the scripted-run dumps. The tab methods in the header all pass
 * through Poner, which works on Partes, while OnEnable refreshes Textos through GenerateText. The
 * dump side reads the live scene and changes nothing in it.
 */
#include "UI/InventoryCanvasScript.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"
#include "UI/MapaInteractivoScript.hpp"
#include "UI/NotaController.hpp"
#include "UI/RegistroScript.hpp"
#include "UI/UIInventoryScript.hpp"
#include "UI/UIInventorySlot.hpp"

#include "engine/app/input_script.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/text.hpp"

#include <array>

ENG_REGISTER(InventoryCanvasScript)

namespace {

const textos::Texto kMapa = {"Mapa",  "Map",   "Mapa", "Mappa", "Carte",
                             "Karte", "Карта", "地图", "地図",  "지도"};
const textos::Texto kInventario = {"Inventario", "Inventory", "Inventário", "Inventario",
                                   "Inventaire", "Inventar",  "Инвентарь",  "物品",
                                   "持ち物",     "소지품"};
const textos::Texto kRegistro = {"Registro", "Log",    "Registro", "Registro", "Journal",
                                 "Tagebuch", "Журнал", "日志",     "記録",     "기록"};
const textos::Registro kFilas({{"InventoryCanvasScript.cpp", "kMapa", &kMapa},
                               {"InventoryCanvasScript.cpp", "kInventario", &kInventario},
                               {"InventoryCanvasScript.cpp", "kRegistro", &kRegistro}});
// Tab order, matched index by index with Textos. It differs from the page order of Partes, where
// the inventory is 0 and the map 1.
const std::array<const textos::Texto*, 3> kTitulos = {&kMapa, &kInventario, &kRegistro};

eng::Json Pantalla(const InventoryCanvasScript& pantalla) {
    // Stays -1 when no page is active.
    int pagina = -1;
    for (size_t i = 0; i < pantalla.Partes.size(); ++i)
        if (pantalla.Partes[i]->activeSelf()) pagina = int(i);
    eng::Json j = {{"open", pantalla.gameObject().activeSelf()}, {"page", pagina}};
    if (const auto* inv = pantalla.gameObject().getInChildren<UIInventoryScript>(true)) {
        eng::Json slots = eng::Json::array();
        for (const UIInventorySlot* s : inv->Slots)
            slots.push_back(s->slotActivo);
        j["inventory"] = {{"Arrastrando", inv->Arrastrando}, {"slotActivo", slots}};
    }
    if (const auto* mapa = pantalla.gameObject().getInChildren<MapaInteractivoScript>(true)) {
        int marcas = 0;
        // Counts the filled entries of both lists: a null slot adds 0, a built marker adds 1.
        for (const auto* lista : {&mapa->ObjetivosObj, &mapa->BloqueosObj})
            for (const eng::GameObject* m : *lista)
                marcas += m != nullptr;
        j["map"] = {{"zoom", mapa->zoom},
                    {"Objetivos", mapa->Objetivos},
                    {"Bloqueos", mapa->Bloqueos},
                    {"markers", marcas}};
    }
    if (const auto* log = pantalla.gameObject().getInChildren<RegistroScript>(true))
        j["log"] = log->RegistroContenido;
    return j;
}

// The in-game screen's part of the state dumps of scripted runs, with the note reader's.
const bool volcadoRegistrado = [] {
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        if (const auto* pantalla = escena.findFirst<InventoryCanvasScript>())
            j["screen"] = Pantalla(*pantalla);
        // A reader without TextoNota still gets its entry, with textShown false and an empty text.
        if (const auto* lector = escena.findFirst<NotaController>())
            j["reader"] = {
                {"open", lector->NotaMostrada()},
                {"paginaActual", lector->paginaActual},
                {"paginasActuales", lector->paginasActuales},
                {"textShown", lector->TextoNota && lector->TextoNota->gameObject().activeSelf()},
                {"text", lector->TextoNota ? lector->TextoNota->text : std::string()}};
    });
    return true;
}();

} // namespace

void InventoryCanvasScript::Reflect(eng::ClassBuilder<InventoryCanvasScript>& c) {
    c.field("lang", &InventoryCanvasScript::lang)
        .field("Partes", &InventoryCanvasScript::Partes)
        .field("Textos", &InventoryCanvasScript::Textos)
        .method("PonerInventory", &InventoryCanvasScript::PonerInventory)
        .method("PonerMapa", &InventoryCanvasScript::PonerMapa)
        .method("PonerRegistro", &InventoryCanvasScript::PonerRegistro);
}

void InventoryCanvasScript::OnEnable() {
    GenerateText();
}

void InventoryCanvasScript::GenerateText() {
    // Stops at the shorter of the two lists. A title with no text for the language, or an empty
    // Textos entry, is skipped, and the label keeps what it had.
    for (size_t i = 0; i < kTitulos.size() && i < Textos.size(); ++i)
        if (auto titulo = textos::Elegir(*kTitulos[i], lang->LangIndex); titulo && Textos[i])
            Textos[i]->text = std::string(*titulo);
}

void InventoryCanvasScript::Poner(int pagina) {
    if (pagina < 0 || pagina >= int(Partes.size())) return;
    // Asking for the page already shown does nothing, which spares it being switched off and on
    // again.
    if (Partes[size_t(pagina)]->activeSelf()) return;
    // All pages go off before one comes on, so two are never left active: PonerMapa with the
    // inventory showing turns off 0, 1 and 2, then turns on 1.
    for (eng::GameObject* parte : Partes)
        parte->SetActive(false);
    Partes[size_t(pagina)]->SetActive(true);
}
