/*
 * Checks the pages and the titles of the in-game screen's canvas. A table of member pointers is
 * called in order on one canvas, and after each call exactly one of the three page objects may be
 * active. The screen is then shown once per language index, because the titles are compared right
 * after it is activated.
 */
#include "fixtures/game/player_scene.hpp"

#include "UI/InventoryCanvasScript.hpp"

#include <gtest/gtest.h>

namespace {

TEST(InventoryCanvasScript, OnePageAtATimeUnderTitlesOfTheLanguage) {
    test::PlayerScene rig{"screen"};
    rig.start();
    auto& pantalla = rig.get<InventoryCanvasScript>("inventoryCanvas");
    const char* pages[] = {"inventoryPage", "mapPage", "logPage"};
    struct Case {
        void (InventoryCanvasScript::*poner)();
        int shown;
    };
    // The log is chosen twice in a row to show that a repeated choice keeps its page open instead
    // of toggling it.
    const Case cases[] = {{&InventoryCanvasScript::PonerMapa, 1},
                          {&InventoryCanvasScript::PonerRegistro, 2},
                          {&InventoryCanvasScript::PonerRegistro, 2},
                          {&InventoryCanvasScript::PonerInventory, 0}};
    for (const Case& c : cases) {
        (pantalla.*c.poner)();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rig.obj(pages[i]).activeSelf(), i == c.shown) << pages[i];
    }
    struct Titles {
        int lang;
        const char* map;
        const char* inventory;
        const char* log;
    };
    const Titles titles[] = {{0, "Mapa", "Inventario", "Registro"},
                             {1, "Map", "Inventory", "Log"},
                             {8, "地図", "持ち物", "記録"},
                             {10, "地図", "持ち物", "記録"}}; // unknown: unchanged
    // Row order matters: index 10 must leave the Japanese titles set by the row before. Hiding the
    // screen at the end makes the next SetActive(true) a real activation.
    for (const Titles& t : titles) {
        SCOPED_TRACE(t.lang);
        rig.lang->LangIndex = t.lang;
        rig.screen->SetActive(true);
        EXPECT_EQ(pantalla.Textos[0]->text, t.map);
        EXPECT_EQ(pantalla.Textos[1]->text, t.inventory);
        EXPECT_EQ(pantalla.Textos[2]->text, t.log);
        rig.screen->SetActive(false);
    }
}

} // namespace
