// The two minigames played in the main scene from a part-3 save: the cemetery's padlock broken
// with the mouse, the boat's nails hammered with the gamepad, and both kept by a save and load.
#include "harness.hpp"

#include "engine/persist/document.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace e2e;

namespace {

constexpr int kPiedra = 7, kClavos = 4, kMartillo = 6; // their places in ObjetosToSave

/// Part 3 as the veteran leaves it: the deer and the first chase behind, the veteran heard.
void Parte3(eng::Json& o) {
    eng::Json& s = o["story"]["StoryScript"][0];
    s["ParteHistoria"] = 3;
    for (const char* flag : {"cogioLampara", "primeraAparicion", "llegoSantoAntonio",
                             "EntroCasaVeterano", "HabloVeterano"})
        s[flag] = true;
    o["cutsceneCiervo"]["CutsceneCiervo"][0]["cutsceneTerminada"] = true;
    o["cutsceneVeterano"]["CutsceneVeterano"][0]["comenzoCutscene"] = true;
    o["cutsceneVeterano"]["CutsceneVeterano"][0]["terminoCutscene"] = true;
    o["player"]["MasterPlayer"][0]["DondeEsta"] = 0;
}

void Llevar(eng::Json& o, const std::vector<std::pair<const char*, int>>& objetos) {
    eng::Json slots = {nullptr, nullptr, nullptr, nullptr};
    for (size_t i = 0; i < objetos.size(); ++i) {
        const auto& [id, indice] = objetos[i];
        slots[i] = std::string("@") + id;
        o[id]["ObjetoScript"][0]["EnInventario"] = true;
        o[id]["ObjetoScript"][0]["puestoActual"] = int(i);
        o["mapaController"]["SaveController"][0]["ObjetosSaveState"][indice] = 0;
    }
    o["player"]["InventoryScript"][0]["Slot"] = slots;
}

void Pose(eng::Json& o, eng::Vec3 p, float yaw) {
    eng::Quat q = eng::math::fromEuler(0, yaw, 0);
    eng::Json& saver = o["mapaController"]["SaveController"][0];
    saver["PlayerPos"] = {p.x, p.y, p.z};
    saver["PlayerRot"] = {q.x, q.y, q.z, q.w};
}

/// Outside the cemetery gate, facing it, a stone carried.
void AnteElPorton(eng::Json& o) {
    Parte3(o);
    Llevar(o, {{"piedra1", kPiedra}});
    Pose(o, {762.2f, 58.1f, 1268}, 270);
}

/// On the dock by the broken boat, facing it, the nails and the hammer carried beside the stone.
void AnteElBote(eng::Json& o) {
    Parte3(o);
    // The fort bridge's scene seen, which allows the repair.
    for (const char* flag : {"comenzoCutscene", "terminoCutscene"})
        o["area.cutFuerte"]["CutscenePuenteFuerte"][0][flag] = true;
    Llevar(o, {{"piedra1", kPiedra}, {"clavos", kClavos}, {"martillo", kMartillo}});
    Pose(o, {1240, 45.1f, 1650}, 0);
}

const eng::Json& historia(const eng::Json& d) {
    return d["saved"]["story"]["StoryScript"];
}

/// Runs in one data folder of the fixture: a save made from a fresh run's fields, then games
/// that load whatever save the folder holds.
class PuzzlePlaythrough : public ::testing::Test {
protected:
    const fs::path assets = assetsWith("Parte3");
    const fs::path dir = scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());

    void TearDown() override {
        fs::remove_all(dir);
        fs::remove_all(assets);
    }
    void Guardado(void (*edit)(eng::Json&)) {
        eng::Json fresh =
            runIn(dir, "--assets " + quote(assets.string()) + " --scene Parte3 --frames 3");
        ASSERT_TRUE(fresh.contains("saved")) << fresh.dump();
        writeSave(dir / "UlbrentezaSave.es3", fresh["saved"], edit);
    }
    /// A game that loads the folder's save and plays a script of tests/e2e/scripts.
    eng::Json jugar(const char* script) {
        const fs::path file = fs::path(ULB_SOURCE_DIR) / "tests/e2e/scripts" / script;
        return runIn(dir, "--assets " + quote(assets.string()) +
                              " --scene Parte3 --frames 6000 --load-save --input-script " +
                              quote(file.string()));
    }
    eng::Json paso(const char* nombre) const {
        std::ifstream in(dir / nombre);
        return in ? eng::Json::parse(in, nullptr, false) : eng::Json();
    }
};

} // namespace

TEST_F(PuzzlePlaythrough, ThePadlockBrokenByMouseSwingsLeavesTheGateOpenThroughASaveAndLoad) {
    Guardado(AnteElPorton);
    // Five strong strikes break the padlock and the gate opens; the crypt's door then saves.
    eng::Json cripta = jugar("padlock_mouse.txt");
    const eng::Json candado = paso("padlock.json"), porton = paso("gate.json");
    ASSERT_TRUE(candado.contains("padlock") && porton.contains("gate")) << cripta.dump();
    EXPECT_TRUE(candado["padlock"]["open"]);
    EXPECT_EQ(candado["padlock"]["selected"], "Piedra") << "the overlay keeps its cursor";
    EXPECT_TRUE(historia(porton)["abrioPortonCementerio"]);
    EXPECT_FALSE(porton["padlock"]["open"]) << "closed by itself";
    const eng::Json abierto =
        eng::Json::parse(R"({"active": false, "leaves": ["Abrir", "Abrir"]})");
    EXPECT_EQ(porton["gate"], abierto);
    EXPECT_TRUE(porton["PuedeInteractuar"]) << "control back";
    ASSERT_TRUE(cripta.contains("player"));
    EXPECT_EQ(cripta["player"]["DondeEsta"], 3) << "walked through the gate into the crypt";
    EXPECT_TRUE(fs::exists(dir / "UlbrentezaSave.es3.bak")) << "the crypt's door saved";

    // A later game loads that save: the gate open, with no padlock to break again.
    eng::Json cargado = jugar("loaded.txt");
    ASSERT_TRUE(cargado.contains("gate")) << cargado.dump();
    EXPECT_TRUE(historia(cargado)["abrioPortonCementerio"]);
    EXPECT_EQ(cargado["gate"], abierto);
    EXPECT_FALSE(cargado["padlock"]["open"]);
    EXPECT_EQ(cargado["player"]["DondeEsta"], 3);
    EXPECT_EQ(cargado["player"]["Slot"][0], "Piedra") << "the stone is not used up";
    EXPECT_TRUE(cargado["save"]["error"].is_null());
}

TEST_F(PuzzlePlaythrough, TheNailsAreHammeredByGamepadAndTheBoatIsRepaired) {
    Guardado(AnteElBote);
    // The four nails into their slots and four strikes on each.
    eng::Json fin = jugar("nails_pad.txt");
    const eng::Json clavos = paso("nails.json"), colocados = paso("placed.json"),
                    reparado = paso("repaired.json");
    ASSERT_TRUE(clavos.contains("nails") && reparado.contains("story")) << fin.dump();
    EXPECT_TRUE(clavos["nails"]["open"]);
    EXPECT_EQ(clavos["nails"]["selected"], "Martillo");
    EXPECT_EQ(colocados["nails"]["placed"], eng::Json::parse("[true, true, true, true]"));
    EXPECT_EQ(colocados["nails"]["progresoMartillado"], eng::Json::parse("[0, 0, 0, 0]"));
    EXPECT_TRUE(historia(reparado)["reparoBote"]);
    EXPECT_FALSE(reparado["nails"]["open"]);
    EXPECT_FALSE(reparado["story"]["repararBarco"]) << "the broken boat gone";
    EXPECT_EQ(reparado["player"]["Slot"], eng::Json::parse(R"(["Piedra", "Martillo", null, null])"))
        << "the nails used up, the hammer kept";
}

TEST_F(PuzzlePlaythrough, TheRepairedBoatLeavesTheFortBoatThroughASaveAndLoad) {
    Guardado(AnteElBote);
    // The repair, then the new boat to the fort, which saves.
    eng::Json fuerte = jugar("nails_pad.txt");
    const eng::Json reparado = paso("repaired.json");
    ASSERT_TRUE(reparado.contains("story")) << fuerte.dump();
    EXPECT_TRUE(reparado["story"]["BarcoIdaFuerte"]) << "the boat to the fort in its place";
    ASSERT_TRUE(fuerte.contains("player"));
    EXPECT_LT(glm::length(vec(fuerte["player"]["position"]) - eng::Vec3(1308, 45.3f, 1124)), 0.5f)
        << "sailed to the fort";

    // A later game loads that save: the boat repaired and the fort boat there.
    eng::Json cargado = jugar("loaded.txt");
    ASSERT_TRUE(cargado.contains("story")) << cargado.dump();
    EXPECT_TRUE(historia(cargado)["reparoBote"]);
    EXPECT_FALSE(cargado["nails"]["open"]);
    EXPECT_FALSE(cargado["story"]["repararBarco"]);
    EXPECT_TRUE(cargado["story"]["BarcoIdaFuerte"]) << "the boat to the fort shown";
    EXPECT_EQ(cargado["player"]["Slot"], reparado["player"]["Slot"]);
    EXPECT_TRUE(cargado["save"]["error"].is_null());
}
