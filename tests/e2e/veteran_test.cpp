// The veteran's scene played in the main scene: from a part-2 save in his house the player
// walks into the volume, reads the 24 lines away, and the story turns the end into the keys'
// notice and objectives; the exit door saves. A fresh run from that save keeps the scene
// done, and walking into the volume again starts nothing.
#include "harness.hpp"

#include "engine/core/math.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace e2e;

eng::Json Leer(const fs::path& file) {
    std::ifstream in(file);
    return in ? eng::Json::parse(in, nullptr, false) : eng::Json();
}

fs::path Guion(const fs::path& dir, const std::string& nombre, const std::string& pasos) {
    fs::path f = dir / nombre;
    std::ofstream(f) << pasos;
    return f;
}

// Each line: a click ends its typing, one 70 frames later (past the box's second) clears it.
std::string Leer24Lineas() {
    std::string s;
    for (int i = 0; i < 60; ++i)
        s += "mouse tap Left\nwait 70\n";
    return s;
}

const eng::Json& Cut(const eng::Json& dump) {
    return dump["saved"]["cutsceneVeterano"]["CutsceneVeterano"];
}
const eng::Json& Historia(const eng::Json& dump) {
    return dump["saved"]["story"]["StoryScript"];
}

TEST(Veterano, TheScenePlaysOnceAndStaysDoneThroughTheExitDoorsSave) {
    fs::path dir = scratch("veteran_scene");
    eng::Json fresh = runIn(dir, "--frames 3");
    ASSERT_TRUE(fresh.contains("saved")) << fresh.dump();
    // Part 2, just inside the veteran's door, facing into the house.
    writeSave(dir / "UlbrentezaSave.es3", fresh["saved"], [](eng::Json& o) {
        o["story"]["StoryScript"][0]["ParteHistoria"] = 2;
        o["story"]["StoryScript"][0]["Dialogos"][1] = true;
        o["player"]["MasterPlayer"][0]["DondeEsta"] = 2;
        eng::Json& saver = o["mapaController"]["SaveController"][0];
        saver["PlayerPos"] = {2394, 60.1, 350};
        saver["PlayerRot"] = {0, 0.7071068, 0, 0.7071068};
    });
    const std::string entrar = "wait 5\nkey tap W\nwait 60\nwait until player-control\n"
                               "wait 10\ndump antes.json\nkey down W\nwait 100\nkey up W\n"
                               "wait 5\ndump empezada.json\n";
    // Back to the door, which saves on the far side.
    const std::string salir = "look 360 0\nwait 10\nkey down W\nwait 220\nkey up W\nwait 5\n"
                              "mouse tap Left\nwait 200\n";
    eng::Json fin =
        runIn(dir, "--load-save --input-script " +
                       quote(Guion(dir, "escena.txt",
                                   entrar + Leer24Lineas() +
                                       "wait until player-control\nwait 30\ndump hecha.json\n" +
                                       salir + "quit\n")
                                 .string()));
    ASSERT_TRUE(fin.contains("saved")) << fin.dump();
    eng::Json antes = Leer(dir / "antes.json"), empezada = Leer(dir / "empezada.json"),
              hecha = Leer(dir / "hecha.json");
    ASSERT_TRUE(hecha.contains("saved")) << "the scene ended and control came back";

    EXPECT_EQ(Cut(antes)["comenzoCutscene"], false);
    EXPECT_EQ(Cut(empezada)["comenzoCutscene"], true) << "walking in started it";
    EXPECT_EQ(Cut(empezada)["terminoCutscene"], false);
    EXPECT_EQ(empezada["cutscenes"]["CutsceneVeterano"]["running"], true);
    EXPECT_EQ(empezada["cutscenes"]["CutsceneVeterano"]["camera"], true);
    EXPECT_NE(empezada["dialog"]["sentencia"].get<std::string>().find("wild animal"),
              std::string::npos)
        << empezada["dialog"].dump();
    EXPECT_EQ(Cut(hecha)["comenzoCutscene"], true);
    EXPECT_EQ(Cut(hecha)["terminoCutscene"], true);
    EXPECT_EQ(Historia(hecha)["HabloVeterano"], true);
    EXPECT_EQ(Historia(hecha)["EntroCasaVeterano"], true);
    const eng::Json& objetivos = hecha["saved"]["mapaImagen"]["MapaInteractivoScript"]["Objetivos"];
    for (int slot : {2, 3, 4})
        EXPECT_EQ(objetivos[size_t(slot)], true) << slot << " " << objetivos.dump();
    EXPECT_EQ(objetivos[1], false);
    EXPECT_LT(glm::length(vec(hecha["player"]["position"]) - eng::Vec3(2402, 60, 350)), 0.6f)
        << "walked to the veteran";

    EXPECT_EQ(hecha["cutscenes"]["CutsceneVeterano"]["running"], false);
    EXPECT_EQ(hecha["cutscenes"]["CutsceneVeterano"]["camera"], false);
    EXPECT_EQ(fin["player"]["DondeEsta"], 0) << "out through the door: " << fin["player"].dump();
    ASSERT_TRUE(fs::exists(dir / "UlbrentezaSave.es3.bak")) << "the exit door saved";

    // A fresh run from the exit door's save: outside the door, the scene done; back in and
    // through the volume, nothing starts.
    const std::string volver = "wait 5\nkey tap W\nwait 60\nwait until player-control\n"
                               "wait 10\ndump cargada.json\nlook 360 0\nwait 10\nkey down W\n"
                               "wait 40\nkey up W\nwait 5\nmouse tap Left\nwait 150\n"
                               "wait until player-control\nwait 10\ndump dentro.json\n"
                               "key down W\nwait 180\nkey up W\nwait 30\n";
    eng::Json otra = runIn(dir, "--load-save --input-script " +
                                    quote(Guion(dir, "volver.txt", volver + "quit\n").string()));
    ASSERT_TRUE(otra.contains("saved")) << otra.dump();
    eng::Json cargada = Leer(dir / "cargada.json"), dentro = Leer(dir / "dentro.json");
    EXPECT_EQ(cargada["player"]["DondeEsta"], 0) << cargada["player"].dump();
    EXPECT_EQ(Cut(cargada)["terminoCutscene"], true) << "the save kept the scene done";
    EXPECT_EQ(Historia(cargada)["HabloVeterano"], true);
    EXPECT_EQ(dentro["player"]["DondeEsta"], 2) << "back in the house: " << dentro["player"].dump();
    EXPECT_GT(vec(otra["player"]["position"]).x, 2400.f) << "walked through the volume";
    EXPECT_EQ(otra["cutscenes"]["CutsceneVeterano"]["running"], false);
    EXPECT_EQ(otra["cutscenes"]["CutsceneVeterano"]["camera"], false);
    EXPECT_EQ(Cut(otra)["terminoCutscene"], true);
    EXPECT_EQ(otra["dialog"]["sentencia"].get<std::string>().find("wild animal"), std::string::npos)
        << "no line of the scene";
    fs::remove_all(dir);
}

} // namespace
