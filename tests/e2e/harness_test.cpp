// The real executable driven by input scripts, headless, with fixed dt and seed.
#include "harness.hpp"

#include "engine/persist/document.hpp"
#include "engine/persist/preferences.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace e2e;

// The idle run supplies the start pose, so the movement measured is the difference between the
// final dumps of two separate runs of the same scene and seed.
TEST(Playthrough, WalkingForwardAndTurningMovesTheDumpedPose) {
    Outcome idle = play("idle.txt", "idle");
    Outcome walk = play("walk.txt", "walk");
    ASSERT_EQ(idle.exitCode, 0) << idle.output;
    ASSERT_EQ(walk.exitCode, 0) << walk.output;
    ASSERT_TRUE(walk.dump.contains("player")) << walk.dumpText;
    eng::Vec3 from = vec(idle.dump["player"]["position"]);
    eng::Vec3 to = vec(walk.dump["player"]["position"]);
    float yawBefore = idle.dump["player"]["rotation"][1].get<float>();
    float yawAfter = walk.dump["player"]["rotation"][1].get<float>();
    // Two seconds of walking along the start heading, then a turn to the right.
    eng::Vec3 heading = eng::math::fromEuler(0, yawBefore, 0) * eng::math::Forward;
    // The displacement is split in two: the dot product gives the part along the heading, and what
    // remains is the deviation. Moving 3 ahead and 0.2 aside gives 3 and 0.2, which passes both
    // limits. A change of height counts in the remainder too.
    float along = glm::dot(to - from, heading);
    EXPECT_GT(along, 2.f) << "from " << eng::math::toString(from) << " to "
                          << eng::math::toString(to);
    EXPECT_LT(glm::length((to - from) - heading * along), 0.5f); // no drift sideways
    EXPECT_GT(eng::math::deltaAngle(yawBefore, yawAfter), 5.f);  // turned right
    // The script ends the run long before the 2000-frame cap. With a fixed dt the frame count is
    // exact, so changing the waits in walk.txt changes this number.
    EXPECT_EQ(walk.dump["frame"], 171);
}

// The raw text is compared, not the parsed JSON, so key order and number formatting must match as
// well.
TEST(Playthrough, SameScriptSeedAndDtGiveIdenticalDumps) {
    Outcome a = play("walk.txt", "a");
    Outcome b = play("walk.txt", "b");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    // Two runs that wrote no dump would both give empty text and compare equal, so the first must
    // be shown to have content.
    ASSERT_FALSE(a.dumpText.empty());
    EXPECT_EQ(a.dumpText, b.dumpText);
}

TEST(Playthrough, AMalformedLineStopsWithItsFileAndLine) {
    Outcome r = play("bad.txt", "bad");
    EXPECT_NE(r.exitCode, 0);
    // The harness merges standard error into the output, so the message is found whichever stream
    // it was printed to.
    EXPECT_NE(r.output.find("bad.txt:2: unknown key 'Spaec'"), std::string::npos) << r.output;
    // The harness reads a dump file that was never written as empty text, which is how an early
    // stop shows here.
    EXPECT_TRUE(r.dumpText.empty()); // stopped before the first frame
}

TEST(Playthrough, TheLampIsTakenFromTheCounterCycledThroughTheSlotsAndDropped) {
    Outcome r = play("lamp.txt", "lamp");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Indexing the map with an absent name would insert a null dump and make later checks fail
    // obscurely, so each step's presence is asserted first, with the game's output.
    for (const char* step : {"picked.json", "away.json", "held.json"})
        ASSERT_TRUE(r.steps.count(step)) << step << "\n" << r.output;
    const eng::Json& picked = r.steps["picked.json"]["player"];
    EXPECT_EQ(picked["Slot"][0], "Lampara") << picked.dump();
    // ActiveSlot counts from 1 and uses 0 for empty hands, while the Slot array counts from 0: the
    // lamp lies in Slot[0] here with nothing held, and holding it makes ActiveSlot 1.
    EXPECT_EQ(picked["ActiveSlot"], 0);
    EXPECT_TRUE(r.steps["picked.json"]["saved"]["lampara"]["ObjetoScript"]["EnInventario"]);
    const eng::Json& away = r.steps["away.json"]["player"];
    EXPECT_EQ(away["ActiveSlot"], 0) << "cycled past the only item";
    EXPECT_EQ(away["Slot"][0], "Lampara");
    const eng::Json& held = r.steps["held.json"]["player"];
    EXPECT_EQ(held["ActiveSlot"], 1);
    EXPECT_EQ(held["currentObj"], "Lampara");
    const eng::Json& after = r.dump["player"];
    EXPECT_EQ(after["Slot"], eng::Json::parse("[null, null, null, null]"));
    EXPECT_EQ(after["ActiveSlot"], 0);
    // The player's slots and the lamp's own saved flag are separate records of the same fact, so
    // both are checked after the drop.
    EXPECT_FALSE(r.dump["saved"]["lampara"]["ObjetoScript"]["EnInventario"]);
}

TEST(Playthrough, ByTouchAloneTheLampIsTakenAndTheInGameScreenOpensAndCloses) {
    Outcome r = play("lamp_touch.txt", "lamp_touch");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* step : {"turned.json", "looked.json", "picked.json", "screen.json"})
        ASSERT_TRUE(r.steps.count(step)) << step << "\n" << r.output;
    auto yaw = [](const eng::Json& d) { return d["player"]["rotation"][1].get<float>(); };
    // The reference heading comes from the dump made once the drags have cancelled out. The check
    // against 90 below proves that they did, and the turn is measured from the same value.
    const float start = yaw(r.steps["looked.json"]);
    EXPECT_GT(eng::math::deltaAngle(start, yaw(r.steps["turned.json"])), 20.f) << "turned right";
    EXPECT_NEAR(start, 90, 0.01f) << "and back: the look zone's drags add up to nothing";
    const eng::Json& picked = r.steps["picked.json"];
    EXPECT_EQ(picked["player"]["Slot"][0], "Lampara") << picked["player"].dump();
    // Index 4 is the touch scheme. It is checked here and again at the end of the run, with the
    // in-game screen opened and closed in between.
    EXPECT_EQ(picked["touch"]["ControlIndex"], 4);
    const eng::Json& screen = r.steps["screen.json"]["touch"];
    EXPECT_TRUE(screen["usandoInventario"]);
    EXPECT_EQ(screen["shown"], eng::Json::parse(R"(["Extra"])")) << "only the way back out";
    const eng::Json& after = r.dump["touch"];
    EXPECT_FALSE(after["usandoInventario"]);
    // The expected list is taken from the earlier dump, so this holds whatever set of controls the
    // walk shows, as long as the same set returns.
    EXPECT_EQ(after["shown"], picked["touch"]["shown"]) << "every control of the walk is back";
    EXPECT_EQ(after["ControlIndex"], 4) << "never left the touch scheme";
}

// This calls run directly because playFile has no way to pass --new-game; the scene, seed and
// frame cap are the ones playFile uses.
TEST(Playthrough, ANewGameBeginsInTheTavernAndTheLampOpensTheWayToThePort) {
    // The opening is skipped; leaving the tavern waits for its doors.
    Outcome r =
        run("--assets " + quote(playRoot().string()) +
                " --scene Play --seed 7 --frames 2000 --new-game --input-script " +
                quote((fs::path(ULB_SOURCE_DIR) / "tests/e2e/scripts/new_game.txt").string()),
            "new_game");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.steps.count("start.json") && r.steps.count("lamp.json")) << r.output;
    const eng::Json& start = r.steps["start.json"];
    EXPECT_TRUE(start["story"]["HistoriaActiva"]);
    EXPECT_EQ(start["story"]["ParteHistoria"], 0);
    EXPECT_TRUE(start["story"]["BloqueadorSalidaTaberna"]) << "the exit is shut until the lamp";
    EXPECT_FALSE(start["story"]["SalidaTaberna.puedeEntrar"]);
    const std::string pathNotice = "Look for something to light up the path.<br><br><br>";
    const std::string portNotice = "Go to the port.<br><br><br>";
    // The harness leaves the final dump out of the steps, so the name state.json is mapped to
    // r.dump. Running the same checks on both dumps shows that what the lamp set off is neither
    // undone nor repeated by the end of the run.
    for (const char* step : {"lamp.json", "state.json"}) {
        const eng::Json& d = std::string(step) == "state.json" ? r.dump : r.steps[step];
        SCOPED_TRACE(step);
        EXPECT_EQ(d["player"]["Slot"][0], "Lampara");
        EXPECT_TRUE(d["saved"]["story"]["StoryScript"]["cogioLampara"]);
        EXPECT_EQ(d["saved"]["logPage"]["RegistroScript"]["RegistroContenido"],
                  portNotice + pathNotice)
            << "each notice once, newest first";
        const eng::Json& mapa = d["saved"]["mapaImagen"]["MapaInteractivoScript"];
        EXPECT_EQ(mapa["Objetivos"], eng::Json::parse("[true, false, false, false, false, false]"));
        EXPECT_FALSE(d["story"]["BloqueadorSalidaTaberna"]);
        EXPECT_TRUE(d["story"]["SalidaTaberna.puedeEntrar"]);
        // Taking the lamp opens the exit and adds an objective, but the story part stays at 0.
        EXPECT_EQ(d["story"]["ParteHistoria"], 0);
    }
}

TEST(Playthrough, TheInGameScreenEquipsDragsZoomsAndCloses) {
    Outcome r = play("screen.txt", "screen");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* step : {"inv_open.json", "inv_away.json", "inv_drag.json", "inv_drop.json",
                             "map.json", "log.json", "closed.json"})
        ASSERT_TRUE(r.steps.count(step)) << step << "\n" << r.output;
    // The explicit return type makes both helpers return references into r.steps; with a deduced
    // type each call would copy the JSON.
    auto screen = [&](const char* step) -> const eng::Json& { return r.steps[step]["screen"]; };
    auto player = [&](const char* step) -> const eng::Json& { return r.steps[step]["player"]; };
    EXPECT_TRUE(screen("inv_open.json")["open"]);
    EXPECT_EQ(screen("inv_open.json")["page"], 0);
    // This list counts from 0 and ActiveSlot from 1, so a true first entry and the value 1 on the
    // next check name the same slot.
    EXPECT_EQ(screen("inv_open.json")["inventory"]["slotActivo"],
              eng::Json::parse("[true, false, false, false]"));
    EXPECT_EQ(player("inv_open.json")["ActiveSlot"], 1);
    EXPECT_EQ(player("inv_away.json")["ActiveSlot"], 0) << "a click on the held slot puts it away";
    EXPECT_TRUE(screen("inv_drag.json")["inventory"]["Arrastrando"]);
    EXPECT_EQ(player("inv_drag.json")["ActiveSlot"], 1) << "taken in hand again";
    EXPECT_FALSE(screen("inv_drop.json")["inventory"]["Arrastrando"]);
    // The slots are compared whole, so this also catches a lamp that was moved or duplicated by
    // the drop.
    EXPECT_EQ(player("inv_drop.json")["Slot"], eng::Json::parse(R"(["Lampara", null, null, null])"))
        << "an empty slot takes no drop";
    EXPECT_EQ(screen("map.json")["page"], 1);
    EXPECT_NEAR(screen("map.json")["map"]["zoom"].get<float>(), 0.6f, 1e-4f);
    EXPECT_EQ(screen("log.json")["page"], 2);
    EXPECT_FALSE(screen("closed.json")["open"]);
    EXPECT_EQ(screen("closed.json")["page"], 2) << "the last page stays for the tab key";
    EXPECT_EQ(player("closed.json")["currentObj"], "Lampara");
}

// The three dumps follow the reader through its states: picture only, text over it, then closed.
TEST(Playthrough, TheNoteBesideTheLampIsReadAndClosed) {
    Outcome r = play("note.txt", "note");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* step : {"note_open.json", "note_text.json", "note_closed.json"})
        ASSERT_TRUE(r.steps.count(step)) << step << "\n" << r.output;
    const eng::Json& open = r.steps["note_open.json"]["reader"];
    EXPECT_TRUE(open["open"]) << open.dump();
    EXPECT_FALSE(open["textShown"]) << "the picture alone first";
    const eng::Json& text = r.steps["note_text.json"]["reader"];
    EXPECT_TRUE(text["textShown"]);
    EXPECT_EQ(text["paginaActual"], 1);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. Text that begins otherwise gives npos and fails.
    EXPECT_EQ(text["text"].get<std::string>().rfind("The old folk say", 0), 0u) << text.dump();
    const eng::Json& closed = r.steps["note_closed.json"]["reader"];
    EXPECT_FALSE(closed["open"]) << "the closing click does not open the note again";
}

// Rounds are followed through both places that hold them. After the shot there are 5 in the gun
// and 6 in the box; the reload moves one across, leaving 6 and 5, so the total stays at 11.
TEST(Playthrough, TheRevolverAndABoxAreTakenInTheVeteransHouseFiredAtTheCreatureAndReloaded) {
    Outcome r = playInScene("Veterano", "revolver.txt", "revolver");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* step : {"taken.json", "shot.json", "reloading.json"})
        ASSERT_TRUE(r.steps.count(step)) << step << "\n" << r.output;
    const eng::Json& taken = r.steps["taken.json"];
    EXPECT_EQ(taken["player"]["Slot"], eng::Json::parse(R"(["Revolver", "Municion", null, null])"));
    EXPECT_EQ(taken["saved"]["municionVeterano"]["MunicionScript"]["CantidadMunicion"], 6);
    const eng::Json& shot = r.steps["shot.json"];
    EXPECT_EQ(shot["player"]["currentObj"], "Revolver");
    EXPECT_EQ(shot["firearms"]["revolver"]["Municion"], 5);
    EXPECT_EQ(shot["creatureHits"]["blancoCriatura"], 1);
    EXPECT_EQ(shot["impacts"], 1) << "the blood effect where the shot hit";
    EXPECT_EQ(shot["infoText"], "You have 5 remaining bullets");
    // Reloading takes time: the flag is seen on in this dump and off in the final one, where the
    // round has been moved.
    EXPECT_TRUE(r.steps["reloading.json"]["recargando"]);
    EXPECT_EQ(r.dump["firearms"]["revolver"]["Municion"], 6);
    EXPECT_EQ(r.dump["saved"]["municionVeterano"]["MunicionScript"]["CantidadMunicion"], 5);
    EXPECT_FALSE(r.dump["recargando"]);
    EXPECT_TRUE(r.dump["firearms"]["revolver"]["apuntado"]) << "still aimed at the end";
}

TEST(Playthrough, AStoneIsTakenAtTheCemeteryChargedAndThrown) {
    Outcome r = playInScene("Cementerio", "piedra.txt", "piedra");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* step : {"held.json", "charging.json"})
        ASSERT_TRUE(r.steps.count(step)) << step << "\n" << r.output;
    EXPECT_EQ(r.steps["held.json"]["player"]["currentObj"], "Piedra");
    EXPECT_EQ(r.steps["held.json"]["infoText"], "Press <sprite=0> to throw this object");
    // The position is taken while the stone is still in hand, so the distance checked below is the
    // flight alone and not the walk from where it was picked up.
    const eng::Vec3 inHand = vec(r.steps["charging.json"]["throwables"]["piedra1"]["position"]);
    const eng::Json& after = r.dump["throwables"]["piedra1"];
    // A charge above 0.1 shows that holding the button built up power before the release.
    EXPECT_GT(after["potenciaLance"].get<float>(), 0.1f);
    EXPECT_EQ(r.dump["player"]["currentObj"], nullptr);
    EXPECT_FALSE(r.dump["saved"]["piedra1"]["ObjetoScript"]["EnInventario"]);
    EXPECT_GT(eng::math::distance(vec(after["position"]), inHand), 5.f) << "it flew";
}

TEST(Playthrough, TheLampIsTakenAtTheTribeAndLightsTheFire) {
    Outcome r = playInScene("Tribu", "fuego.txt", "fuego");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.steps.count("aimed.json")) << r.output;
    const eng::Json& aimed = r.steps["aimed.json"];
    EXPECT_EQ(aimed["player"]["currentObj"], "Lampara");
    EXPECT_EQ(aimed["infoText"], "Press <sprite=0> to ignite this fire");
    EXPECT_FALSE(aimed["fires"]["fuegoTribu0"]);
    EXPECT_TRUE(r.dump["fires"]["fuegoTribu0"]);
    // The second fire must stay out, which shows that the lamp lights only the fire it is aimed
    // at.
    EXPECT_FALSE(r.dump["fires"]["fuegoTribu1"]);
}

TEST(Boot, TheGameStartsInTheBootSceneAndReachesTheMainScene) {
    // The empty path leaves out --assets, so the executable finds its own data root. At the fixed
    // dt 240 frames are 4 s of game time, which leaves about 2 s for the load after the text.
    Outcome r = boot("boot", {}, 240); // at most 2 s of the first text, then the load
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.dump.contains("scene")) << r.dumpText;
    EXPECT_EQ(r.dump["scene"], "Main");
    EXPECT_TRUE(r.dump.contains("player"));
}

// Each case builds a small data root from the real project file and a boot scene redirected to a
// target that is absent or cut short, then expects one error and a failing exit code.
TEST(Boot, AMissingOrDamagedMainSceneEndsWithAnErrorNamingTheFile) {
    struct Case {
        const char* target;
        const char* text; // null: no file
        const char* message;
    } cases[] = {{"Falta", nullptr, "Falta.json"}, {"Roto", "{ \"objects\": [ ", "Roto.json:1"}};
    for (const Case& c : cases) {
        fs::path assets = scratch(std::string("assets_") + c.target);
        fs::create_directories(assets / "scenes");
        const fs::path real = fs::path(ULB_SOURCE_DIR) / "scenes";
        fs::copy_file(real / "project.json", assets / "scenes" / "project.json");
        std::ifstream in(real / "StartScene.json");
        std::stringstream boot;
        boot << in.rdbuf();
        std::string text = boot.str();
        size_t at = text.find("\"SceneToLoad\": \"Main\"");
        // The replacement depends on this exact spelling. If the boot scene is reformatted the
        // test stops here and does not go on to run with an unchanged target.
        ASSERT_NE(at, std::string::npos) << "the boot scene names its main scene";
        text.replace(at, std::string("\"SceneToLoad\": \"Main\"").size(),
                     std::string("\"SceneToLoad\": \"") + c.target + "\"");
        std::ofstream(assets / "scenes" / "StartScene.json") << text;
        // A null text writes no file, which is the absent case; otherwise the truncated JSON is
        // written under the target's name.
        if (c.text) std::ofstream(assets / "scenes" / (std::string(c.target) + ".json")) << c.text;
        // The local stream named boot hides the helper, so the call needs the leading colons to
        // reach the function.
        Outcome r = ::boot(std::string("fail_") + c.target, assets, 600);
        EXPECT_NE(r.exitCode, 0) << c.target << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.target << ": " << r.output;
        // Occurrences are counted by searching again one character past each hit. Zero would mean
        // a silent failure, and two or more a repeated report.
        size_t errors = 0;
        for (size_t at = r.output.find("[error]"); at != std::string::npos;
             at = r.output.find("[error]", at + 1))
            ++errors;
        EXPECT_EQ(errors, 1u) << c.target << ": one error, not a bar waiting forever\n" << r.output;
        fs::remove_all(assets);
    }
}

namespace {

std::string FernandoIngles(const std::string& key) {
    return Ingles("FernandoDial", key);
}

std::vector<int> Marcados(const eng::Json& dump) {
    // Collects the indices of the entries that are set: [false, false, true, false] gives {2}.
    // Comparing the whole result with an expected list also proves that no other entry was set.
    std::vector<int> n;
    const eng::Json& d = dump["saved"]["story"]["StoryScript"]["Dialogos"];
    for (size_t i = 0; i < d.size(); ++i)
        if (d[i].get<bool>()) n.push_back(int(i));
    return n;
}

} // namespace

/// The steps that choose answer i (0-based) once the answers take clicks: with the pointer on
/// its button, or on the gamepad down from the hidden first selection and submit.
std::string Responder(int i, bool mando) {
    // The buttons' centres at 1280 x 720: first 310, second 257 pixels up.
    const int alto[2] = {310, 257};
    // With the pointer, i indexes a table of two heights, so only 0 and 1 are valid; i = 1 gives
    // "mouse pos 927 257". Waiting for the answers first keeps the click from arriving too early.
    std::string s = "wait until answers-ready\n";
    if (!mando)
        return s + "mouse pos 927 " + std::to_string(alto[i]) +
               "\nwait 2\nmouse tap left\nwait 5\n";
    // The selection starts above the first answer, so i + 1 presses are needed: one for i = 0, two
    // for i = 1. Releasing the button between presses makes each one a new press.
    for (int n = 0; n <= i; ++n)
        s += "pad down dpadDown\nwait 3\npad up dpadDown\nwait 3\n";
    return s + "pad tap south\nwait 5\n";
}

// A leaf is a pair of answers. The four rows cover every pair and split them between pointer and
// gamepad, so each device gives both a first and a second answer at each level.
TEST(Playthrough, EachLeafOfDonFernandoSetsOnlyHisEntryAndStoresItsRepeat) {
    struct Fila {
        int k, m;
        bool mando;
    } filas[] = {{0, 0, false}, {0, 1, true}, {1, 0, true}, {1, 1, false}};
    for (const Fila& f : filas) {
        // The answers count from 0 but the text keys from 1: k = 0 and m = 1 give "1x2", and so
        // the key final1x2.
        std::string hoja = std::to_string(f.k + 1) + "x" + std::to_string(f.m + 1);
        SCOPED_TRACE("Dialogo" + hoja + (f.mando ? " on the gamepad" : " with the pointer"));
        // The script answers twice, waits for control to return and another 130 frames, about 2.2
        // s, then addresses him again. That last press brings up the repeat checked at the end.
        std::string pasos = (f.mando ? "pad connect xbox\n" : "") + Responder(f.k, f.mando) +
                            Responder(f.m, f.mando) + "wait until player-control\nwait 130\n" +
                            (f.mando ? "pad tap east\n" : "mouse tap left\n") + "wait 5\nquit\n";
        Outcome r = playFrom("to_fernando.txt", pasos, "fernando" + hoja);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const eng::Json& c = r.dump["conversations"]["FernandoDial"];
        EXPECT_EQ(Marcados(r.dump), std::vector<int>{2}) << r.dumpText;
        EXPECT_EQ(c["state"], "Ready");
        EXPECT_EQ(c["finished"], true);
        std::string repeticion = FernandoIngles("final" + hoja);
        // The text helper returns an empty string when its file cannot be read, and that could
        // equal an empty field in the dump, so it is ruled out first.
        ASSERT_FALSE(repeticion.empty());
        EXPECT_EQ(c["finalDialogo"], repeticion);
        EXPECT_EQ(r.dump["dialog"]["sentencia"], repeticion) << "the repeat on a later click";
    }
}

TEST(Playthrough, ANewGameLeavesTheTavernWithoutSaving) {
    Outcome r = play("out_of_tavern.txt", "tavern_exit");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.steps.count("outside.json")) << r.output;
    const eng::Json& outside = r.steps["outside.json"];
    // The value 0 means outdoors, the same one the veteran's door test writes for a player
    // standing outside.
    EXPECT_EQ(outside["player"]["DondeEsta"], 0) << outside["player"].dump();
    eng::Vec3 p = vec(outside["player"]["position"]);
    EXPECT_LT(glm::length(p - eng::Vec3(313.3f, 56, 1545)), 1.5f) << eng::math::toString(p);
    EXPECT_FALSE(outside["save"]["TieneSave"]) << "the tavern's doors never save";
    EXPECT_TRUE(outside["save"]["error"].is_null());
}

// Four stages share one folder: a short run to collect the saved fields, a save edited from them,
// a run killed once the door has saved, and a run that loads what was left on disk.
TEST(Playthrough, ASaveAtTheVeteransDoorSurvivesAKillAndLoadsWhereHeArrived) {
    fs::path dir = scratch("veteran");
    // Three frames are enough to dump a full set of saved fields, so the save written next has the
    // shape the game itself produces.
    eng::Json fresh = runIn(dir, "--frames 3");
    ASSERT_TRUE(fresh.contains("saved")) << fresh.dump();
    // Part 2, outdoors before the veteran's door with the lamp carried.
    writeSave(dir / "UlbrentezaSave.es3", fresh["saved"], [](eng::Json& o) {
        // The index 0 is needed because writeSave wraps the fields of each class in an array of
        // one element.
        o["story"]["StoryScript"][0]["ParteHistoria"] = 2;
        o["story"]["StoryScript"][0]["Dialogos"][1] = true;
        o["player"]["MasterPlayer"][0]["DondeEsta"] = 0;
        // The carried lamp is recorded twice, as a reference by id in the player's slot and as
        // flags on the lamp, so slot 0 here must agree with puestoActual below.
        o["player"]["InventoryScript"][0]["Slot"] = {"@lampara", nullptr, nullptr, nullptr};
        o["lampara"]["ObjetoScript"][0]["EnInventario"] = true;
        o["lampara"]["ObjetoScript"][0]["puestoActual"] = 0;
        eng::Json& saver = o["mapaController"]["SaveController"][0];
        saver["PlayerPos"] = {925, 60.1, 1416.3};
        saver["PlayerRot"] = {0, 0, 0, 1}; // facing the door
        saver["ObjetosSaveState"][0] = 0;
    });
    // The helper also returns false if the game ended by itself, so passing means it really was
    // cut off by the signal, with no chance to save on exit.
    ASSERT_TRUE(killWhen(
        dir,
        "--load-save --input-script " +
            quote((fs::path(ULB_SOURCE_DIR) / "tests/e2e/scripts" / "veteran_door.txt").string()),
        [](const fs::path& d) { return fs::exists(d / "UlbrentezaSave.es3.bak"); }))
        << "the door saved (the test's save became the backup) and the game was killed";

    eng::Json loaded = runIn(
        dir, "--load-save --input-script " +
                 quote((fs::path(ULB_SOURCE_DIR) / "tests/e2e/scripts" / "loaded.txt").string()));
    ASSERT_TRUE(loaded.contains("player")) << loaded.dump();
    const eng::Json& player = loaded["player"];
    // The test's own save said 0 and placed the player outside. Finding 2 and the indoor position
    // proves that the loaded save is the one the door wrote.
    EXPECT_EQ(player["DondeEsta"], 2);
    EXPECT_LT(glm::length(vec(player["position"]) - eng::Vec3(2394, 60.05f, 350)), 0.3f)
        << player.dump();
    EXPECT_EQ(player["Slot"][0], "Lampara");
    EXPECT_EQ(loaded["saved"]["story"]["StoryScript"]["ParteHistoria"], 2);
    EXPECT_TRUE(loaded["saved"]["story"]["StoryScript"]["Dialogos"][1]);
    EXPECT_TRUE(loaded["save"]["error"].is_null());
    EXPECT_EQ(loaded["menu"]["active"], false) << "gone, as the menu's own load leaves it";
    EXPECT_EQ(loaded["menu"]["loads"].size(), 1u) << "loaded once";
    fs::remove_all(dir);
}

TEST(Playthrough, TheOpeningWatchedOrSkippedEndsInTheSameState) {
    auto nuevaPartida = [](const std::string& script) {
        fs::path f = fs::path(ULB_SOURCE_DIR) / "tests/e2e/scripts" / script;
        // The cap of 20000 frames is about 333 s of game time, room for the whole opening to be
        // watched; the skipped run uses the same limit.
        return run("--scene NuevaPartida --seed 7 --frames 20000 --input-script " +
                       quote(f.string()),
                   script);
    };
    Outcome watched = nuevaPartida("opening_watched.txt");
    Outcome skipped = nuevaPartida("opening_skipped.txt");
    for (const Outcome* r : {&watched, &skipped}) {
        ASSERT_EQ(r->exitCode, 0) << r->output;
        EXPECT_EQ(r->dump["opening"]["CutsceneTerminada"], true) << r->dumpText;
    }
    // Only the watched run is asked for this dump, taken partway through, to show that the opening
    // was really playing and not yet finished.
    const eng::Json& mitad = watched.steps["mid.json"];
    EXPECT_NE(mitad["dialog"]["sentencia"].get<std::string>().find("Ulbrenteza"), std::string::npos)
        << "the first line, in the language of a new game: " << mitad.dump();
    EXPECT_EQ(mitad["opening"]["CutsceneTerminada"], false);
    EXPECT_LT(skipped.dump["frame"].get<long>(), watched.dump["frame"].get<long>());
    // These log lines tell the two routes apart: the first appears when the opening is skipped,
    // the second when it plays to its end.
    EXPECT_NE(skipped.output.find("Salto la Cutscene!"), std::string::npos) << skipped.output;
    EXPECT_NE(watched.output.find("Termino la cutscene Inicial"), std::string::npos);
    // The frame numbers differ between the runs, so whole dumps cannot match; only these four
    // parts have to be equal.
    for (const char* part : {"player", "saved", "opening", "dialog"})
        EXPECT_EQ(watched.dump[part], skipped.dump[part]) << part;
}

TEST(Playthrough, EachVillagerOutsideTheTavernIsTalkedToTheEndAndRepeatsItsLastLine) {
    // Each row gives a dialogue class, the scene that places the player, the device to use and the
    // entries expected at the end. An empty list asserts that the conversation sets none.
    struct Fila {
        const char* clase;
        const char* escena; // the player stands facing the villager, within reach
        bool mando;
        std::vector<int> marcados; // the Dialogos entries set at the end
    } filas[] = {
        {"NPC1Dial", "AnteNPC1", true, {0}},
        {"NPC2Dial", "AnteNPC2", false, {1}},
        {"NPC3Dial", "AnteNPC3", true, {}}, // its own flag
    };
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.clase);
        std::string inicio = f.mando ? "pad connect xbox\nwait 30\npad tap east\n"
                                     : "wait 30\nkey tap W\nwait 2\nmouse tap left\n";
        // The dump comes 5 frames after the villager is addressed, before any answer. Choosing the
        // first answer both times leads to leaf 1x1, whose repeat is looked up below.
        std::string pasos = inicio + "wait 5\ndump talking.json\n" + Responder(0, f.mando) +
                            Responder(0, f.mando) + "wait until player-control\nwait 130\n" +
                            (f.mando ? "pad tap east\n" : "mouse tap left\n") + "wait 5\nquit\n";
        // The script gets a folder of its own because the run empties and then deletes the one
        // named after its tag.
        fs::path file = scratch(std::string(f.clase) + "_script") / "script.txt";
        std::ofstream(file) << pasos;
        Outcome r = playFileInScene(f.escena, file, f.clase);
        fs::remove_all(file.parent_path());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_TRUE(r.steps.count("talking.json")) << r.output;
        EXPECT_EQ(r.steps["talking.json"]["conversations"][f.clase]["state"], "Talking")
            << "the address starts the conversation";
        const eng::Json& c = r.dump["conversations"][f.clase];
        EXPECT_EQ(Marcados(r.dump), f.marcados) << r.dumpText;
        EXPECT_EQ(c["finished"], true);
        EXPECT_EQ(c["state"], "Ready");
        std::string repeticion = Ingles(f.clase, "final1x1");
        ASSERT_FALSE(repeticion.empty());
        EXPECT_EQ(c["finalDialogo"], repeticion);
        EXPECT_EQ(r.dump["dialog"]["sentencia"], repeticion) << "the repeat on a later click";
    }
}

// ---- the creature -------------------------------------------------------------------------

TEST(MenuPlaythrough, AFirstRunGoesThroughThePickerAndTheNoticesToNewGame) {
    // Nothing prepares the data folder, so the game starts without preferences or a save, which
    // makes this a first run. The cap of 3000 frames is 50 s of game time.
    Outcome r = playMenu("menu_first_run.txt", "menu_first", 3000);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const eng::Json& picked = r.steps["picked.json"];
    EXPECT_EQ(picked["menu"]["LangIndex"], 1);
    EXPECT_EQ(picked["prefs"]["idioma"], 1);
    EXPECT_EQ(picked["menu"]["NECESITAIDIOMA"], true) << "held until the picker has faded out";
    const eng::Json& prompt = r.steps["prompt.json"];
    EXPECT_EQ(prompt["menu"]["primeraVez"], true);
    EXPECT_EQ(prompt["menu"]["NECESITAIDIOMA"], false);
    EXPECT_EQ(prompt["menu"]["MenuCamState"], 0);
    // Picker, 1 s fade-out, 10 s of notices, the logo: the prompt comes after some 15 s.
    EXPECT_GT(prompt["time"].get<double>(), 14);
    const eng::Json& fin = r.dump["menu"];
    EXPECT_EQ(fin["active"], false) << "the menu is off once it has handed over";
    // Each start adds an entry, so an array of one proves that the opening began exactly once. The
    // empty list of loads shows that the new game did not go through a load.
    EXPECT_EQ(fin["openingStarts"], eng::Json::array({1.0}));
    EXPECT_EQ(fin["ParteHistoria"], 0);
    EXPECT_EQ(fin["loads"], eng::Json::array());
    // This stored flag is what makes the next start a later run; the tests below write it
    // themselves to get past the picker.
    EXPECT_EQ(r.dump["prefs"]["PrimeraVez"], 1);
}

TEST(MenuPlaythrough, ALaterRunWithASaveGoesStraightToThePromptAndLoads) {
    // The prepared save holds only an empty object, so this test covers the menu's route to
    // loading and not the state that a load restores.
    Outcome r = playMenu("menu_load.txt", "menu_load", 2000,
                         [](const fs::path& dir) { ConGuardado(dir, 0); });
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const eng::Json& prompt = r.steps["prompt.json"];
    EXPECT_EQ(prompt["menu"]["primeraVez"], false);
    // The first run needs more than 14 s to reach the same prompt, so 6.5 s clearly separates the
    // two routes.
    EXPECT_LT(prompt["time"].get<double>(), 6.5) << "no picker and no notices";
    EXPECT_EQ(r.dump["menu"]["active"], false);
    EXPECT_EQ(r.dump["menu"]["loads"], eng::Json::array({1.0})) << "the stored volume";
    EXPECT_EQ(r.dump["menu"]["openingStarts"], eng::Json::array());
}

TEST(MenuPlaythrough, PauseThenExitToMenuReloadsIntoTheMenu) {
    Outcome r = playMenu("pause_exit.txt", "pause_exit", 2000,
                         [](const fs::path& dir) { ConGuardado(dir, 1); });
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const eng::Json& paused = r.steps["paused.json"];
    // A load through the shortcut is recorded as -1.0, while one chosen in the menu records the
    // volume, 1.0 in the test above. The value therefore tells which route was taken.
    EXPECT_EQ(paused["menu"]["loads"], eng::Json::array({-1.0})) << "the shortcut's load";
    EXPECT_EQ(paused["menu"]["active"], false);
    EXPECT_EQ(paused["pause"]["estaPausado"], true);
    EXPECT_EQ(paused["timeScale"], 0.0);
    // The reloaded scene: time runs, the menu plays its opening and nothing is loaded.
    EXPECT_EQ(r.dump["timeScale"], 1.0);
    EXPECT_EQ(r.dump["pause"]["estaPausado"], false);
    EXPECT_EQ(r.dump["menu"]["active"], true);
    EXPECT_EQ(r.dump["menu"]["MenuCamState"], 0);
    // The paused dump still listed a load, so the empty list shows that the record began afresh
    // with the reloaded scene.
    EXPECT_EQ(r.dump["menu"]["loads"], eng::Json::array());
    // The setup stored 1, which made the first start take the shortcut; it must be back at 0 once
    // the run is in the menu.
    EXPECT_EQ(r.dump["prefs"]["Reint"], 0);
}

TEST(MenuPlaythrough, PauseThenLoadFromTheLastSaveReloadsStraightIntoTheSave) {
    Outcome r = playMenu("pause_reload.txt", "pause_reload", 2000,
                         [](const fs::path& dir) { ConGuardado(dir, 1); });
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.dump["timeScale"], 1.0);
    EXPECT_EQ(r.dump["menu"]["active"], false) << "no menu";
    // The record starts empty after a reload, as the exit test shows, so this single -1.0 belongs
    // to the second scene and not to the load at startup.
    EXPECT_EQ(r.dump["menu"]["loads"], eng::Json::array({-1.0})) << "the reloaded scene loaded";
    EXPECT_EQ(r.dump["prefs"]["Reint"], 0) << "written back by the menu";
    EXPECT_EQ(r.dump["pause"]["estaPausado"], false);
}

TEST(Playthrough, TheFirstAmbushOnTheChaseRoadBringsTheCreatureOutChasing) {
    Outcome r = playCreature("CreatureChase", "creature_chase.txt", 3000, "chase");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const eng::Json& appeared = r.steps["appeared.json"];
    ASSERT_TRUE(appeared.contains("creature")) << r.output;
    EXPECT_TRUE(appeared["creature"]["active"].get<bool>());
    EXPECT_EQ(appeared["creature"]["EstadoAI"], 0) << "still in its ambush pose";
    EXPECT_EQ(r.dump["creature"]["EstadoAI"], 1) << "then the chase";
    EXPECT_TRUE(r.dump["creature"]["active"].get<bool>());
    // Both distances are measured to the player's final position, so the player's own movement
    // cannot pass for the creature's approach. If it appeared 20 away, it must end less than 17
    // away.
    const eng::Vec3 player = vec(r.dump["player"]["position"]);
    const float before = glm::length(vec(appeared["creature"]["position"]) - player);
    const float after = glm::length(vec(r.dump["creature"]["position"]) - player);
    EXPECT_LT(after, before - 3) << "it comes down the road at the player";
}

TEST(Playthrough, NoCountInTheCourtyardThenASpawnAGrabBrokenByPressesAndDeathByWhips) {
    Outcome r = playCreature("CreatureCourtyard", "creature_courtyard.txt", 20000, "courtyard");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const eng::Json& courtyard = r.steps["courtyard.json"];
    ASSERT_TRUE(courtyard.contains("spawner")) << r.output;
    // The limit on the count below lets through one frame of 0.0167 s but not two, which would
    // make 0.0333.
    EXPECT_TRUE(courtyard["spawner"]["Seguro"].get<bool>());
    // Only the first frame, before the zone's trigger has reported the player.
    EXPECT_LT(courtyard["spawner"]["Cuenta"].get<float>(), 0.02f) << "no count in a safe zone";
    // Leaving the courtyard must clear the flag, as the spawn checked next depends on the count
    // running outside it.
    EXPECT_FALSE(r.steps["outside.json"]["spawner"]["Seguro"].get<bool>());
    const eng::Json& spawned = r.steps["spawned.json"];
    EXPECT_TRUE(spawned["creature"]["active"].get<bool>());
    EXPECT_EQ(spawned["creature"]["EstadoAI"], 1);
    EXPECT_FALSE(r.steps["freed.json"]["creature"]["estrangulado"].get<bool>());
    // The freed dump shows only that the grab is over. The log tells how it ended: the line for
    // breaking loose is there and the one for being strangled is not.
    EXPECT_NE(r.output.find("Se solto"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Estrangulado, F"), std::string::npos) << "freed, not strangled";
    // The number of attacks is left open; one is enough to show that the death checked next
    // followed an attack.
    EXPECT_GE(count(r.output, "Ataco al jugador!"), 1u);
    EXPECT_TRUE(r.dump["player"]["Muerto"].get<bool>()) << r.dumpText;

    // The whole scenario is played again with the same seed and script, so the creature's choices
    // have to repeat exactly for the dumps to match as text.
    Outcome again = playCreature("CreatureCourtyard", "creature_courtyard.txt", 20000, "again");
    EXPECT_EQ(again.dumpText, r.dumpText) << "one seed, one outcome";
}
