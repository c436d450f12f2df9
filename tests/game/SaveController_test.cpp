// The saver on the real main scene: a save played into one engine is loaded into a fresh one;
// damaged and refused files are reported, kept and never half-applied.
#include "main_scene_rig.hpp"

#include "Controllers/SaveController.hpp"
#include "Controllers/StoryScript.hpp"
#include "Cutscenes/StartCutsceneScript.hpp"
#include "Naturaleza/ClimaController.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"
#include "UI/BlackscreenScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/persist/atomic_file.hpp"
#include "engine/persist/document.hpp"
#include "engine/ui/text.hpp"

#include <fstream>
#include <functional>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* Archivo = SaveController::Archivo;
// Jugar stands the player here and the round-trip test expects the loaded player within 0.2 of it,
// so both must keep using the same constant.
const eng::Vec3 kFuera{925, 60.1f, 1414.5f}; // before the veteran's door
const eng::Vec3 kRevolver{930, 61, 1410};

// Reads in binary mode so that two files can be compared byte for byte. A file that cannot be
// opened gives an empty string, not an error.
std::string leer(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the next line runs. The folder has to exist already; a failed open goes unnoticed here.
void escribir(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The accessors search the current scene on each call instead of keeping pointers. A test can
// therefore call master() before and after Cargar and get the saved player first and the freshly
// loaded one later; a reference held across Start() must not be used for that.
class SaveControllerTest : public test::MainSceneRig {
protected:
    SaveController& save() { return *engine->scene()->findFirst<SaveController>(); }
    MasterPlayer& master() { return *find<MasterPlayer>("player"); }
    StoryScript& story() { return *find<StoryScript>("story"); }
    ObjetoScript& item(const std::string& id) { return *find<ObjetoScript>(id); }
    fs::path archivo() const { return dir / "data" / Archivo; }
    fs::path respaldo() const { return dir / "data" / (std::string(Archivo) + ".bak"); }

    /// Plays a game worth saving: outdoors before the veteran's door in part 2, the lamp
    /// carried, the revolver lying elsewhere, the rum up in the sky, the nails gone, the fort
    /// key in an interior that is switched off.
    void Jugar() {
        step(2);
        // The lamp goes to the first free slot, which the round-trip test later expects to be
        // Slot[0].
        item("lampara").GoToTheInv(master().inv->SlotVacio());
        step();
        master().Salud = 3;
        master().sabeUsarCruz = true;
        master().NuevaUbicacion(0);
        master().transform().setPositionAndRotation(kFuera, eng::math::fromEuler(0, 180, 0));
        story().ParteHistoria = 2;
        story().abrioPuertaTribu = true;
        story().Dialogos[5] = true;
        story().abrioPortonCementerio = true; // the padlock broke
        object("revolver").transform().setPosition(kRevolver);
        // Only the height matters: at 150 the item is outside the band in which a pose is
        // restored, so after the load it is expected at its place in the scene, not here.
        object("cachaca").transform().setPosition({2404, 150, 652});
        // Taken before the box is moved on the next line, because the load is expected to leave
        // the box at this scene position.
        municionInicio = object("municionVeterano").transform().position();
        object("municionVeterano").transform().setPosition({945, 110, 1400}); // items' band only
        object("clavos").SetActive(false);
        // The key is parented before in3 goes off, so its own active flag stays true while its
        // parent is inactive. A saver that looked at the effective state would wrongly record the
        // key as gone.
        object("llaveFuerteColonial").transform().setParent(&object("in3").transform(), true);
        object("in3").SetActive(false);
        engine->scene()->findFirst<ClimaController>()->ClimaState = 2;
    }

    // Set by Jugar and still valid after Start(), since it belongs to the fixture and not to the
    // engine.
    eng::Vec3 municionInicio{0};

    /// A fresh engine that loads the save and runs until the load has handed control back.
    void Cargar(float volumen = 1) {
        Start();
        step();
        // The volume is set before the load starts, so that a test can check that the same value
        // is back once the load has finished.
        eng::AudioListener::volume = volumen;
        save().CargarPartida(-1);
        seconds(3.5f);
    }

    eng::Json Datos() { return eng::decodeDocument("save", leer(archivo()), "t").data; }
    // Encoding again gives the edited data a matching checksum, so the edit is judged by the
    // checks on the contents and not turned away as damage. The remembered file state is dropped
    // because the file was changed without going through the saver.
    void Reescribir(const eng::Json& datos) {
        escribir(archivo(), eng::encodeDocument("save", datos));
        eng::SaveFiles::forgetFiles();
    }
    // Lists the names of files the engine has set aside, recognised by the marker in their name;
    // empty when there are none. The data folder must exist, or the directory iterator throws.
    std::vector<std::string> Apartados() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir / "data"))
            if (e.path().filename().string().find(".unreadable-") != std::string::npos)
                out.push_back(e.path().filename().string());
        return out;
    }
    // Both conditions are needed: an active label with no text shows the player nothing, and a
    // text on an inactive label is not seen either.
    bool ErrorVisible() {
        return save().ErrorText->gameObject().activeSelf() && !save().ErrorText->text.empty();
    }
};

TEST_F(SaveControllerTest, AGameSavedAtADoorComesBackWholeInAFreshScene) {
    Jugar();
    save().GuardarPartida();
    ASSERT_TRUE(fs::exists(archivo()));
    EXPECT_EQ(count(eng::LogLevel::Info, "Guardo el juego!"), 1);

    // 0.6 and not the default 1, so a load that merely reset the volume to full would fail the
    // check below.
    Cargar(0.6f);
    EXPECT_EQ(count(eng::LogLevel::Info, "Cargo el Juego!"), 1);
    EXPECT_FALSE(ErrorVisible());
    EXPECT_NEAR(eng::AudioListener::volume, 0.6f, 1e-4f) << "the sound comes back";
    EXPECT_LT(glm::length(master().transform().position() - kFuera), 0.2f);
    EXPECT_NEAR(master().transform().eulerAngles().y, 180, 0.5f);
    EXPECT_EQ(master().Salud, 3);
    EXPECT_TRUE(master().sabeUsarCruz);
    EXPECT_EQ(master().DondeEsta, 0);
    EXPECT_EQ(story().ParteHistoria, 2);
    EXPECT_TRUE(story().abrioPuertaTribu);
    EXPECT_TRUE(story().abrioPortonCementerio);
    for (const char* cadena : {"cm.porton.chain0", "cm.porton.padlock"})
        EXPECT_FALSE(object(cadena).activeSelf()) << "the cemetery gate opens again at load";
    // Entry 5 was set and entry 4 was not; checking both catches a list that comes back shifted or
    // filled with one value.
    EXPECT_TRUE(story().Dialogos[5]);
    EXPECT_FALSE(story().Dialogos[4]);
    EXPECT_EQ(engine->scene()->findFirst<ClimaController>()->ClimaState, 2);
    // Outdoors: no interior on.
    for (int i = 1; i <= 11; ++i)
        EXPECT_FALSE(object("in" + std::to_string(i)).activeSelf()) << i;
    // World objects: carried, lying with a pose, lying out of the band, gone, under an off
    // parent.
    EXPECT_EQ(master().inv->Slot[0], &object("lampara"));
    EXPECT_TRUE(item("lampara").EnInventario);
    // The lamp lies at Slot[0] and yet ActiveSlot 0 stands for an empty hand, so ActiveSlot must
    // not be read as an index into Slot.
    EXPECT_EQ(master().inv->ActiveSlot, 0) << "nothing in hand after a load";
    EXPECT_EQ(master().inv->ObjetoTag("Lampara"), &object("lampara")) << "carried as its kind";
    EXPECT_EQ(object("lampara").transform().parent(), &master().inv->InvPoint->transform());
    // Loose items fall (and may tumble) once restored: where they stand is compared, to half a
    // metre, which still tells the stored pose from the scene's.
    auto planta = [](const eng::Vec3& v) { return eng::Vec2(v.x, v.z); };
    EXPECT_LT(glm::length(planta(object("revolver").transform().position()) - planta(kRevolver)),
              0.5f);
    EXPECT_LT(glm::length(planta(object("cachaca").transform().position()) - eng::Vec2(2404, 652)),
              0.5f)
        << "out of the band: the scene pose stays";
    EXPECT_LT(glm::length(planta(object("municionVeterano").transform().position()) -
                          planta(municionInicio)),
              0.5f)
        << "an ammunition box has the narrower band";
    EXPECT_FALSE(object("clavos").activeSelf()) << "gone";
    // activeSelf is the key's own flag, which stays true although in3 is off. Testing the
    // effective state would not tell this key from one that is gone.
    EXPECT_TRUE(object("llaveFuerteColonial").activeSelf()) << "in the world, not gone";
    EXPECT_TRUE(master().move->canMove);
    EXPECT_TRUE(master().puedePausar);
    EXPECT_TRUE(master().puedeVerInventario);
}

// Only the flags are set before saving; neither the gate nor the door is opened in the first
// engine. The open state seen after the load therefore comes from the flags alone.
TEST_F(SaveControllerTest, ALoadOpensTheCemeteryGateAndTheTribeDoorTheSavedGameHadOpened) {
    step(2);
    story().ParteHistoria = 3;
    story().abrioPortonCementerio = true;
    story().abrioPuertaTribu = true;
    save().GuardarPartida();
    Cargar();
    EXPECT_FALSE(object("cm.porton").activeSelf()) << "no padlock to break again";
    for (const char* hoja : {"cm.gate_leaf0", "cm.gate_leaf1"})
        EXPECT_EQ(object(hoja).get<eng::Animator>()->currentStateName(), "Abrir") << hoja;
    EXPECT_EQ(object("tribe.door").get<eng::Animator>()->currentStateName(), "Abrir");
    EXPECT_FALSE(object("tribe.intentar").activeSelf()) << "no attempt at an open door";
}

// The location number picks the interior: with DondeEsta 4, in4 must be on and the other ten off,
// whatever the fresh scene had switched on at its start.
TEST_F(SaveControllerTest, LoadingIndoorsLightsThatInteriorAlone) {
    step(2);
    master().NuevaUbicacion(4);
    master().transform().setPosition({2394, 60.05f, 650});
    object("in3").SetActive(false);
    save().GuardarPartida();
    Cargar();
    EXPECT_EQ(master().DondeEsta, 4);
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(object("in" + std::to_string(i)).activeSelf(), i == 4) << i;
    EXPECT_FALSE(object("in3").activeSelf());
}

TEST_F(SaveControllerTest, TheSaveLineFollowsASuccessfulWriteOnly) {
    step(2);
    fs::remove_all(dir / "data");
    // A plain file now has the folder's name, so no save can be created beneath it and the write
    // must fail.
    escribir(dir / "data", "a file where the save folder should be");
    save().GuardarPartida();
    EXPECT_EQ(count(eng::LogLevel::Info, "Guardo el juego!"), 0);
    EXPECT_TRUE(ErrorVisible());
    EXPECT_EQ(save().ErrorText->text, save().Err);
    // rfind with start position 0 can match only at the beginning, so this checks the prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(save().Err.rfind("ERROR: couldn't write or read your save file", 0), 0u);
    EXPECT_FALSE(save().TieneSave());
}

// Rows: what is done to a good save; with and without a good backup beside it.
struct Caso {
    const char* nombre;
    const char* motivo; // a part of the reported reason
    std::function<void(eng::Json&)> cambiar;
    const char* bytes = nullptr; // instead: the file's bytes made into this
};

// Follows the layout of a save: objects, then the object's id, then the component class, then the
// first entry under that class, then the field.
void Campo(eng::Json& d, const char* id, const char* clase, const char* campo, eng::Json v) {
    d["objects"][id][clase][0][campo] = std::move(v);
}

// The first two rows break the file itself. The others are well-formed files with one wrong value,
// mostly just outside the accepted range: state 3 and state -1 lie on either side of 0-2. The
// table is built once and shared by both parameter runs.
const std::vector<Caso>& Casos() {
    static const std::vector<Caso> casos = {
        {"truncated", "truncated or damaged", nullptr, "truncate"},
        {"bad checksum", "checksum mismatch", nullptr, "flip"},
        {"short states", "world-object arrays are not ",
         [](eng::Json& d) {
             // Removing a single state leaves that array one shorter than the pose arrays, so
             // entries no longer pair up by index.
             d["objects"]["mapaController"]["SaveController"][0]["ObjetosSaveState"].erase(0);
         }},
        {"long poses", "world-object arrays are not ",
         [](eng::Json& d) {
             d["objects"]["mapaController"]["SaveController"][0]["ObjetosSavePos"].push_back(
                 {0, 0, 0});
         }},
        {"short rotations", "world-object arrays are not ",
         [](eng::Json& d) {
             d["objects"]["mapaController"]["SaveController"][0]["ObjetosSaveRots"] =
                 eng::Json::array();
         }},
        {"state 3", "world-object state 3 is not 0-2",
         [](eng::Json& d) {
             d["objects"]["mapaController"]["SaveController"][0]["ObjetosSaveState"][4] = 3;
         }},
        {"state -1", "world-object state -1 is not 0-2",
         [](eng::Json& d) {
             d["objects"]["mapaController"]["SaveController"][0]["ObjetosSaveState"][0] = -1;
         }},
        {"interior 12", "DondeEsta 12 has no interior",
         [](eng::Json& d) { Campo(d, "player", "MasterPlayer", "DondeEsta", 12); }},
        {"interior -1", "DondeEsta -1 has no interior",
         [](eng::Json& d) { Campo(d, "player", "MasterPlayer", "DondeEsta", -1); }},
        {"two keys", "TieneLlaves holds 2 keys, not 3",
         [](eng::Json& d) {
             Campo(d, "puertaFinal", "PuertaGrandeScript", "TieneLlaves", {true, false});
         }},
        {"part 4", "ParteHistoria 4 is not 0-3",
         [](eng::Json& d) { Campo(d, "story", "StoryScript", "ParteHistoria", 4); }},
        {"weather 3", "ClimaState 3 is not 0-2",
         [](eng::Json& d) { Campo(d, "clima", "ClimaController", "ClimaState", 3); }},
        {"no player", "no entry for the player",
         [](eng::Json& d) { d["objects"].erase("player"); }},
        {"no story", "no entry for the story", [](eng::Json& d) { d["objects"].erase("story"); }},
        {"no saver", "no entry for the saver",
         [](eng::Json& d) { d["objects"].erase("mapaController"); }},
    };
    return casos;
}

// The parameter says whether a good backup lies beside the bad file. WithParamInterface is added
// because the base fixture is already a test class.
class MalformedSave : public SaveControllerTest, public ::testing::WithParamInterface<bool> {
protected:
    /// Two saves: the backup holds Salud 4 in part 1, the file Salud 2 in part 2.
    void DosPartidas() {
        // The second save turns the first into the backup, so the order of the two blocks decides
        // which values each file holds. The final ASSERT leaves only this helper, not the calling
        // test.
        step(2);
        master().Salud = 4;
        story().ParteHistoria = 1;
        save().GuardarPartida();
        master().Salud = 2;
        story().ParteHistoria = 2;
        save().GuardarPartida();
        ASSERT_TRUE(fs::exists(respaldo()));
    }
};

TEST_P(MalformedSave, IsReportedKeptAndNeverHalfApplied) {
    const bool conRespaldo = GetParam();
    DosPartidas();
    const std::string bueno = leer(archivo());
    const std::string anterior = leer(respaldo());
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.nombre);
        // The log and the data folder are emptied for each row; otherwise messages and set-aside
        // files of an earlier row would be counted in this one.
        lines.clear();
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        if (conRespaldo) escribir(respaldo(), anterior);
        std::string malo;
        if (c.bytes && std::string(c.bytes) == "truncate") {
            malo = bueno.substr(0, bueno.size() / 2);
        } else if (c.bytes) {
            malo = bueno;
            // The searched text up to the digit is 8 characters long, so the offset lands on the 2
            // and makes it 1. Length and syntax stay intact, and only the checksum can reveal the
            // change.
            malo[malo.find("\"Salud\":2") + 8] = '1';
        } else {
            eng::Json d = eng::decodeDocument("save", bueno, "t").data;
            c.cambiar(d);
            malo = eng::encodeDocument("save", d);
        }
        escribir(archivo(), malo);
        eng::SaveFiles::forgetFiles();

        Start();
        step();
        auto* opening = engine->scene()->findById("startCutscene")->get<StartCutsceneScript>();
        ASSERT_NE(opening, nullptr);
        // The opening is handed to the saver by hand, and its comienzos list then shows whether
        // the load fell back to it and with which value.
        save().startCutscene = opening;
        const eng::Vec3 inicio = master().transform().position();
        eng::AudioListener::volume = 0.8f;
        save().CargarPartida(-1);
        seconds(3.5f);

        EXPECT_TRUE(ErrorVisible());
        EXPECT_EQ(count(eng::LogLevel::Error, c.motivo), 1) << "reported once with its reason";
        EXPECT_GE(count(eng::LogLevel::Error, Archivo), 1) << "the file is named";
        // The refused bytes are kept: in place (the engine sets them aside at the next save)
        // or already set aside; the backup is never touched.
        std::vector<std::string> apartados = Apartados();
        if (apartados.empty())
            EXPECT_EQ(leer(archivo()), malo);
        else
            EXPECT_EQ(leer(dir / "data" / apartados[0]), malo);
        if (conRespaldo) {
            EXPECT_EQ(leer(respaldo()), anterior);
            // Salud tells the sources apart: 4 is the backup, 2 the refused file, 5 the untouched
            // scene. ParteHistoria does the same with 1, 2 and 0, so a mixture of them would show.
            EXPECT_EQ(master().Salud, 4) << "the backup loaded";
            EXPECT_EQ(story().ParteHistoria, 1);
            EXPECT_TRUE(opening->comienzos.empty());
            EXPECT_EQ(count(eng::LogLevel::Info, "Cargo el Juego!"), 1);
        } else {
            EXPECT_EQ(master().Salud, 5) << "nothing applied";
            EXPECT_EQ(story().ParteHistoria, 0);
            EXPECT_LT(glm::length(master().transform().position() - inicio), 0.2f)
                << "no teleport to an unrestored pose";
            ASSERT_EQ(opening->comienzos.size(), 1u) << "the opening takes over as in a new game";
            // The opening is given the volume that was set before the load, 0.8, and not whatever
            // the sound had been faded to.
            EXPECT_NEAR(opening->comienzos.back(), 0.8f, 1e-5f);
            EXPECT_TRUE(object("in1").activeSelf()) << "the tavern the opening plays in";
            EXPECT_EQ(count(eng::LogLevel::Info, "Cargo el Juego!"), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backup, MalformedSave, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithGoodBackup" : "Alone"; });

TEST_F(SaveControllerTest, AMistypedFieldIsSkippedByNameAndTheRestLoads) {
    step(2);
    master().Salud = 2;
    story().Dialogos[7] = true;
    save().GuardarPartida();
    eng::Json d = Datos();
    // A value of the wrong type costs only that field, unlike the number 4 in the same field,
    // which makes the whole file refused.
    Campo(d, "story", "StoryScript", "ParteHistoria", "two");
    Reescribir(d);
    Cargar();
    EXPECT_EQ(count(eng::LogLevel::Warning,
                    "object 'story', component StoryScript, field 'ParteHistoria'"),
              1);
    EXPECT_FALSE(ErrorVisible());
    EXPECT_EQ(master().Salud, 2);
    EXPECT_TRUE(story().Dialogos[7]);
    EXPECT_EQ(story().ParteHistoria, 0) << "the scene's value stays";
}

TEST_F(SaveControllerTest, AKillDuringASaveLeavesThePreviousSaveLoadable) {
    step(2);
    master().Salud = 4;
    save().GuardarPartida();
    master().Salud = 1;
    story().ParteHistoria = 3;
    // The child inherits the changed values, Salud 1 and part 3, and tries to save them. SIGKILL
    // cannot be caught, so it dies at the hook with no cleanup, as in a real kill.
    pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        // Killed once the new file is durable and before it replaces the old one.
        eng::setBeforeRenameHook([] { ::raise(SIGKILL); });
        save().GuardarPartida();
        // Reached only if the hook never fired; the parent then sees a normal exit and fails.
        // _exit keeps the child from running the exit handlers it shares with the test program.
        _exit(0);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) << "killed mid-save";
    eng::SaveFiles::forgetFiles();
    Cargar();
    EXPECT_FALSE(ErrorVisible());
    EXPECT_EQ(master().Salud, 4) << "the previous save";
    EXPECT_EQ(story().ParteHistoria, 0);
}

} // namespace
