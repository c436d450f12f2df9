// The story walked in the real main scene: a new game from the tavern to Santo Antonio.
#include "harness.hpp"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

// The seed, frame count and input script are fixed here, so two calls differ only in their tag and
// their dumps can be compared for equality.
Outcome nuevaPartidaHastaSantoAntonio(const std::string& tag) {
    const fs::path script =
        fs::path(ULB_SOURCE_DIR) / "tests/e2e/scripts/new_game_to_santo_antonio.txt";
    return run("--assets " + quote(playRoot().string()) +
                   " --scene Play --seed 7 --frames 14000 --new-game --input-script " +
                   quote(script.string()),
               tag);
}

// Reads the story flags as they would be saved, next to the live values under d["story"]. The
// result is a reference into the dump, which must outlive it.
const eng::Json& historia(const eng::Json& d) {
    return d["saved"]["story"]["StoryScript"];
}

float distancia(const eng::Json& a, const eng::Json& b) {
    return glm::length(vec(a) - vec(b));
}

} // namespace

// The whole walk runs once up front. The script leaves named dumps along the way, and the checks
// then read them in story order, with r.dump as the state at the end.
TEST(StoryPlaythrough, ANewGameWalksOutOfTheTavernThroughTheDeerSceneAndTheFirstChase) {
    Outcome r = nuevaPartidaHastaSantoAntonio("santo_antonio");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Fatal on purpose: paso indexes by name without checking. With all eight dumps known to
    // exist, the references kept below come from plain lookups.
    for (const char* step : {"start.json", "lamp.json", "outside.json", "deer.json",
                             "deer_done.json", "chase.json", "chase2.json", "arrived.json"})
        ASSERT_TRUE(r.steps.count(step)) << step << "\n" << r.output;
    auto paso = [&](const char* step) -> const eng::Json& { return r.steps[step]; };

    // The opening skipped: the tavern part from its start.
    EXPECT_TRUE(paso("start.json")["opening"]["CutsceneTerminada"]);
    EXPECT_EQ(paso("start.json")["story"]["ParteHistoria"], 0);
    EXPECT_EQ(paso("start.json")["player"]["DondeEsta"], 1);

    // One pickup has to show in three places: the inventory slot, the saved story flag and the map
    // objective.
    const eng::Json& lampara = paso("lamp.json");
    EXPECT_EQ(lampara["player"]["Slot"][0], "Lampara");
    EXPECT_TRUE(historia(lampara)["cogioLampara"]);
    EXPECT_EQ(lampara["saved"]["mapaImagen"]["MapaInteractivoScript"]["Objetivos"][0], true)
        << "objective 0, the port";

    // Out of the tavern: part 1, and the tavern's door never saves.
    const eng::Json& fuera = paso("outside.json");
    EXPECT_EQ(fuera["player"]["DondeEsta"], 0);
    // The distance includes height, so being dropped through or above the ground fails too.
    EXPECT_LT(glm::length(vec(fuera["player"]["position"]) - eng::Vec3(313, 56, 1545)), 1.5f);
    EXPECT_EQ(fuera["story"]["ParteHistoria"], 1);
    // Three moments stand for the road: just past the door, after the deer and at the very end.
    // Pointers are used because an array can't hold references.
    const eng::Json* sinGuardar[] = {&fuera, &paso("deer_done.json"), &r.dump};
    for (const eng::Json* d : sinGuardar) {
        EXPECT_FALSE((*d)["save"]["TieneSave"]) << "no save on the whole road";
        EXPECT_TRUE((*d)["save"]["error"].is_null());
    }

    // The deer scene: from its trigger to its finished flag, and what the story does after.
    const eng::Json& ciervo = paso("deer.json");
    // Taken while the first line is still showing, so the finished flag must be false here. By
    // deer_done.json the line is dlg4 and the flag is true.
    EXPECT_EQ(ciervo["dialog"]["sentencia"], Ingles("CutsceneCiervo", "dlg1"));
    EXPECT_FALSE(ciervo["saved"]["cutsceneCiervo"]["CutsceneCiervo"]["cutsceneTerminada"]);
    const eng::Json& tras = paso("deer_done.json");
    EXPECT_TRUE(tras["saved"]["cutsceneCiervo"]["CutsceneCiervo"]["cutsceneTerminada"]);
    EXPECT_EQ(tras["dialog"]["sentencia"], Ingles("CutsceneCiervo", "dlg4"));
    EXPECT_LT(glm::length(vec(tras["player"]["position"]) - eng::Vec3(688, 57, 1561)), 0.3f)
        << "walked onto the scene's mark";

    // The first chase: the creature out of its ambush on the chase road, after the player.
    const eng::Json& persecucion = paso("chase.json");
    EXPECT_TRUE(historia(persecucion)["primeraAparicion"]);
    const eng::Json& mapa = persecucion["saved"]["mapaImagen"]["MapaInteractivoScript"];
    // The whole array is compared, so a stray objective fails as well. Slot 0, true since the
    // lamp, must be off again, and slot 1 on.
    EXPECT_EQ(mapa["Objetivos"], eng::Json::parse("[false, true, false, false, false, false]"));
    EXPECT_EQ(mapa["Bloqueos"][1], true) << "the deer road marked blocked";
    const std::string log = persecucion["saved"]["logPage"]["RegistroScript"]["RegistroContenido"];
    // Exactly one of each: the port entry stays in the log after its objective is turned off, and
    // neither entry may be written twice.
    EXPECT_EQ(count(log, "Go to the port."), 1u) << log;
    EXPECT_EQ(count(log, "Go to Santo Antonio."), 1u) << log;
    // Both chase dumps must show the same creature state with the story still in part 1, since
    // part 2 waits for the arrival.
    for (const char* step : {"chase.json", "chase2.json"}) {
        SCOPED_TRACE(step);
        const eng::Json& c = paso(step)["creature"];
        EXPECT_TRUE(c["active"]);
        EXPECT_EQ(c["EstadoAI"], 1);
        EXPECT_FALSE(c["estrangulado"]);
        EXPECT_EQ(paso(step)["story"]["ParteHistoria"], 1);
    }
    // Measures only how far the creature moved between the two dumps. A creature that is active
    // but stuck would pass the loop above and fail here.
    EXPECT_GT(
        distancia(paso("chase2.json")["creature"]["position"], persecucion["creature"]["position"]),
        5.f)
        << "it follows down the road";

    // At the west gate the story sends it away to the first flight point, and part 2 begins.
    const eng::Json& llegada = paso("arrived.json");
    EXPECT_TRUE(historia(llegada)["llegoSantoAntonio"]);
    EXPECT_EQ(llegada["story"]["ParteHistoria"], 2);
    EXPECT_EQ(llegada["creature"]["EstadoAI"], 2);
    // The final dump is later than arrived.json. The creature keeps EstadoAI 2 but is inactive by
    // then.
    const eng::Json& fin = r.dump["creature"];
    EXPECT_EQ(fin["EstadoAI"], 2);
    EXPECT_FALSE(fin["active"]) << "gone once far enough";
    const eng::Json huida = eng::Json::array({645, 57, 1552});
    // Only relative: the creature must end nearer the point than it was on arrival, not on it,
    // because it may vanish on the way.
    EXPECT_LT(distancia(fin["position"], huida), distancia(llegada["creature"]["position"], huida))
        << "it ran back toward the flight point";
    EXPECT_FALSE(r.dump["player"]["Muerto"]);

    // A complete second run. The final dumps are compared as text, and chase2.json is compared
    // too, so a difference in the middle of the chase can't hide behind an equal ending.
    Outcome again = nuevaPartidaHastaSantoAntonio("santo_antonio_again");
    EXPECT_EQ(again.dumpText, r.dumpText) << "one seed, one outcome";
    EXPECT_EQ(again.steps["chase2.json"], r.steps["chase2.json"]);
}
