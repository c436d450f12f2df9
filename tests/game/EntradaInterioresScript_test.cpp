// The doors of the real main scene: a passage moves the player, records the interior, sets the
// brightness, switches the interior and saves, all while the screen is black.
#include "main_scene_rig.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/PrefsManager.hpp"
#include "Controllers/SaveController.hpp"
#include "Interiores/EntradaInterioresScript.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"
#include "UI/BlackscreenScript.hpp"

#include "engine/persist/document.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Drives the doors of the loaded main scene through their timed passage. Tests press a door,
// advance the clock by the door's own wait constants and inspect the state between the stages, so
// they follow the constants if those change.
class DoorTest : public test::MainSceneRig {
protected:
    MasterPlayer& master() { return *find<MasterPlayer>("player"); }
    PrefsManager& prefs() { return *find<PrefsManager>("gameServices"); }
    EntradaInterioresScript& door(const std::string& id) {
        return *find<EntradaInterioresScript>(id);
    }
    // The alpha of the black image: 1 is opaque and 0 is fully clear.
    float negro() { return find<BlackscreenScript>("blackscreen")->Black->color.a; }
    // True when the brightness in use equals the bright preset. Tests call NormalizarBrillo first
    // where they need it to start out false.
    bool claro() { return prefs().BrilloStandard == prefs().BrilloClaro; }
    /// The ray reaches the door on a frame with a confirm press.
    void Pulsar(EntradaInterioresScript& d) {
        find<GameInput>("gameServices")->clickOnce = true;
        d.Interaction();
    }
    eng::Vec3 Donde(const std::string& id) { return object(id).transform().position(); }
    // Reads the save back from disk, so the tests see what was really written. The result is
    // indexed by object id, then component type, then the component's position among those of that
    // type.
    eng::Json Guardado() {
        std::ifstream in(dir / "data" / SaveController::Archivo, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return eng::decodeDocument("save", ss.str(), "t").data["objects"];
    }
};

TEST_F(DoorTest, EnteringTheVeteransHouseArrivesLightsAndSavesWhileBlack) {
    step(2);
    // Starts outdoors, at normal brightness and with the interior off, the opposite of what the
    // passage should leave. Each later check therefore proves a change made by the door.
    master().NuevaUbicacion(0);
    master().transform().setPosition({925, 60.1f, 1414.5f});
    prefs().NormalizarBrillo();
    object("in2").SetActive(false);
    EntradaInterioresScript& d = door("door2.out");
    Pulsar(d);
    EXPECT_FALSE(d.puedeEntrar) << "unusable during its own passage";
    EXPECT_TRUE(object("in2").activeSelf()) << "the interior is on from the start";
    step();
    EXPECT_FALSE(master().move->canMove);

    // Stops 0.05 s before the black wait ends, then 0.1 s more carries the test just past it. The
    // move, the new location and the save must all fall inside that short window.
    seconds(EntradaInterioresScript::EsperaNegro - 0.05f);
    EXPECT_EQ(master().DondeEsta, 0) << "nothing happens before the screen is black";
    EXPECT_FALSE(fs::exists(dir / "data" / SaveController::Archivo));
    seconds(0.1f);
    EXPECT_GE(negro(), 1.f) << "opaque";
    EXPECT_LT(glm::length(master().transform().position() - Donde("door2.in.arrival")), 0.1f);
    EXPECT_EQ(master().DondeEsta, 2);
    EXPECT_TRUE(claro());
    EXPECT_EQ(count(eng::LogLevel::Info, "Guardo el juego!"), 1);
    // The file must hold the new location and the arrival point. A save made before the move would
    // have recorded the place outside the door.
    eng::Json saved = Guardado();
    EXPECT_EQ(saved["player"]["MasterPlayer"][0]["DondeEsta"], 2) << "saved after arriving";
    eng::Vec3 pos = Donde("door2.in.arrival");
    const eng::Json& p = saved["mapaController"]["SaveController"][0]["PlayerPos"];
    EXPECT_LT(glm::length(eng::Vec3(p[0], p[1], p[2]) - pos), 0.1f);

    // The two remaining waits take the passage to its end, where the door works again, the player
    // can move and the screen has cleared.
    seconds(EntradaInterioresScript::EsperaLlegada + EntradaInterioresScript::EsperaClaro);
    EXPECT_TRUE(d.puedeEntrar);
    EXPECT_TRUE(master().move->canMove);
    EXPECT_LT(negro(), 0.05f);
}

TEST_F(DoorTest, LeavingSwitchesTheInteriorOffAtTheEnd) {
    step(2);
    master().NuevaUbicacion(1);
    EntradaInterioresScript& d = door("door1.in");
    EXPECT_FALSE(d.GUARDAR) << "the tavern's doors never save";
    Pulsar(d);
    seconds(EntradaInterioresScript::EsperaNegro + 0.1f);
    EXPECT_EQ(master().DondeEsta, 0);
    EXPECT_FALSE(claro());
    // The player is already outside at this point, but the room stays active until the last wait
    // is over.
    EXPECT_TRUE(object("in1").activeSelf()) << "still on while the fade clears";
    seconds(EntradaInterioresScript::EsperaLlegada + EntradaInterioresScript::EsperaClaro);
    EXPECT_FALSE(object("in1").activeSelf());
    EXPECT_FALSE(fs::exists(dir / "data" / SaveController::Archivo));
    // Checks the message as well as the missing file, so a save that was announced but wrote
    // nothing would also fail.
    EXPECT_EQ(count(eng::LogLevel::Info, "Guardo el juego!"), 0);
}

TEST_F(DoorTest, AClosedDoorRefusesAndASaveDoorWithoutSaverGoesOn) {
    step(2);
    EntradaInterioresScript& cerrada = door("door2.out");
    // A closed door clears the info text and starts nothing. The location stays at 1, while this
    // door would have led to 2.
    cerrada.puedeEntrar = false;
    master().ray->InfoText->text = "x";
    Pulsar(cerrada);
    EXPECT_EQ(master().ray->InfoText->text, "") << "NoInteraccion";
    seconds(1.5f);
    EXPECT_EQ(master().DondeEsta, 1) << "no passage";

    EntradaInterioresScript& sinSaver = door("door4.out");
    // Without a saver the door logs a warning and skips the save, but still moves the player to
    // location 4. Preset 0 is set too, so the brightness must stay as NormalizarBrillo left it.
    sinSaver.save = nullptr;
    sinSaver.AclararOscurecer = 0;
    prefs().NormalizarBrillo();
    Pulsar(sinSaver);
    seconds(EntradaInterioresScript::EsperaNegro + 0.1f);
    EXPECT_EQ(count(eng::LogLevel::Warning, "ERROR, NO TIENE SAVE ASIGNADO"), 1);
    EXPECT_EQ(master().DondeEsta, 4) << "the passage goes on";
    EXPECT_FALSE(claro()) << "preset 0 leaves the brightness";
    EXPECT_FALSE(fs::exists(dir / "data" / SaveController::Archivo));
}

// On the way out of the house, the door places the second lamp at the outside lamp point if the
// player carries none. With a lamp in the inventory, or at a door that has no lamps, lamp2 stays
// inactive.
TEST_F(DoorTest, AHouseExitLeavesTheSpareLampOnlyWhenNoLampIsCarried) {
    struct Caso {
        const char* nombre;
        const char* puerta;
        bool llevaLampara;
        bool dejaLampara;
    } casos[] = {
        {"both lamps lying", "door4.in", false, true},
        {"the lamp carried", "door4.in", true, false},
        {"a door without lamps", "door2.in", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Starts again for each row, because the first row leaves lamp2 active outside and that
        // would spoil the two that expect it off.
        Start();
        step(2);
        // The lamp must be in a free slot before the press, since the door's choice depends on
        // what the player carries.
        if (c.llevaLampara) find<ObjetoScript>("lampara")->GoToTheInv(master().inv->SlotVacio());
        Pulsar(door(c.puerta));
        seconds(EntradaInterioresScript::EsperaNegro + 0.1f);
        eng::GameObject& repuesto = object("lamp2");
        EXPECT_EQ(repuesto.activeSelf(), c.dejaLampara);
        eng::Vec3 a = Donde("lamp2"), b = Donde("door4.out.lamp");
        if (c.dejaLampara) {
            // Compares x and z only, so the lamp's height above or below the point does not
            // matter.
            EXPECT_LT(glm::length(eng::Vec2(a.x - b.x, a.z - b.z)), 0.05f);
        }
    }
}

} // namespace

namespace {

// The door components refuse scene data they cannot work with when the scene loads, naming
// file, object and component: the real main scene with one override each.
TEST(DoorSceneData, FaultsStopTheLoadNamingObjectAndComponent) {
    // Each row overrides fields of one component on one object and gives a fragment of the
    // expected error. Everything else comes from the real scene, so the load should stop at that
    // one fault.
    struct Caso {
        const char* nombre;
        // The word override is special to C++ only after a member function's declarator, so it is
        // a legal field name here.
        const char* override;
        const char* mensaje;
    } casos[] = {
        {"one lamp",
         R"({"id": "door4.in", "components": [{"type": "EntradaInterioresScript",
             "Lamparas": ["@lampara"]}]})",
         "doors.json: object 'door4.in', component 'EntradaInterioresScript': Lamparas holds 1 "
         "lamps, not 0 or 2"},
        {"an interior the saver lacks",
         R"({"id": "door2.out", "components": [{"type": "EntradaInterioresScript",
             "ID_Ubicacion": 12}]})",
         "object 'door2.out', component 'EntradaInterioresScript': ID_Ubicacion 12 has no entry "
         "in the saver's Interiores"},
        {"no arrival point",
         R"({"id": "door2.out", "components": [{"type": "EntradaInterioresScript",
             "PuntoIda": null}]})",
         "object 'door2.out', component 'EntradaInterioresScript', field 'PuntoIda': required "
         "reference is empty"},
        {"a knock without clips",
         R"({"id": "locked.sa.locked0", "components": [{"type": "IntentarEntrarScript",
             "sonidos": []}]})",
         "object 'locked.sa.locked0', component 'IntentarEntrarScript': sonidos is empty"},
        {"two keys",
         R"({"id": "puertaFinal", "components": [{"type": "PuertaGrandeScript",
             "LlavesObjs": ["@llaveCementerio", "@llaveTribu"]}]})",
         "object 'puertaFinal', component 'PuertaGrandeScript': LlavesObjs needs the three keys"},
        {"a prop missing",
         R"({"id": "puertaFinal", "components": [{"type": "PuertaGrandeScript",
             "LlavesProps": ["@puertaFinal.llave0", null, "@puertaFinal.llave2"]}]})",
         "component 'PuertaGrandeScript': LlavesProps needs the three props"},
        {"nine banner names",
         R"({"id": "banner.SA", "components": [{"type": "NuevaUbicacionTexto",
             "EstaUbicacion": ["a", "b", "c", "d", "e", "f", "g", "h", "i"]}]})",
         "object 'banner.SA', component 'NuevaUbicacionTexto': EstaUbicacion holds 9 names"},
    };
    ASSERT_TRUE(eng::loadProject(ULB_SOURCE_DIR).ok()); // the layer names
    // The process id in the folder name keeps test processes running at the same time from
    // overwriting each other's scene file.
    fs::path dir = fs::temp_directory_path() / ("ulb_door_data_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        fs::path file = dir / "scene.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the engine reads the file. Opening it again for the next row replaces the
        // previous contents.
        std::ofstream(file) << R"({ "include": ["Main.json"], "override": [)" << c.override
                            << "] }";
        // A new engine for each row means a load that stopped halfway leaves nothing behind for
        // the next.
        eng::Engine engine(eng::EngineConfig{ULB_SOURCE_DIR, 0.02f});
        ASSERT_TRUE(eng::installServices(engine, {}).ok());
        auto built = engine.buildSceneFile(file);
        // An assertion and not an expectation, because the status message read next makes sense
        // only for a failed build.
        ASSERT_FALSE(built.ok());
        // Searches for a fragment, since some rows give the file name in front and others begin at
        // the object or the component.
        EXPECT_NE(built.status().message().find(c.mensaje), std::string::npos)
            << built.status().message();
    }
    fs::remove_all(dir);
}

} // namespace
