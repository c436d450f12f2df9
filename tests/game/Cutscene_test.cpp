// The cutscene skeleton and the deer scene in the main scene: who may start a scene, what the
// hand-over switches off and in which order, when the waits let the scene go on, what the
// hand-backs give back (and do not give back after the player's death), and the deer scene
// from its trigger to its finished flag.
#include "main_scene_fixture.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/LangController.hpp"
#include "Cutscenes/Cutscene.hpp"
#include "Cutscenes/CutsceneCiervo.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/FPSMouse.hpp"
#include "Player/IKPlayer.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"
#include "UI/BlackscreenScript.hpp"
#include "UI/DialogScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/ik_rig.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

namespace {

/// A standard member of the skeleton: the hand-over, a line wait, a walk wait, a wait for
/// both, then the hand-back (plain or fade-wrapped). `pasos` counts the waits passed.
class CutsceneDePrueba : public Cutscene {
    ENG_COMPONENT(CutsceneDePrueba)
public:
    // Static because definicion() returns a reference to it.
    static constexpr cutscene::Definicion Def{};
    // Handed out by reference through Comenzo() and Termino(), so the skeleton writes the same
    // flags that the tests preset and read.
    bool comenzoCutscene = false, terminoCutscene = false;
    bool conFundido = false;
    int pasos = 0;
    // Must be set before the scene starts, since Secuencia() dereferences it.
    eng::GameObject* Marca = nullptr;

    const cutscene::Definicion& definicion() const override { return Def; }
    std::vector<std::string> campos() const override { return {}; }
    bool& Comenzo() override { return comenzoCutscene; }
    bool& Termino() override { return terminoCutscene; }
    void Start() override {} // no text file: every line shows as missing

    static void Reflect(eng::ClassBuilder<CutsceneDePrueba>&) {}

protected:
    // Runs up to the first wait within the call that starts the scene and is then resumed frame by
    // frame. As pasos rises right after each co_await, a test can tell which wait is holding the
    // sequence.
    eng::Routine Secuencia() override {
        Entregar("Reposo");
        Decir("linea", {1, 1, 1, 1});
        co_await EsperarLinea();
        ++pasos;
        co_await EsperarCaminata(*Marca);
        ++pasos;
        // Fills the box again, so that the combined wait has a line to wait for.
        Decir("linea", {1, 1, 1, 1});
        co_await EsperarLineaYCaminata(*Marca);
        ++pasos;
        // The faded hand-back spans many frames and has to be awaited; the plain one completes in
        // the frame in which the last wait ends.
        if (conFundido)
            co_await DevolverConFundido();
        else
            Devolver();
    }
};
ENG_REGISTER(CutsceneDePrueba)

/// A held item whose disable handler gives interaction back, as the throwable, the cross
/// and the painkillers do.
class DevuelveInteraccion : public eng::Behaviour {
    ENG_COMPONENT(DevuelveInteraccion)
public:
    MasterPlayer* master = nullptr;
    // Runs when the item's object is switched off. If the hand-over turned interaction off before
    // emptying the hands, this call would turn it on again for the whole scene.
    void OnDisable() override {
        if (master) master->ActivarInteraccion();
    }
    static void Reflect(eng::ClassBuilder<DevuelveInteraccion>&) {}
};
ENG_REGISTER(DevuelveInteraccion)

class CutsceneTest : public test::MainSceneTest {
protected:
    CutsceneDePrueba* prueba = nullptr;
    eng::GameObject* item = nullptr;

    // Adds the test scene and the held item through rig first and calls the base SetUp last, so
    // both are in place when it runs.
    void SetUp() override {
        eng::GameObject& g = rig.make("PruebaCutscene");
        prueba = &rig.add<CutsceneDePrueba>(g);
        // The main scene's data does not know this component, so its references are wired by hand.
        prueba->master = &rig.get<MasterPlayer>("player");
        prueba->lang = &rig.get<LangController>("gameServices");
        prueba->dialog = &rig.get<DialogScript>("dialogBox");
        prueba->black = &rig.get<BlackscreenScript>("blackscreen");
        prueba->CutsceneCam = &rig.obj("cutsceneCam");
        prueba->PlayerCanvas = &rig.obj("playerCanvas");
        prueba->Marca = &rig.make("Marca");
        // A held item that switches interaction back on when the hands are emptied.
        item = &rig.make("Cruz", &rig.obj("invPoint"));
        rig.add<DevuelveInteraccion>(*item).master = prueba->master;
        InventoryScript& inv = rig.get<InventoryScript>("player");
        inv.Slot[0] = item;
        // ActiveSlot counts from 1 while Slot counts from 0: the value 1 means that Slot[0] is in
        // the hands.
        inv.ActiveSlot = 1;
        MainSceneTest::SetUp();
    }

    MasterPlayer& hub() { return *find<MasterPlayer>("player"); }
    DialogScript& box() { return *find<DialogScript>("dialogBox"); }
    CutsceneCiervo& deer() { return *find<CutsceneCiervo>("cutsceneCiervo"); }
    // The id must exist in the scene, as the result is dereferenced at once.
    eng::GameObject& obj(const std::string& id) { return *engine.scene()->findById(id); }
    eng::Collider& playerCollider() { return *player().get<eng::Collider>(); }
    // False both for a disabled listener and for an object that has none.
    bool listenerOn(const std::string& id) {
        auto* l = obj(id).get<eng::AudioListener>();
        return l && l->enabled();
    }
    // Calls the trigger handler directly, without physics. The hand-over happens inside this call,
    // so tests can check it before any step.
    void start(Cutscene& c) { c.OnTriggerEnter(playerCollider()); }
    /// Dismisses the line as the reader's click does.
    void readLine() { box().LimpiarDialogo(); }
    /// The test scene's walk arrives and both its lines are read: it reaches its hand-back.
    void passWaits() {
        // Set directly, so no test using this depends on the player really walking to the mark. It
        // must come after start(), when the hand-over is done.
        hub().navLlegoDestino = true;
        // One round for each of the three waits, with two frames each: one to find the condition
        // met and one to go on. Clearing a box that is already empty does no harm.
        for (int i = 0; i < 3; ++i) {
            readLine();
            step(2);
        }
    }
};

// ---- trigger -------------------------------------------------------------------------------

struct Disparo {
    const char* caso;
    // jugador chooses whose collider enters; the other two are the flags preset before the entry.
    bool jugador, comenzo, termino;
    bool arranca;
};

class CutsceneTrigger : public CutsceneTest, public ::testing::WithParamInterface<Disparo> {};

TEST_P(CutsceneTrigger, OnlyThePlayerStartsAnUnplayedScene) {
    const Disparo& d = GetParam();
    // Every row runs on the test scene and on the deer scene, so both are held to the same
    // starting rule.
    for (Cutscene* c : {static_cast<Cutscene*>(prueba), static_cast<Cutscene*>(&deer())}) {
        c->Comenzo() = d.comenzo;
        c->Termino() = d.termino;
        // The deer volume's own collider serves as a body that is not the player.
        eng::Collider& otro = *obj("cutsceneCiervo").get<eng::Collider>();
        c->OnTriggerEnter(d.jugador ? playerCollider() : otro);
        step();
        EXPECT_EQ(obj("cutsceneCam").activeSelf(), d.arranca) << d.caso << " " << c->className();
        // A flag already up stays up, and otherwise it rises only with a start: for another body
        // on an unplayed scene it must still be false.
        EXPECT_EQ(c->Comenzo(), d.comenzo || d.arranca) << d.caso;
        // The camera is the sign of a start, so it has to be off again before the next scene of
        // the loop is tried.
        c->StopAllRoutines();
        obj("cutsceneCam").SetActive(false);
    }
}

// Test names may hold only letters, digits and underscores, so the rows are named A to D by index
// and the readable case goes into the failure messages.
INSTANTIATE_TEST_SUITE_P(Rows, CutsceneTrigger,
                         ::testing::Values(Disparo{"player, unplayed", true, false, false, true},
                                           Disparo{"another body", false, false, false, false},
                                           Disparo{"already started", true, true, false, false},
                                           Disparo{"already finished", true, false, true, false}),
                         [](const auto& info) { return std::string(1, char('A' + info.index)); });

TEST_F(CutsceneTest, TheDeerVolumeStartsTheSceneOnceWhenThePlayerWalksIn) {
    // Here the entry goes through physics: the player is placed in the volume and the frames that
    // follow deliver the trigger.
    hub().Teletransportar(obj("cutsceneCiervo").transform());
    step(3);
    EXPECT_TRUE(deer().doOnce);
    EXPECT_TRUE(obj("cutsceneCam").activeSelf());
    // Ends the first run and hides its camera, so a camera seen on after the second entry could
    // only come from a new start.
    deer().StopAllRoutines();
    obj("cutsceneCam").SetActive(false);
    // Out and back in: the scene has started, so nothing new begins.
    eng::Transform& tavern = obj("ciervo.llegada").transform();
    // The player has to leave first, because the trigger reports an entry and not a stay.
    hub().Teletransportar(tavern);
    step(3);
    hub().Teletransportar(obj("cutsceneCiervo").transform());
    step(3);
    EXPECT_FALSE(obj("cutsceneCam").activeSelf());
}

// ---- hand-over, waits and hand-back --------------------------------------------------------

TEST_F(CutsceneTest, TheHandOverEmptiesTheHandsBeforeSwitchingInteractionOff) {
    // With nothing in the hands no disable handler would run, and the check on the ray below would
    // prove nothing about the order.
    ASSERT_TRUE(item->activeSelf()) << "the item is in the hands before the scene";
    start(*prueba);
    MasterPlayer& m = hub();
    EXPECT_FALSE(item->activeSelf());
    EXPECT_FALSE(m.ray->PuedeInteractuar) << "the item's handler must not leave the ray on";
    EXPECT_FALSE(m.inv->PuedeEquipar);
    EXPECT_FALSE(m.move->canMove);
    EXPECT_FALSE(m.mouse->CamActive);
    // The player's view is a camera on the same object as the mouse look; it goes off while the
    // listener checked next stays on, so the scene is seen from one place and heard from another.
    EXPECT_FALSE(m.mouse->gameObject().get<eng::render::Camera>()->enabled());
    EXPECT_TRUE(listenerOn("mainCamera")) << "the standard scene hears at the player";
    EXPECT_FALSE(listenerOn("cutsceneCam"));
    EXPECT_FALSE(obj("playerCanvas").activeSelf());
    EXPECT_TRUE(obj("cutsceneCam").activeSelf());
    EXPECT_TRUE(m.usandoCursor);
    EXPECT_FALSE(m.puedeVerInventario);
    EXPECT_TRUE(m.puedePausar) << "only the endings block the pause";
    EXPECT_FALSE(Cursor::Bloqueado());
    EXPECT_EQ(box().sentencia, DialogScript::SinTexto) << "a line with no text still shows";
}

TEST_F(CutsceneTest, EachWaitGoesOnTheFrameAfterItsConditionHeld) {
    start(*prueba);
    // Half a second with the line unread: time alone must not end the wait.
    step(30);
    EXPECT_EQ(prueba->pasos, 0) << "the line is still in the box";
    readLine();
    step();
    EXPECT_EQ(prueba->pasos, 0) << "found empty in this frame; the next step waits a frame";
    step();
    EXPECT_EQ(prueba->pasos, 1);

    step(10);
    EXPECT_EQ(prueba->pasos, 1) << "the walk has not arrived";
    hub().navLlegoDestino = true;
    // The arrival is found in this frame and the sequence goes on in the next, the same two steps
    // as for the line.
    step();
    EXPECT_EQ(prueba->pasos, 1);
    step();
    EXPECT_EQ(prueba->pasos, 2);

    // Together: an arrival alone is not enough, the line must have left the box too.
    step(10);
    // navLlegoDestino is still true from the wait before, so the unread line is all that holds the
    // sequence here.
    EXPECT_EQ(prueba->pasos, 2);
    readLine();
    step(2);
    EXPECT_EQ(prueba->pasos, 3);
    // The plain hand-back follows the third count without another wait, so the flag is already up
    // in the same frame.
    EXPECT_TRUE(prueba->terminoCutscene);
}

TEST_F(CutsceneTest, AWalkWithNoPathEndsTheWaitAndIsLogged) {
    start(*prueba);
    readLine();
    step(2);
    ASSERT_EQ(prueba->pasos, 1);
    // A walk without a path counts as arrived too. The wait must end on it as on a real arrival,
    // taking pasos from 1 to 2, or the scene would hold the player for good.
    hub().navLlegoDestino = hub().navSinCamino = true;
    step(2);
    EXPECT_EQ(prueba->pasos, 2);
}

TEST_F(CutsceneTest, TheHandBackGivesEverythingBackAndRaisesTheFinishedFlag) {
    start(*prueba);
    passWaits();
    MasterPlayer& m = hub();
    // The checks below mean something only once the hand-back has run, so a sequence stuck in a
    // wait stops the test here.
    ASSERT_TRUE(prueba->terminoCutscene);
    EXPECT_TRUE(m.ray->PuedeInteractuar);
    EXPECT_TRUE(m.move->canMove);
    EXPECT_TRUE(m.mouse->CamActive);
    EXPECT_TRUE(m.mouse->gameObject().get<eng::render::Camera>()->enabled());
    EXPECT_TRUE(obj("playerCanvas").activeSelf());
    EXPECT_FALSE(obj("cutsceneCam").activeSelf());
    // Off during the scene and on again now, although the camera's object is inactive. The deer
    // scene, which is heard through this listener, ends in the same state.
    EXPECT_TRUE(listenerOn("cutsceneCam"));
    EXPECT_FALSE(m.usandoCursor);
    EXPECT_TRUE(m.puedeVerInventario);
    EXPECT_TRUE(Cursor::Bloqueado());
}

TEST_F(CutsceneTest, TheFadedHandBackGivesMovementOnlyOnceTheScreenIsClear) {
    prueba->conFundido = true;
    start(*prueba);
    passWaits();
    // Stops partway through the fade: the flag and the canvas have changed, movement has not.
    // Another 1.25 s, 2.5 s in all, brings the movement back.
    rig.seconds(1.25f);
    MasterPlayer& m = hub();
    EXPECT_TRUE(prueba->terminoCutscene);
    EXPECT_TRUE(obj("playerCanvas").activeSelf()) << "switched behind the black screen";
    EXPECT_FALSE(m.move->canMove);
    rig.seconds(1.25f);
    EXPECT_TRUE(m.move->canMove);
}

TEST_F(CutsceneTest, AfterThePlayersDeathNothingIsHandedBack) {
    // Both kinds of hand-back are tried on the same scene, since each has to respect the death by
    // itself.
    for (bool fundido : {false, true}) {
        prueba->conFundido = fundido;
        // Without clearing the flags the second round would count as already played and never
        // start.
        prueba->comenzoCutscene = prueba->terminoCutscene = false;
        prueba->pasos = 0;
        start(*prueba);
        // Raised after the start, so control has already been taken when the player dies.
        hub().Muerto = true;
        passWaits();
        // Longer than the 2.5 s after which the faded hand-back returns movement to a living
        // player, so control still missing here is withheld and not merely late.
        rig.seconds(2.6f);
        MasterPlayer& m = hub();
        // The scene still counts as finished; death holds back only the control.
        EXPECT_TRUE(prueba->terminoCutscene) << fundido;
        EXPECT_FALSE(m.move->canMove) << fundido;
        EXPECT_FALSE(m.ray->PuedeInteractuar) << fundido;
        EXPECT_TRUE(m.usandoCursor) << fundido;
        EXPECT_FALSE(Cursor::Bloqueado()) << fundido;
        EXPECT_FALSE(obj("playerCanvas").activeSelf()) << fundido;
        // The next round again needs a living player at its start and a death during the scene.
        hub().Muerto = false;
    }
}

// ---- the deer scene ------------------------------------------------------------------------

TEST_F(CutsceneTest, TheDeerSceneRunsFromItsTriggerToItsFinishedFlag) {
    MasterPlayer& m = hub();
    eng::IkEffector& mano = m.ik->ik->rightHand;
    // Remembered before the scene borrows the right hand, for the comparison at the end.
    eng::GameObject* antes = mano.target.get();
    hub().Teletransportar(obj("cutsceneCiervo").transform());
    step(2);
    ASSERT_TRUE(deer().doOnce) << "the player walked into the volume";
    EXPECT_FALSE(listenerOn("mainCamera")) << "heard through the cutscene camera";
    EXPECT_TRUE(listenerOn("cutsceneCam"));
    EXPECT_TRUE(m.ray->PuedeInteractuar) << "the deer scene leaves interaction alone";
    // The lines here are timed, so the box refuses clicks until the scene is over.
    EXPECT_FALSE(box().puedeClicar);
    EXPECT_NE(box().sentencia.find("What the hell"), std::string::npos);

    // The reach and its full weight last only part of the scene, so they are gathered over all
    // frames instead of being read at the end.
    bool tocoAlCiervo = false, clicable = false;
    float maxPeso = 0;
    // At 60 frames a second this allows 40 s; a scene that hangs leaves the loop and fails the
    // assertion after it.
    for (int f = 0; f < 60 * 40 && !deer().cutsceneTerminada; ++f) {
        step();
        maxPeso = std::max(maxPeso, mano.positionWeight);
        tocoAlCiervo |= mano.target.get() == &obj("ciervo.caricia");
        // The end gives clicking back, so the frame that raises the finished flag must not be
        // counted as a clickable line.
        if (!deer().cutsceneTerminada) clicable |= box().puedeClicar;
        EXPECT_TRUE(m.ray->PuedeInteractuar);
    }
    ASSERT_TRUE(deer().cutsceneTerminada) << "the walk and the timed beats end";
    EXPECT_TRUE(tocoAlCiervo);
    EXPECT_GE(maxPeso, 1.f) << "the hand reaches in";
    EXPECT_FALSE(clicable) << "no line of the deer scene can be clicked away";
    // The last line is still in the box after control has returned.
    EXPECT_NE(box().sentencia.find("Santo Antonio"), std::string::npos);
    EXPECT_EQ(mano.target.get(), antes) << "the hand's target is given back";
    EXPECT_TRUE(m.ik->IKActivo);
    EXPECT_TRUE(box().puedeClicar);
    EXPECT_TRUE(listenerOn("mainCamera"));
    // Both listeners are enabled at the end, but the cutscene camera's object is off, which leaves
    // the player's as the one in use.
    EXPECT_TRUE(listenerOn("cutsceneCam"));
    EXPECT_TRUE(m.move->canMove);
    EXPECT_TRUE(obj("playerCanvas").activeSelf());
    EXPECT_FALSE(obj("cutsceneCam").activeSelf());
    EXPECT_TRUE(Cursor::Bloqueado());
    EXPECT_LT(eng::math::distance(player().transform().position(),
                                  obj("ciervo.llegada").transform().position()),
              1.f);
}

TEST_F(CutsceneTest, APauseHoldsTheDeerScenesTimedBeats) {
    hub().Teletransportar(obj("cutsceneCiervo").transform());
    step(2);
    ASSERT_TRUE(deer().doOnce);
    for (int f = 0; f < 60 * 20 && box().sentencia.find("mother") == std::string::npos; ++f)
        step();
    // Tells reaching the second beat apart from running out of the 20 s; a pause set at another
    // point would test something else.
    ASSERT_NE(box().sentencia.find("mother"), std::string::npos) << "the second beat";
    eng::Time::setTimeScale(0);
    // Twice the 15 s that suffice for the rest of the scene below, so beats measured in real time
    // would have finished it during the pause.
    rig.seconds(30);
    EXPECT_FALSE(deer().cutsceneTerminada) << "game time stood still";
    EXPECT_NE(box().sentencia.find("mother"), std::string::npos);
    eng::Time::setTimeScale(1);
    rig.seconds(15);
    EXPECT_TRUE(deer().cutsceneTerminada);
}

TEST_F(CutsceneTest, OutsideTheTenLanguagesTheDeerLinesShowAsMissing) {
    // The ten languages have the indices 0 to 9, so 12 has no texts.
    find<LangController>("gameServices")->LangIndex = 12;
    start(deer());
    step();
    EXPECT_EQ(box().sentencia, DialogScript::SinTexto);
}

} // namespace
