// The frame of the scenes that start when the player walks in, shown on the veteran's scene in
// the main scene: who may start it, what taking control switches off and in which order, the
// walk gate, the 24 lines with their speakers, shots, head turns, gestures and pictures, the
// pause before the hand-back and what the hand-back gives back; a pause, an unknown language,
// the player's death and a damaged save.
#include "main_scene_fixture.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/LangController.hpp"
#include "Cutscenes/CutsceneVeterano.hpp"
#include "Cutscenes/StoryImagesScript.hpp"
#include "Enemy/EnemySpawner.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/DariveAnim.hpp"
#include "Player/FPSMouse.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"
#include "UI/DialogScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/head_look_at.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

/// A held item whose disable handler gives interaction back, as the cross, the throwables and
/// the painkillers do.
class ManoQueDevuelve : public eng::Behaviour {
    ENG_COMPONENT(ManoQueDevuelve)
public:
    MasterPlayer* master = nullptr;
    void OnDisable() override {
        if (master) master->ActivarInteraccion();
    }
    static void Reflect(eng::ClassBuilder<ManoQueDevuelve>&) {}
};
ENG_REGISTER(ManoQueDevuelve)

class CutsceneVeteranoTest : public test::MainSceneTest {
protected:
    eng::GameObject* item = nullptr;
    test::LoggedLines avisos{eng::LogLevel::Warning};

    void SetUp() override {
        item = &rig.make("Cruz", &rig.obj("invPoint"));
        rig.add<ManoQueDevuelve>(*item).master = &rig.get<MasterPlayer>("player");
        InventoryScript& inv = rig.get<InventoryScript>("player");
        inv.Slot[0] = item;
        inv.ActiveSlot = 1;
        MainSceneTest::SetUp();
        // Part 2, as the story leaves it: the scene's object on.
        obj("cutsceneVeterano").SetActive(true);
        step();
    }

    CutsceneVeterano& vet() { return *find<CutsceneVeterano>("cutsceneVeterano"); }
    MasterPlayer& hub() { return *find<MasterPlayer>("player"); }
    DialogScript& box() { return *find<DialogScript>("dialogBox"); }
    eng::GameObject& obj(const std::string& id) { return *engine.scene()->findById(id); }
    eng::HeadLookAt& cabeza() { return *obj("veterano").get<eng::HeadLookAt>(); }
    eng::Animator& cuerpo() { return *hub().barAnim->anim; }
    std::string plano() { return obj("cutsceneCam").get<eng::Animator>()->currentStateName(); }
    int warnings(const std::string& part) const {
        int n = 0;
        for (const std::string& l : avisos.lines)
            n += l.find(part) != std::string::npos;
        return n;
    }
    /// The player walks in through the volume, as from the door; `lado` metres off its
    /// middle line.
    void walkIn(float lado = 0) {
        eng::GameObject& punto = engine.scene()->createObject("Entrada", nullptr);
        punto.transform().setPosition(obj("cutsceneVeterano").transform().position() +
                                      eng::Vec3(0, 0, lado));
        punto.transform().setRotation(eng::math::fromEuler(0, 90, 0));
        hub().Teletransportar(punto.transform());
        step(2);
    }
    void readLine() { box().LimpiarDialogo(); }
    bool lineShown() { return !box().sentencia.empty(); }
    /// Steps until the box shows a line or the scene has ended; false on a time-out.
    bool untilLine(int frames = 60 * 20) {
        for (int f = 0; f < frames && !lineShown() && !vet().terminoCutscene; ++f)
            step();
        return lineShown();
    }
    /// Every line read as soon as it shows, to the end.
    void readAll() {
        for (int f = 0; f < 60 * 120 && !vet().terminoCutscene; ++f) {
            if (lineShown()) readLine();
            step();
        }
    }
};

// ---- entry ---------------------------------------------------------------------------------

TEST_F(CutsceneVeteranoTest, OnlyThePlayerStartsTheSceneAndOnlyOnce) {
    struct Fila {
        const char* caso;
        bool jugador, comenzo, termino;
        bool arranca, aviso;
    } filas[] = {
        {"player, unplayed", true, false, false, true, false},
        {"another body", false, false, false, false, false},
        {"ended", true, true, true, false, false},
        {"ended without the started flag", true, false, true, false, false},
        {"started in a save, never ended", true, true, false, true, true},
    };
    eng::Collider& otro = *obj("veterano").get<eng::Collider>();
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.caso);
        avisos.lines.clear();
        vet().comenzoCutscene = f.comenzo;
        vet().terminoCutscene = f.termino;
        vet().OnTriggerEnter(f.jugador ? *player().get<eng::Collider>() : otro);
        step();
        EXPECT_EQ(vet().Corriendo(), f.arranca);
        EXPECT_EQ(obj("cutsceneCam").activeSelf(), f.arranca);
        EXPECT_EQ(vet().comenzoCutscene, f.comenzo || f.arranca);
        EXPECT_EQ(warnings("started but never ended"), f.aviso ? 1 : 0);
        vet().StopAllRoutines();
        obj("cutsceneCam").SetActive(false);
        box().LimpiarDialogo();
    }
}

TEST_F(CutsceneVeteranoTest, WalkingInAgainDuringTheSceneStartsNothingNew) {
    walkIn();
    ASSERT_TRUE(vet().Corriendo()) << "the player walked into the volume";
    ASSERT_TRUE(untilLine());
    readLine();
    ASSERT_TRUE(untilLine(60 * 10)) << "line 1 after the walk";
    const std::string linea1 = box().sentencia;
    EXPECT_EQ(linea1, vet().Linea(1));
    vet().OnTriggerEnter(*player().get<eng::Collider>());
    step();
    EXPECT_EQ(box().sentencia, linea1) << "the running scene ignores the volume";
    EXPECT_EQ(warnings("started but never ended"), 0);
}

// ---- taking control ------------------------------------------------------------------------

TEST_F(CutsceneVeteranoTest, TakingControlEmptiesTheHandsBeforeSwitchingInteractionOff) {
    ASSERT_TRUE(item->activeSelf());
    walkIn();
    MasterPlayer& m = hub();
    EXPECT_FALSE(item->activeSelf());
    EXPECT_FALSE(m.ray->PuedeInteractuar) << "the item's handler must not leave the ray on";
    EXPECT_FALSE(m.ray->Crosshair->enabled());
    EXPECT_FALSE(m.move->canMove);
    EXPECT_FALSE(m.mouse->CamActive);
    EXPECT_FALSE(obj("playerCanvas").activeSelf());
    EXPECT_TRUE(obj("cutsceneCam").activeSelf());
    EXPECT_EQ(plano(), "VetCut1");
    EXPECT_TRUE(m.usandoCursor);
    EXPECT_FALSE(m.puedeVerInventario);
    EXPECT_FALSE(Cursor::Bloqueado());
    EXPECT_EQ(box().sentencia, vet().Linea(0));
    EXPECT_NE(vet().Linea(0).find("wild animal"), std::string::npos) << "the English lines";
}

// ---- the sequence --------------------------------------------------------------------------

TEST_F(CutsceneVeteranoTest, TheVeteranWaitsForTheWalkEvenWhenLineZeroIsReadFirst) {
    walkIn(2.5f); // off to one side, so the walk ends facing away from the veteran
    readLine();
    step(3);
    EXPECT_FALSE(lineShown()) << "the walk has not arrived";
    EXPECT_FALSE(hub().navLlegoDestino);
    float yaw0 = 0;
    int f = 0;
    for (; f < 60 * 10 && !hub().navLlegoDestino; ++f)
        step();
    ASSERT_TRUE(hub().navLlegoDestino) << "the player reaches the mark";
    yaw0 = eng::math::toEuler(player().transform().rotation()).y;
    int espera = 0;
    for (; espera < 5 && !lineShown(); ++espera)
        step();
    // The arrival is found, the turn starts on the next frame, and line 0 having been read
    // already, line 1 shows on the frame after that.
    EXPECT_GE(espera, 2);
    ASSERT_TRUE(lineShown());
    EXPECT_EQ(box().sentencia, vet().Linea(1)) << "line 0 was read: line 1 follows the turn";
    float yaw1 = eng::math::toEuler(player().transform().rotation()).y;
    step(5);
    float yaw2 = eng::math::toEuler(player().transform().rotation()).y;
    EXPECT_NE(yaw1, yaw2) << "the turn is still running while line 1 shows";
    EXPECT_NE(yaw0, yaw2);
    EXPECT_LT(eng::math::distance(player().transform().position(),
                                  obj("veterano.walkPos").transform().position()),
              0.6f);
}

TEST_F(CutsceneVeteranoTest, EachLineComesWithItsSpeakerShotHeadGestureAndPicture) {
    const std::string darive =
        DialogScript::EtiquetaColor(vet().ColorDarive.r, vet().ColorDarive.g, vet().ColorDarive.b);
    const std::string veterano = DialogScript::EtiquetaColor(
        vet().ColorVeterano.r, vet().ColorVeterano.g, vet().ColorVeterano.b);
    // Who speaks each line, and the shot each line plays (the last one stays).
    const std::string hablantes = "PVPPVPVVVPVPPVVVVVVPVVPV";
    const char* planos[CutsceneVeterano::N] = {
        "VetCut1",  "VetCut1", "VetCut2",  "VetCut2",  "VetCut3",  "VetCut3",
        "VetCut4",  "VetCut4", "VetCut4",  "VetCut5",  "VetCut5",  "VetCut6",
        "VetCut6",  "VetCut7", "VetCut8",  "VetCut8",  "VetCut9",  "VetCut10",
        "VetCut11", "VetCut2", "VetCut12", "VetCut12", "VetCut13", "VetCut14"};
    struct Gesto {
        int linea;
        const char* parametro;
        int valor;
    } gestos[] = {{2, "Presentacion", 0}, {5, "Pregunta", 0}, {9, "Talk", 1},
                  {11, "Talk", 2},        {19, "Flojera", 0}, {22, "Disculpa", 0}};
    // The veteran's head at the end of each line: looking (1) from line 1, 10 and 20 on,
    // away (0) from line 4, 13 and 23 on.
    std::map<int, float> mirada = {{1, 1}, {4, 0}, {10, 1}, {13, 0}, {20, 1}, {23, 0}};

    walkIn();
    StoryImagesScript& imagen = *find<StoryImagesScript>("storyImage");
    float peso = 0;
    for (int k = 0; k < CutsceneVeterano::N; ++k) {
        SCOPED_TRACE("line " + std::to_string(k));
        ASSERT_TRUE(untilLine());
        EXPECT_EQ(box().sentencia, vet().Linea(k));
        EXPECT_FALSE(vet().Linea(k).empty());
        EXPECT_EQ(box().dialogText->text.rfind(hablantes[size_t(k)] == 'V' ? veterano : darive, 0),
                  0u);
        EXPECT_EQ(plano(), planos[k]);
        for (const Gesto& g : gestos)
            if (g.linea == k) {
                step(30);
                int puesto = g.valor ? cuerpo().getInt(g.parametro) : cuerpo().getBool(g.parametro);
                EXPECT_EQ(puesto, g.valor ? g.valor : 1) << g.parametro;
                step(36);
                puesto = g.valor ? cuerpo().getInt(g.parametro) : cuerpo().getBool(g.parametro);
                EXPECT_EQ(puesto, 0) << g.parametro << " reset after 1 s";
            }
        if (k == 7 || k == 9) {
            EXPECT_TRUE(obj("storyImage").activeSelf());
            EXPECT_EQ(imagen.img->sprite, vet().imagenesHistoria[k == 7 ? 0 : 1]);
            EXPECT_EQ(imagen.ImagenState, StoryImagesScript::Aparecer);
            EXPECT_EQ(obj("storyImage").get<eng::Animator>()->currentStateName(),
                      k == 7 ? "Anim1" : "Anim3");
        }
        if (k == 10) {
            EXPECT_EQ(imagen.ImagenState, StoryImagesScript::Ocultar);
        }
        step(80); // time for the head to turn
        if (mirada.count(k)) peso = mirada[k];
        if (k >= 1) {
            EXPECT_NEAR(std::clamp(cabeza().weight, 0.f, 1.f), peso, 0.01f);
            EXPECT_EQ(cabeza().target.get(), hub().MainCamera);
        }
        readLine();
        step();
    }
    EXPECT_FALSE(obj("storyImage").activeSelf()) << "faded out and hidden";

    // After the last line: 0.5 s, then the hand-back in one frame.
    step(1);
    EXPECT_FALSE(vet().terminoCutscene);
    int f = 0;
    for (; f < 60 && !vet().terminoCutscene; ++f)
        step();
    EXPECT_NEAR(f, 30, 3) << "half a second";
    MasterPlayer& m = hub();
    EXPECT_TRUE(m.ray->Crosshair->enabled()) << "the hand-back shows the crosshair itself";
    EXPECT_TRUE(m.ray->PuedeInteractuar);
    EXPECT_TRUE(m.move->canMove);
    EXPECT_TRUE(m.mouse->CamActive);
    EXPECT_TRUE(obj("playerCanvas").activeSelf());
    EXPECT_FALSE(obj("cutsceneCam").activeSelf());
    EXPECT_FALSE(m.usandoCursor);
    EXPECT_TRUE(m.puedeVerInventario);
    EXPECT_TRUE(Cursor::Bloqueado());
    EXPECT_FALSE(vet().Corriendo());
}

// ---- pause, spawner, language, death -------------------------------------------------------

TEST_F(CutsceneVeteranoTest, APauseHoldsTheTimedPausesWhileTheLineWaitsGoOnPolling) {
    walkIn();
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(untilLine());
        readLine();
        step();
    }
    ASSERT_TRUE(untilLine());
    ASSERT_EQ(box().sentencia, vet().Linea(2)) << "with the gesture's second";
    eng::Time::setTimeScale(0);
    readLine();
    rig.seconds(5);
    EXPECT_FALSE(lineShown()) << "the gesture's second stands still";
    EXPECT_TRUE(cuerpo().getBool("Presentacion"));
    eng::Time::setTimeScale(1);
    ASSERT_TRUE(untilLine(70));
    EXPECT_EQ(box().sentencia, vet().Linea(3));

    // A line read while paused: the wait polls on and the next line shows at once.
    eng::Time::setTimeScale(0);
    readLine();
    step(3);
    EXPECT_EQ(box().sentencia, vet().Linea(4));
    eng::Time::setTimeScale(1);
}

TEST_F(CutsceneVeteranoTest, TheSpawnerCountsNeitherDuringTheSceneNorBeforeItsEnd) {
    EnemySpawner& spawner = *find<EnemySpawner>("enemySpawner");
    hub().NuevaUbicacion(0); // as exposed as the spawner can find him
    spawner.puedeContar = true;
    spawner.TiempoMaximo = 1000;
    walkIn();
    hub().NuevaUbicacion(0);
    spawner.Cuenta = 0;
    for (int f = 0; f < 60 * 120 && !vet().terminoCutscene; ++f) {
        if (lineShown()) readLine();
        step();
        ASSERT_EQ(spawner.Cuenta, 0.f) << "frame " << f;
    }
    ASSERT_TRUE(vet().terminoCutscene);
    step(30);
    EXPECT_GT(spawner.Cuenta, 0.f) << "counting again once control is back";
}

TEST_F(CutsceneVeteranoTest, OutsideTheTenLanguagesEveryLineShowsAsMissingAndTheSceneEnds) {
    find<LangController>("gameServices")->LangIndex = 12;
    walkIn();
    int lineas = 0;
    for (int f = 0; f < 60 * 120 && !vet().terminoCutscene; ++f) {
        if (lineShown()) {
            EXPECT_EQ(box().sentencia, DialogScript::SinTexto);
            ++lineas;
            readLine();
        }
        step();
    }
    EXPECT_TRUE(vet().terminoCutscene);
    EXPECT_EQ(lineas, CutsceneVeterano::N);
}

TEST_F(CutsceneVeteranoTest, AfterThePlayersDeathTheEndGivesNoControlBack) {
    walkIn();
    hub().Muerto = true;
    readAll();
    rig.seconds(1);
    MasterPlayer& m = hub();
    EXPECT_TRUE(vet().terminoCutscene);
    EXPECT_FALSE(m.move->canMove);
    EXPECT_FALSE(m.ray->PuedeInteractuar);
    EXPECT_FALSE(m.ray->Crosshair->enabled());
    EXPECT_TRUE(m.usandoCursor);
    EXPECT_FALSE(Cursor::Bloqueado());
    hub().Muerto = false;
}

} // namespace
