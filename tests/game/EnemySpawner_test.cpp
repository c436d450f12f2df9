// The timed spawner, the ambush points and the safe zones on the creature fixture: the count
// gates as one table, the spot test's three verdicts, the ambush pause, the safe zones with
// overlaps and teleports, damaged saved values, and the creature's bad scene data.
#include "fixtures/game/creature_scene.hpp"

#include "Enemy/AseguradorScript.hpp"
#include "Enemy/EnemyComunicator.hpp"
#include "Enemy/EnemyScript.hpp"
#include "Enemy/EnemySpawner.hpp"
#include "Enemy/ManualSpawnerScript.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Builds on the creature scene, whose spawner, player and creature the tests alter directly. Most
// tests call begin() first and then force one condition. Tests that add colliders or damage scene
// data do so before begin(), so that start-up sees the change.
class SpawnerTest : public test::CreatureScene {
public:
    // A fixed seed makes the random draws repeat from run to run. The scene is not started here,
    // which leaves each test free to change it before begin().
    void SetUp() override { eng::Random::seed(11); }
    void begin() {
        rig.start();
        rig.useKeyboard();
        rig.step(3);
    }
    // Sizes are full edge lengths, so an edge of 5 reaches 2.5 to each side of the centre.
    eng::GameObject& box(eng::Vec3 at, eng::Vec3 size, int layer, bool trigger = false) {
        eng::GameObject& g = rig.make("Caja");
        g.transform().setPosition(at);
        g.setLayer(layer);
        rig.add<eng::BoxCollider>(g).size = size;
        g.get<eng::BoxCollider>()->isTrigger = trigger;
        return g;
    }
    // Reads the spawner's current position, so the result follows the spawner when a test moves
    // it. It comes back by value, and callers may edit their copy.
    eng::Vec3 spot() const { return spawner->transform().position(); }
};

TEST_F(SpawnerTest, TheCountRunsOnlyWhileEveryGateIsOpen) {
    struct Caso {
        const char* gate;
        // Closes a single gate and leaves the others open, so a count that stands still can be
        // blamed on that gate.
        std::function<void(SpawnerTest&)> cerrar;
    };
    const Caso casos[] = {
        {"the story has not allowed it", [](SpawnerTest& t) { t.spawner->puedeContar = false; }},
        {"indoors", [](SpawnerTest& t) { t.master->DondeEsta = 2; }},
        {"in a safe zone", [](SpawnerTest& t) { t.master->Seguro = true; }},
        {"in-game screen", [](SpawnerTest& t) { t.master->usandoInventario = true; }},
        {"conversation cursor", [](SpawnerTest& t) { t.master->usandoCursor = true; }},
        {"blessed", [](SpawnerTest& t) { t.master->tiempoBendicion = 100; }},
        {"exorcism block", [](SpawnerTest& t) { t.spawner->tiempoExorcisado = 30; }},
        {"creature present",
         [](SpawnerTest& t) {
             t.ulbr->Spawnear(t.rig.obj("spot").transform(), EnemyScript::Quieto);
         }},
    };
    begin();
    // The cases share one running scene, so each pass resets the count and reopens what it closed.
    // The limit of 100 is far above the roughly one second counted, so no timed spawn can disturb
    // a case.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.gate);
        spawner->puedeContar = true;
        spawner->Cuenta = 0;
        spawner->TiempoMaximo = 100;
        c.cerrar(*this);
        rig.seconds(1);
        // A flag rebuilt by its owner each frame may let one frame through.
        EXPECT_NEAR(spawner->Cuenta, 0, 0.02f);
        // Open again: the count runs.
        spawner->puedeContar = true;
        // Reopens every gate whichever one was closed, because a gate left shut would make the
        // following cases pass for the wrong reason.
        master->DondeEsta = 0;
        master->Seguro = master->usandoInventario = master->usandoCursor = false;
        master->tiempoBendicion = 0;
        spawner->tiempoExorcisado = 0;
        // Undoes the last case, where the creature's presence was the closed gate.
        ulbr->gameObject().SetActive(false);
        rig.step(2);
        rig.seconds(1);
        EXPECT_NEAR(spawner->Cuenta, 1, 0.05f);
    }
}

TEST_F(SpawnerTest, AtTheLimitAGoodSpotBringsTheCreatureInChasing) {
    begin();
    spawner->puedeContar = true;
    spawner->TiempoMaximo = 2;
    spawner->Cuenta = 0;
    // The keys go down before the count ends, so the player is already running on the frame the
    // creature arrives. That is what puedeCorrer is checked against below.
    rig.device.press(eng::Key::W);
    rig.device.press(eng::Key::LeftShift);
    int frames = 0;
    // Stops on the first frame with the creature present, so the frame total measures the wait.
    // The cap of 200 turns a spawn that never comes into a failure instead of an endless loop.
    while (!present() && frames < 200)
        rig.step(), ++frames;
    ASSERT_TRUE(present());
    EXPECT_NEAR(frames * test::kFrame, 2, 0.1f);
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Persiguiendo);
    eng::Vec3 pie = spot();
    // Taking the creature's own height leaves only the horizontal distance. Both positions are
    // read before another step, so they belong to the same frame.
    pie.y = ulbr->transform().position().y;
    EXPECT_LT(eng::math::distance(ulbr->transform().position(), pie), 0.6f) << "at the spot";
    EXPECT_TRUE(ulbr->puedeCorrer) << "the player was running";
    EXPECT_FLOAT_EQ(spawner->Cuenta, 0);
    rig.seconds(1);
    EXPECT_FLOAT_EQ(spawner->Cuenta, 0) << "no count while it is here";
}

// CheckPuedeSpawnear returns the verdict and also leaves its reasons in tieneObstaculo,
// estaBloqueado and tienePiso. Each stage sets up one cause and reads the matching flag, so a
// refusal for another reason does not pass unnoticed.
TEST_F(SpawnerTest, TheSpotTestChecksGroundLineAndEveryOverlap) {
    begin();
    EXPECT_TRUE(spawner->CheckPuedeSpawnear());

    // Something between the spot and the player, then nothing at all: the verdict is fresh.
    eng::GameObject& muro = box(spot() + eng::Vec3{0, 0, 5}, {4, 3, 0.5f}, 0);
    rig.step();
    EXPECT_FALSE(spawner->CheckPuedeSpawnear());
    EXPECT_TRUE(spawner->tieneObstaculo);
    rig.scene().destroy(muro);
    // With the controller off the line has nothing to hit. The flag was true a moment ago, so a
    // check that wrote it only on a hit would keep the old refusal.
    master->get<eng::CharacterController>()->setEnabled(false); // the line meets nothing
    rig.step();
    EXPECT_TRUE(spawner->CheckPuedeSpawnear());
    EXPECT_FALSE(spawner->tieneObstaculo);
    master->get<eng::CharacterController>()->setEnabled(true);

    // A harmless overlap first, a blocking one after it: still blocked.
    box(spot(), {0.4f, 0.4f, 0.4f}, 17);
    rig.step();
    EXPECT_TRUE(spawner->CheckPuedeSpawnear()) << "layer 17 does not block";
    // The box spans 0.1 to 0.5 m from the spot on x and the layer 17 box is still there, so both
    // overlap the tested place. Judging just the first overlap found could miss this one.
    box(spot() + eng::Vec3{0.3f, 0, 0}, {0.4f, 0.4f, 0.4f}, 0);
    rig.step();
    EXPECT_FALSE(spawner->CheckPuedeSpawnear());
    EXPECT_TRUE(spawner->estaBloqueado);

    // No ground within 1.5 m.
    spawner->transform().setLocalPosition({0, 3, -14});
    rig.step();
    EXPECT_FALSE(spawner->CheckPuedeSpawnear());
    EXPECT_FALSE(spawner->tienePiso);
}

TEST_F(SpawnerTest, ARefusedSpotPutsTheCountBackThreeToNineSeconds) {
    begin();
    spawner->transform().setLocalPosition({0, 3, -14}); // no ground
    spawner->puedeContar = true;
    spawner->TiempoMaximo = 10;
    // The count starts exactly at the limit, so the next frame tries the spot and is refused.
    // Taking back 3 leaves 7 and taking back 9 leaves 1, which gives the bounds below.
    spawner->Cuenta = 10;
    rig.step();
    EXPECT_FALSE(present());
    EXPECT_GE(spawner->Cuenta, 1.f - 0.02f);
    EXPECT_LE(spawner->Cuenta, 7.f + 0.02f);
    // Exact equality also means the refusing frame adds no time of its own: 10.02 less 5 would
    // leave 5.02 and fail.
    EXPECT_EQ(spawner->Cuenta, std::round(spawner->Cuenta)) << "whole seconds back";
}

TEST_F(SpawnerTest, AmbushesWaitThreeHundredSecondsAndIgnoreSafeZones) {
    begin();
    auto& ap = rig.get<ManualSpawnerScript>("ap1");
    // A probability of 100 takes chance out of the ambush, and calling LlegoJugador directly
    // avoids walking the player there.
    ap.Probabilidad = 100;
    master->Seguro = true;
    spawner->ultimoSpawnManual = 300;
    ap.LlegoJugador();
    ASSERT_TRUE(present()) << "an ambush in a safe zone is allowed";
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Quieto);
    EXPECT_FLOAT_EQ(spawner->ultimoSpawnManual, 0);
    // The ambush creature first stands in Quieto and starts chasing once the point's own delay has
    // run out.
    rig.seconds(ap.delay + 0.1f);
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Persiguiendo);
    // The creature is removed first, so its presence cannot explain the refusal below. At 298 the
    // pause is two seconds short of 300, and no frame passes before the call.
    ulbr->DesaparecerEnemigoManualmente();
    rig.step();
    spawner->ultimoSpawnManual = 298;
    ap.LlegoJugador();
    EXPECT_FALSE(present()) << "within the pause";
}

TEST_F(SpawnerTest, NoCountInASafeZoneWithOverlapsAndTeleports) {
    // Two overlapping zones around the player; a third far away.
    for (eng::Vec3 at : {eng::Vec3{0, 1, 0}, eng::Vec3{3, 1, 0}, eng::Vec3{20, 1, 20}}) {
        eng::GameObject& z = box(at, {5, 4, 5}, 17, true);
        auto& a = rig.add<AseguradorScript>(z);
        a.master = master;
    }
    begin();
    spawner->puedeContar = true;
    spawner->TiempoMaximo = 1000;
    rig.step(2);
    EXPECT_TRUE(master->Seguro);
    // Out of the first zone, still in the second.
    master->transform().setPosition({4.5f, 0, 0});
    rig.step(3);
    // Leaving one zone must not clear the flag while another still holds the player.
    EXPECT_TRUE(master->Seguro);
    // Taken after the moves, so frames counted before the flag settled do not affect the
    // comparison.
    const float c = spawner->Cuenta;
    rig.seconds(1);
    EXPECT_FLOAT_EQ(spawner->Cuenta, c);
    // Teleported straight into the far zone, then out into the open.
    master->transform().setPosition({20, 0, 20});
    rig.step(3);
    EXPECT_TRUE(master->Seguro);
    master->transform().setPosition({-15, 0, 5});
    rig.step(3);
    EXPECT_FALSE(master->Seguro);
    rig.seconds(1);
    EXPECT_GT(spawner->Cuenta, c + 0.9f);
}

TEST_F(SpawnerTest, DamagedSavedValuesAreNamedAndMadeSafe) {
    struct Caso {
        const char* campo;
        // A pointer to member lets one loop damage and read back a different field for each row.
        float EnemySpawner::*valor;
        float dañado;
        std::function<bool(float)> seguro;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    begin();
    // The scene's own limit is the yardstick for a repaired TiempoMaximo: with a base of 100,
    // anything from 50 to 150 is accepted.
    const float base = spawner->TiempoMaximoEscena();
    const Caso casos[] = {
        {"TiempoMaximo", &EnemySpawner::TiempoMaximo, nan,
         [&](float v) { return v >= 0.5f * base && v <= 1.5f * base; }},
        {"TiempoMaximo", &EnemySpawner::TiempoMaximo, -5,
         [&](float v) { return v >= 0.5f * base && v <= 1.5f * base; }},
        {"Cuenta", &EnemySpawner::Cuenta, inf, [](float v) { return v == 0; }},
        {"ultimoSpawnManual", &EnemySpawner::ultimoSpawnManual, nan,
         [](float v) { return v >= 0 && v < 1; }},
        {"tiempoExorcisado", &EnemySpawner::tiempoExorcisado, 5000,
         [](float v) { return v <= 420 && v > 419; }},
        {"tiempoExorcisado", &EnemySpawner::tiempoExorcisado, nan,
         [](float v) { return v <= 420 && v > 419; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        // TiempoMaximo and tiempoExorcisado appear twice, so without clearing the log the second
        // row could pass on the first row's message.
        log.lines.clear();
        spawner->*c.valor = c.dañado;
        rig.step();
        EXPECT_TRUE(logged(std::string("damaged ") + c.campo));
        // Comparisons with NaN are false, so a value left unrepaired fails its range. The exorcism
        // range ends just below 420 because the block may already have run down for a frame.
        EXPECT_TRUE(c.seguro(spawner->*c.valor)) << spawner->*c.valor;
    }
}

struct DatoMalo {
    const char* mensaje;
    // Runs before the scene starts. The rows capture nothing, so a plain function pointer is
    // enough.
    void (*romper)(SpawnerTest&);
};

class BadDataTest : public SpawnerTest, public ::testing::WithParamInterface<DatoMalo> {};

const DatoMalo kDatosMalos[] = {
    {"collider 'HitHead' on layer 14 is not tagged \"Enemy\"",
     [](SpawnerTest& t) { t.rig.obj("ulbrHitHead").setTag("Untagged"); }},
    {"collider 'Suelto' on layer 14 has no EnemyComunicator",
     [](SpawnerTest& t) {
         // The collider gets the right layer and tag, which leaves the absent EnemyComunicator as
         // its one fault.
         eng::GameObject& g = t.rig.make("Suelto", &t.rig.obj("ulbrenteza"));
         g.setLayer(14);
         g.setTag("Enemy");
         t.rig.add<eng::BoxCollider>(g);
     }},
    {"field 'visibleBalls' is empty", [](SpawnerTest& t) { t.ulbr->visibleBalls.clear(); }},
    {"field 'jumpStarts' is empty", [](SpawnerTest& t) { t.ulbr->jumpStarts.clear(); }},
    {"field 'AnimToPlay': the creature's animator has no state 'Volar'",
     [](SpawnerTest& t) { t.rig.get<ManualSpawnerScript>("ap2").AnimToPlay = "Volar"; }},
    {"field 'TiempoMaximo' must be above 0", [](SpawnerTest& t) { t.spawner->TiempoMaximo = 0; }},
};

TEST_P(BadDataTest, IsNamedAtLoad) {
    // The damage must precede begin() so that start-up checks meet it. The log is then searched up
    // to two frames after a spawn.
    GetParam().romper(*this);
    begin();
    ulbr->Spawnear(rig.obj("spot").transform(), EnemyScript::Quieto);
    rig.step(2);
    EXPECT_TRUE(logged(GetParam().mensaje));
}

// Each row becomes a test with its own fixture, so damage from one cannot reach the next.
INSTANTIATE_TEST_SUITE_P(Creature, BadDataTest, ::testing::ValuesIn(kDatosMalos));

// Runs the same start, spawn and two steps as the bad data test on unaltered data, so a check that
// complains about good data shows up here.
TEST_F(SpawnerTest, TheMainSceneDataIsClean) {
    begin();
    ulbr->Spawnear(rig.obj("spot").transform(), EnemyScript::Quieto);
    rig.step(2);
    for (const std::string& l : log.lines) {
        EXPECT_EQ(l.find("EnemyScript on"), std::string::npos) << l;
        EXPECT_EQ(l.find("ManualSpawnerScript on"), std::string::npos) << l;
        EXPECT_EQ(l.find("EnemySpawner on"), std::string::npos) << l;
    }
}

} // namespace
