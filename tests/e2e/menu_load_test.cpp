// The main menu and the pause menu loading a real save in the main scene as the game starts it.
#include "harness.hpp"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

/// Part 2 before the veteran's door, outdoors, with the lamp carried: a save the game's own
/// saver writes from a fresh scene's saved fields.
void Parte2AnteLaPuerta(eng::Json& o) {
    o["story"]["StoryScript"][0]["ParteHistoria"] = 2;
    o["story"]["StoryScript"][0]["cogioLampara"] = true;
    o["player"]["MasterPlayer"][0]["DondeEsta"] = 0;
    // The slot and the lamp's own fields must agree: the lamp sits at index 0 of Slot, so
    // puestoActual is 0 and EnInventario is true. The "@" marks a reference to the object saved
    // under that key, not its display name, which the checks below read as "Lampara".
    o["player"]["InventoryScript"][0]["Slot"] = {"@lampara", nullptr, nullptr, nullptr};
    o["lampara"]["ObjetoScript"][0]["EnInventario"] = true;
    o["lampara"]["ObjetoScript"][0]["puestoActual"] = 0;
    eng::Json& saver = o["mapaController"]["SaveController"][0];
    saver["PlayerPos"] = {925, 60.1, 1416.3};
    // Identity quaternion in x, y, z, w order, so no turn.
    saver["PlayerRot"] = {0, 0, 0, 1};
    saver["ObjetosSaveState"][0] = 0;
}

} // namespace

TEST(MenuPlaythrough, LoadGameGivesControlInTheSavedGameAndPauseReloadsItWithNoMenu) {
    Outcome fresh = run("--scene Main --seed 7 --frames 3", "menu_load_fresh");
    ASSERT_TRUE(fresh.dump.contains("saved")) << fresh.output;
    Outcome r =
        playMenu("menu_load_control.txt", "menu_load_control", 3000, [&](const fs::path& dir) {
            Preferencias(dir, {{"idioma", 1}, {"PrimeraVez", 1}, {"Reint", 0}});
            writeSave(dir / "UlbrentezaSave.es3", fresh.dump["saved"], Parte2AnteLaPuerta);
        });
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Stops here if the script never wrote its mid-run dump, since the checks below read it.
    ASSERT_TRUE(r.steps.count("loaded.json")) << r.output;
    const eng::Json& cargado = r.steps["loaded.json"];
    // One run gives both states: the step dumped after the menu's load, and the final dump after
    // the pause menu's reload. Both must match the same save.
    const eng::Json* partidas[] = {&cargado, &r.dump};
    for (const eng::Json* d : partidas) {
        SCOPED_TRACE(d == &cargado ? "Load Game" : "Load from last save");
        const eng::Json& player = (*d)["player"];
        EXPECT_LT(glm::length(vec(player["position"]) - eng::Vec3(925, 60.1f, 1416.3f)), 0.3f)
            << player.dump();
        EXPECT_EQ(player["DondeEsta"], 0);
        EXPECT_EQ(player["Slot"], eng::Json::parse(R"(["Lampara", null, null, null])"));
        EXPECT_EQ((*d)["story"]["ParteHistoria"], 2);
        EXPECT_TRUE((*d)["saved"]["story"]["StoryScript"]["cogioLampara"]);
        EXPECT_TRUE((*d)["save"]["error"].is_null());
        EXPECT_FALSE((*d)["menu"]["active"]);
        EXPECT_FALSE((*d)["pause"]["estaPausado"]);
        EXPECT_EQ((*d)["timeScale"], 1.0);
    }
    EXPECT_EQ(cargado["menu"]["loads"], eng::Json::array({1.0})) << "the stored volume";
    // The list holds one entry, not 1.0 followed by -1.0, so it starts again with the reloaded
    // scene.
    EXPECT_EQ(r.dump["menu"]["loads"], eng::Json::array({-1.0})) << "the reloaded scene's load";
    EXPECT_EQ(r.dump["menu"]["openingStarts"], eng::Json::array());
    EXPECT_EQ(r.dump["prefs"]["Reint"], 0) << "written back by the menu";
    // The output spans the whole run, so both loads count here, unlike the per-scene list above.
    EXPECT_EQ(count(r.output, "Cargo el Juego!"), 2u) << "once per load\n" << r.output;
}
