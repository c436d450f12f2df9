#pragma once
// The in-game screen's canvas: three pages shown one at a time (0 inventory, 1 map, 2 log)
// behind three tab titles (0 map, 1 inventory, 2 log), titled for the language each time the
// screen opens. The page last shown stays for the next opening by the tab action.
#include "engine/core/reflect.hpp"

#include <vector>

namespace eng::ui {
class Text;
}
class LangController;

class InventoryCanvasScript : public eng::Behaviour {
    ENG_COMPONENT(InventoryCanvasScript)
public:
    static constexpr int PaginaInventario = 0, PaginaMapa = 1, PaginaRegistro = 2;

    LangController* lang = nullptr;
    std::vector<eng::GameObject*> Partes;
    std::vector<eng::ui::Text*> Textos;

    void OnEnable() override;

    void PonerInventory() { Poner(PaginaInventario); }
    void PonerMapa() { Poner(PaginaMapa); }
    void PonerRegistro() { Poner(PaginaRegistro); }

    static void Reflect(eng::ClassBuilder<InventoryCanvasScript>& c);

private:
    void Poner(int pagina);
    void GenerateText();
};
