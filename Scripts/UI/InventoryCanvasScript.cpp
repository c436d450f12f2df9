#include "UI/InventoryCanvasScript.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"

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
const std::array<const textos::Texto*, 3> kTitulos = {&kMapa, &kInventario, &kRegistro};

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
    for (size_t i = 0; i < kTitulos.size() && i < Textos.size(); ++i)
        if (auto titulo = textos::Elegir(*kTitulos[i], lang->LangIndex); titulo && Textos[i])
            Textos[i]->text = std::string(*titulo);
}

void InventoryCanvasScript::Poner(int pagina) {
    if (pagina < 0 || pagina >= int(Partes.size())) return;
    if (Partes[size_t(pagina)]->activeSelf()) return;
    for (eng::GameObject* parte : Partes)
        parte->SetActive(false);
    Partes[size_t(pagina)]->SetActive(true);
}
