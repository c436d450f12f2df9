// The creature on a navigation fixture (creature.json: a floor, a wall with a far gap, an
// island out of reach, the real creature with the player): the chase with complete and
// partial paths, the jump, the flight and the vanishing, hits and the shield, the strikes,
// the strangling and its escapes, the exorcism, the final fight, the throw relay, and the
// marks a creature removed mid-sequence must not keep.
#include "fixtures/game/creature_scene.hpp"

#include "Armas/RevolverScript.hpp"
#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Enemy/EnemyComunicator.hpp"
#include "Enemy/EnemyScript.hpp"
#include "Enemy/EnemySpawner.hpp"
#include "Enemy/LanzableMolestadorEnemy.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/ObjetoLanzableScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/DariveAnim.hpp"
#include "Player/FPSMouse.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"
#include "Player/StaminaScript.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ui/text.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/ik_rig.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/nav/agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/ui/image.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Starts the scene and drives the creature through its own fields: spawnAt brings it in, calm
// switches its attacks off, and the rig then runs the frames. Tests write limits, chances and
// flags directly to shorten waits or to rule out a behaviour that would disturb the case.
class CreatureTest : public test::CreatureScene {
protected:
    void SetUp() override {
        // A fixed seed makes random draws repeat from run to run; drawn values such as Resistencia
        // are still checked as ranges.
        eng::Random::seed(7);
        rig.start();
        rig.useKeyboard();
        rig.step(3);
    }

    eng::GameObject& player() { return rig.obj("player"); }
    eng::NavMeshAgent& agent() { return *ulbr->nav; }
    eng::Vec3 pos() const { return ulbr->transform().position(); }
    bool active() const { return present(); }
    // Runs one frame after the move, so the scene has worked with the new position before the test
    // goes on.
    void putPlayer(eng::Vec3 p) {
        player().transform().setPosition(p);
        rig.step();
    }
    /// Brings the creature in at `p` in `estado`, facing north.
    void spawnAt(eng::Vec3 p, int estado) {
        // Spawnear takes a transform, so a marker object carries the position.
        eng::GameObject& mark = rig.make("SpawnMark");
        mark.transform().setPosition(p);
        ulbr->Spawnear(mark.transform(), estado);
        rig.step();
    }
    /// A creature that never strikes, strangles or scares: for movement cases.
    void calm() {
        ulbr->puedeAtacar = false;
        ulbr->puedeEstrangular = false;
        ulbr->puedeJumpscarear = false;
    }
    void press() {
        rig.device.tap(eng::MouseButton::Left);
        rig.step();
    }
};

// ---- chase --------------------------------------------------------------------------------

TEST_F(CreatureTest, TheChaseWalksToThePlayerAndKeepsItsLastReachableTarget) {
    calm();
    // Keeps the creature from vanishing because of the distance, which would end the case early.
    ulbr->PuedeDesaparecerDistancia = false;
    putPlayer({0, 0, 10});
    spawnAt({0, 0, -10}, EnemyScript::Persiguiendo);
    ASSERT_TRUE(active());
    rig.seconds(2);
    EXPECT_FLOAT_EQ(agent().speed, ulbr->velocidadCaminando);
    EXPECT_GT(pos().z, -7.f) << "walking toward the player";
    EXPECT_NEAR(ulbr->lastObjetivePos.z, 10, 0.01f);

    // The player steps onto the island: no complete path, the creature keeps heading to the
    // last place it could reach.
    putPlayer(rig.obj("onIsland").transform().position());
    rig.seconds(1);
    EXPECT_NEAR(ulbr->lastObjetivePos.z, 10, 0.01f);
    EXPECT_NEAR(agent().destination().z, 10, 0.3f);
    // Time enough to finish the way to the old target, although the player is no longer there.
    rig.seconds(8);
    EXPECT_LT(eng::math::distance(pos(), {0, pos().y, 10}), 3.f);
}

TEST_F(CreatureTest, BeingSeenMakesItRunAndItWalksAgainLater) {
    calm();
    putPlayer({0, 0, 25});
    spawnAt({0, 0, 2}, EnemyScript::Persiguiendo);
    // Shortens the time it must be seen to 1 s, so the 1.1 s below are enough to make it run.
    ulbr->maxTiempoVisible = 1;
    ulbr->Visible = true;
    ulbr->CancelInvoke("VerificarVisibilidad"); // held seen for the case
    rig.seconds(1.1f);
    EXPECT_TRUE(ulbr->puedeCorrer);
    // The flag comes first; one more frame lets the chase take over the running speed.
    rig.step();
    EXPECT_FLOAT_EQ(agent().speed, ulbr->velocidadCorriendo);
    // 8.1 s outlast even the longest running time of 8 s, whatever was drawn.
    rig.seconds(8.1f);
    EXPECT_FALSE(ulbr->puedeCorrer) << "4 to 8 s later it walks again";
}

TEST_F(CreatureTest, ALongWayRoundMakesItJumpAndTheJumpRestoresTheChase) {
    calm();
    // Player and creature are just 5 m apart in a straight line, at z 22 and 17, with the wall
    // between them.
    putPlayer({0, 0, 22});
    spawnAt({0, 0, 17}, EnemyScript::Persiguiendo);
    rig.step(2);
    ASSERT_TRUE(ulbr->Saltando) << "the path around the wall is far longer than 5 m";
    EXPECT_TRUE(logged("Dio un salto!"));
    // The jump parks the state at Quieto and switches the agent off, so navigation does not pull
    // against the movement of the jump. Both come back at the landing, about a second later.
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Quieto);
    EXPECT_FALSE(agent().enabled());
    rig.seconds(1.1f);
    EXPECT_FALSE(ulbr->Saltando);
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Persiguiendo);
    EXPECT_TRUE(agent().enabled());
}

TEST_F(CreatureTest, WithNoCompletePathWithinSevenMetresItJumpsAtOnce) {
    calm();
    const eng::Vec3 arriba{12, 1.5f, -10}; // on the ledge
    putPlayer(arriba);
    spawnAt({12, 0, -5}, EnemyScript::Persiguiendo);
    // Written by hand because the chase updates this position only with a complete path, and none
    // leads up to the ledge. The target is about 5.2 m away (5 m along, 1.5 m up), within the 7 m
    // limit.
    ulbr->lastObjetivePos = arriba; // the last target it had is up there too
    rig.step(2);
    EXPECT_TRUE(ulbr->Saltando);
    rig.seconds(1.1f);
    EXPECT_LT(eng::math::distance(pos(), arriba), 1.f) << "landed on the ledge";
}

TEST_F(CreatureTest, AStateWrittenDuringAJumpIsKept) {
    calm();
    putPlayer({0, 0, 22});
    spawnAt({0, 0, 17}, EnemyScript::Persiguiendo);
    rig.step(2);
    ASSERT_TRUE(ulbr->Saltando);
    // The landing may restore the chase only if no state was written in between. Quieto is the
    // harder case: the jump has set the same value itself, so comparing states at the end would
    // miss the write and bring the chase back.
    for (int escrito : {EnemyScript::Huyendo, EnemyScript::Quieto}) {
        ulbr->CambiarEstadoAI(escrito); // the story's flight; the phonograph's repeated 0
        rig.seconds(1.1f);
        EXPECT_EQ(ulbr->EstadoAI, escrito);
        if (escrito == EnemyScript::Huyendo) {
            // Jump again from the chase for the second case.
            ulbr->CambiarEstadoAI(EnemyScript::Persiguiendo);
            ulbr->transform().setPosition({0, 0, 17});
            // The agent is warped along with the transform, so it plans from the new spot and not
            // from where the first jump ended.
            agent().warp({0, 0, 17});
            rig.step(2);
            ASSERT_TRUE(ulbr->Saltando);
        }
    }
}

TEST_F(CreatureTest, AnUnseenCreatureFarAwayVanishesOnlyAfterSevenAndAHalfSeconds) {
    calm();
    // About 64 m lie between the two, far over the 20 m limit set below, so distance never keeps
    // the creature here; only the time and the story's flag do.
    putPlayer({25, 0, -25});
    spawnAt({-25, 0, 15}, EnemyScript::Persiguiendo);
    ulbr->distanciaDesaparecido = 20;
    ulbr->CancelInvoke("VerificarVisibilidad");
    ulbr->Visible = false;
    rig.seconds(7);
    EXPECT_TRUE(active()) << "too soon after it appeared";
    // The next second passes the 7.5 s mark, so from there on this flag alone holds the creature.
    // Once it is true again, two frames are enough for the vanishing.
    ulbr->PuedeDesaparecerDistancia = false;
    rig.seconds(1);
    EXPECT_TRUE(active()) << "the story forbids it";
    ulbr->PuedeDesaparecerDistancia = true;
    rig.step(2);
    EXPECT_FALSE(active());
    EXPECT_TRUE(logged("Desaparecio!"));
    // Vanishing draws a new interval until the next spawn, between half and one and a half times
    // the normal one.
    const float normal = ulbr->tiempoSpawnNormal;
    EXPECT_GE(spawner->TiempoMaximo, 0.5f * normal);
    EXPECT_LE(spawner->TiempoMaximo, 1.5f * normal);
}

TEST_F(CreatureTest, TheSpawnIntervalIsTheSceneValueWhateverWasLoaded) {
    // A loaded game brings another TiempoMaximo before the creature first starts.
    spawner->TiempoMaximo = 3;
    putPlayer({0, 0, 0});
    spawnAt({0, 0, 10}, EnemyScript::Quieto);
    rig.step();
    // Both intervals must come from the scene's value; taken from the live field they would be 3
    // and 4.5.
    EXPECT_FLOAT_EQ(ulbr->tiempoSpawnNormal, spawner->TiempoMaximoEscena());
    EXPECT_FLOAT_EQ(ulbr->tiempoSpawnLargo, 1.5f * spawner->TiempoMaximoEscena());
    // Guards the two checks above: with a scene value of 3 they could not tell the two sources
    // apart.
    EXPECT_GT(spawner->TiempoMaximoEscena(), 3.f);
}

// ---- flight, hits, shield -----------------------------------------------------------------

TEST_F(CreatureTest, EnoughHitsTurnTheChaseIntoAFlightToTheFarthestReachablePoint) {
    calm();
    putPlayer({-28, 0, 28}); // behind the wall, farther than any flee point: never chosen
    spawnAt({0, 0, -15}, EnemyScript::Persiguiendo);
    // The number of hits it withstands is drawn between 3 and 6, so the test fires by the drawn
    // number: all but one leave the chase running, the last one ends it.
    const int resistencia = ulbr->Resistencia;
    EXPECT_GE(resistencia, 3);
    EXPECT_LE(resistencia, 6);
    // The hits enter through the torso's relay and not through the creature, so the forwarding is
    // covered too.
    EnemyComunicator& relay = rig.get<EnemyComunicator>("ulbrHitTorso");
    for (int i = 0; i < resistencia - 1; ++i)
        relay.Disparado(1);
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Persiguiendo);
    relay.Disparado(1);
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Huyendo);
    EXPECT_TRUE(logged("Comenzo a huir!"));
    EXPECT_FLOAT_EQ(agent().speed, 7);
    // The call only changes the state and the speed; the point to flee to is there after the next
    // frame.
    rig.step();
    ASSERT_TRUE(ulbr->puntoHuida);
    EXPECT_EQ(ulbr->puntoHuida->name(), "FleeFar")
        << "the farthest within reach, skipping the point on the wall and the player";
    // The flight starts at 7 and gathers speed, to about 11 two seconds later.
    rig.seconds(2);
    EXPECT_NEAR(agent().speed, 11, 0.2f);
    rig.seconds(10);
    EXPECT_FALSE(active()) << "the flight ends in a vanishing";
}

TEST_F(CreatureTest, WithNoReachablePointTheFlightWaitsAndRetries) {
    calm();
    putPlayer({0, 0, -25});
    spawnAt({0, 0, -15}, EnemyScript::Persiguiendo);
    ulbr->BuscadorPuntoIda->transform().setPosition({0, 500, 0}); // nothing within 150 m
    ulbr->CambiarEstadoAI(EnemyScript::Huyendo);
    // Each frame without a point tries again and logs one error, hence at least three lines after
    // three frames.
    rig.step(3);
    EXPECT_FALSE(ulbr->puntoHuida);
    EXPECT_GE(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) {
                                return l == "Error! No se pudo determinar un punto de huida!";
                            }),
              3);
    // Back at its own place the search succeeds in the next frame, without the state being written
    // again.
    ulbr->BuscadorPuntoIda->transform().setLocalPosition({0, 0, 0});
    rig.step();
    EXPECT_TRUE(ulbr->puntoHuida);
}

TEST_F(CreatureTest, HitsCountOnlyInTheChaseTheFinalFightOrTheStun) {
    struct Caso {
        const char* nombre;
        int estado;
        bool coñazo, disparable;
        bool cuenta;
    };
    const Caso casos[] = {
        {"still", EnemyScript::Quieto, false, true, false},
        {"fleeing", EnemyScript::Huyendo, false, true, false},
        {"stunned while still", EnemyScript::Quieto, true, true, true},
        {"chase", EnemyScript::Persiguiendo, false, true, true},
        {"chase, exorcism under way", EnemyScript::Persiguiendo, false, false, false},
        {"final fight", EnemyScript::PeleaFinal, false, true, true},
    };
    putPlayer({0, 0, -25});
    spawnAt({0, 0, 10}, EnemyScript::Quieto);
    for (const Caso& c : casos) {
        // The fields are written directly and no frame runs before the shot, so nothing but the
        // values of the table decides whether the hit counts.
        ulbr->EstadoAI = c.estado;
        ulbr->Coñazo = c.coñazo;
        ulbr->puedeSerDisparado = c.disparable;
        // Refilled for each case, so counted hits do not add up and start a flight halfway through
        // the table.
        ulbr->Resistencia = 5;
        ulbr->Disparado(1);
        EXPECT_EQ(ulbr->Resistencia, c.cuenta ? 4 : 5) << c.nombre;
    }
}

TEST_F(CreatureTest, TheShieldRisesAfterAHitAndFallsWhenItsTimeIsUp) {
    calm();
    putPlayer({0, 0, -25});
    spawnAt({0, 0, 10}, EnemyScript::Persiguiendo);
    ulbr->Cubrirse = true;
    // High enough that the single hit raises the shield without turning the chase into a flight.
    ulbr->Resistencia = 6;
    ulbr->Disparado(1);
    EXPECT_GE(ulbr->tiempoCubriendo, 3.f);
    EXPECT_LE(ulbr->tiempoCubriendo, 6.f);
    rig.seconds(0.5f);
    EXPECT_GE(ulbr->fbik->leftHand.positionWeight, 1.f);
    EXPECT_FLOAT_EQ(ulbr->fbik->leftHand.rotationWeight, ulbr->fbik->leftHand.positionWeight);
    // Ends the shield time at once instead of waiting up to 6 s; the hand's weight then blends
    // back to 0.
    ulbr->tiempoCubriendo = 0;
    rig.seconds(0.5f);
    EXPECT_LE(ulbr->fbik->leftHand.positionWeight, 0.f);
}

TEST_F(CreatureTest, TheFinalFightKillsWithoutAFlightAndTheDeadIgnoreTheCross) {
    calm();
    putPlayer({0, 0, -25});
    spawnAt({0, 0, 10}, EnemyScript::PeleaFinal);
    ulbr->Salud = 3;
    // A frame of the final fight has to pass before the creature is mortal; the hits below depend
    // on that.
    rig.step();
    ASSERT_TRUE(ulbr->puedeMorir);
    ulbr->Disparado(2);
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::PeleaFinal);
    EXPECT_EQ(ulbr->Salud, 1);
    // Salud went from 3 to 1 with the first hit; this one takes 2 from 1 and must stop at 0, not
    // at -1.
    ulbr->Disparado(2);
    EXPECT_EQ(ulbr->Salud, 0);
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Muerte);
    EXPECT_TRUE(ulbr->Muerto);
    EXPECT_TRUE(logged("Murio!"));
    EXPECT_TRUE(ulbr->anim->isInState("Death"));
    ulbr->Exorcisado();
    // Longer than the 4 s after which an exorcism would write a state back.
    rig.seconds(5);
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Muerte) << "a dead creature is not raised";
    EXPECT_TRUE(active());
}

TEST_F(CreatureTest, AnExorcismInTheFinalFightReturnsToTheFight) {
    calm();
    putPlayer({0, 0, -25});
    spawnAt({0, 0, 10}, EnemyScript::PeleaFinal);
    // The ban on vanishing must outlive the exorcism, because the fight goes on and the creature
    // has to stay.
    ulbr->PuedeDesaparecerDistancia = false;
    ulbr->Exorcisado();
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Quieto);
    EXPECT_FALSE(ulbr->puedeSerDisparado);
    rig.seconds(4.1f);
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::PeleaFinal);
    EXPECT_FALSE(ulbr->PuedeDesaparecerDistancia);
    EXPECT_TRUE(ulbr->puedeSerExorcisado);
}

TEST_F(CreatureTest, TwoExorcismsBlockSpawnsForAtMost420Seconds) {
    calm();
    putPlayer({0, 0, -25});
    spawnAt({0, 0, 10}, EnemyScript::Persiguiendo);
    ulbr->Exorcisado();
    EXPECT_GE(spawner->tiempoExorcisado, 359.f);
    EXPECT_FALSE(ulbr->puedeSerExorcisado);
    ulbr->Exorcisado(); // ignored while one runs
    rig.seconds(4.1f);
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Huyendo);
    EXPECT_TRUE(ulbr->PuedeDesaparecerDistancia);
    // Two blocks of about 360 s added up would pass 700, so BloqueoMaximo sets the limit. The
    // lower bound of 400 shows that the second exorcism did lengthen the 355 s or so that were
    // left.
    ulbr->Exorcisado();
    EXPECT_LE(spawner->tiempoExorcisado, EnemySpawner::BloqueoMaximo);
    EXPECT_GT(spawner->tiempoExorcisado, 400.f);
}

// ---- strikes ------------------------------------------------------------------------------

TEST_F(CreatureTest, TheWhipHurtsOnlyIfThePlayerIsStillInReachWhenItLands) {
    ulbr->puedeEstrangular = false;
    ulbr->puedeJumpscarear = false;
    putPlayer({0, 0, 0});
    spawnAt({0, 0, 1.6f}, EnemyScript::Persiguiendo);
    const int salud = master->Salud;
    rig.step(3);
    ASSERT_TRUE(ulbr->Atacando);
    rig.seconds(0.5f);
    // DañoHecho is added to the health, so a blow that hurts needs a negative value there.
    EXPECT_EQ(master->Salud, salud + ulbr->DañoHecho);
    EXPECT_TRUE(logged("Ataco al jugador!"));
    int frames = 0;
    // The bound of 90 frames turns a strike that never ends into a failed check instead of a hang.
    while (ulbr->Atacando && frames < 90)
        rig.step(), ++frames;
    EXPECT_FALSE(ulbr->Atacando) << "blended out about a second after it began";

    // The player steps out of reach while the arm swings: no hit.
    master->Herido = false;
    rig.seconds(1.5f);
    // The creature may have struck again in the meantime, so the health is read afresh before the
    // swing that matters.
    const int antes = master->Salud;
    while (!ulbr->Atacando)
        rig.step();
    // The player leaves once the swing has begun, so this passes only if the reach is measured
    // when the blow lands and not when it starts.
    putPlayer({0, 0, -8});
    ulbr->nav->setEnabled(false); // hold the creature where it struck
    rig.seconds(1);
    EXPECT_EQ(master->Salud, antes);
}

TEST_F(CreatureTest, TheHandStrikeOfTheFinalFightReachesFortyFiveCentimetresLess) {
    // It halts 1.5 m from the player; the hand reaches distanciaMinimaAtaque - 0.45 m.
    struct Caso {
        float alcance;
        bool hiere;
    };
    ulbr->puedeJumpscarear = false;
    // Against the 1.5 m at which it halts, 1.7 - 0.45 = 1.25 m falls short and 2.2 - 0.45 = 1.75 m
    // hits.
    for (Caso c : {Caso{1.7f, false}, Caso{2.2f, true}}) {
        SCOPED_TRACE(c.alcance);
        // Health and wound mark go back to the start for each case, so the result does not depend
        // on the case before.
        master->Salud = 5;
        master->Herido = false;
        putPlayer({0, 0, 0});
        spawnAt({0, 0, 2.6f}, EnemyScript::PeleaFinal);
        ulbr->distanciaMinimaAtaque = c.alcance;
        for (int i = 0; i < 120 && !ulbr->Atacando; ++i)
            rig.step();
        ASSERT_TRUE(ulbr->Atacando);
        rig.seconds(0.7f);
        EXPECT_EQ(master->Salud, c.hiere ? 5 + ulbr->DañoHecho : 5);
        // Takes the creature away, so the next case brings it in anew and it walks up to the
        // player again.
        ulbr->DesaparecerEnemigoManualmente();
        rig.seconds(1.5f);
    }
}

TEST_F(CreatureTest, AtTwoAndAHalfMetresWithoutStranglingChanceItNeitherWhipsNorStrangles) {
    ulbr->probabilidadEstrangular = 0;
    ulbr->puedeJumpscarear = false;
    putPlayer({0, 0, 0});
    spawnAt({0, 0, 2.5f}, EnemyScript::Persiguiendo);
    ulbr->nav->stoppingDistance = 3; // it stays in the ring
    rig.seconds(3);
    // puedeAtacar is left alone here, so it is the distance that keeps the whip back; the
    // strangling is ruled out by its chance of 0.
    EXPECT_FALSE(ulbr->Atacando);
    EXPECT_FALSE(master->estrangulado);
}

// ---- strangling ---------------------------------------------------------------------------

class StranglingTest : public CreatureTest {
protected:
    // Brings the creature in at 2.5 m with a strangling chance of 100 and its other attacks off,
    // then waits up to 120 frames for the grip. The stopping distance of 3 keeps it from walking
    // closer first. A failed ASSERT leaves only this helper, not the test that called it.
    void grab() {
        ulbr->probabilidadEstrangular = 100;
        ulbr->puedeAtacar = false;
        ulbr->puedeJumpscarear = false;
        putPlayer({0, 0, 0});
        spawnAt({0, 0, 2.5f}, EnemyScript::Persiguiendo);
        ulbr->nav->stoppingDistance = 3;
        for (int i = 0; i < 120 && !master->estrangulado; ++i)
            rig.step();
        ASSERT_TRUE(master->estrangulado);
        rig.seconds(0.3f); // the approach
    }
    // A press takes one frame, plus framesBetween. The loop stops once the player is free, so
    // spare presses do not reach a player who has control again.
    void struggle(int presses, int framesBetween) {
        for (int i = 0; i < presses && master->estrangulado; ++i) {
            press();
            rig.step(framesBetween);
        }
    }
    // Puts a tagged revolver into the inventory; municion decides whether the escape can use it.
    // The slot keeps a plain pointer, so the object has to stay in the scene as long as it is set.
    eng::GameObject& giveRevolver(int municion) {
        eng::GameObject& r = rig.make("Revolver");
        r.setTag("Revolver");
        rig.add<RevolverScript>(r).Municion = municion;
        r.addComponent<eng::Animator>();
        master->inv->Slot[2] = &r;
        return r;
    }
};

TEST_F(StranglingTest, WithoutPressesThePlayerDiesFiveSecondsAfterTheVignette) {
    master->Salud = 5;
    grab();
    EXPECT_TRUE(logged("Comenzo a Estrangular!"));
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Quieto);
    EXPECT_TRUE(ulbr->ViñetaEstrangulamiento->enabled());
    EXPECT_EQ(rig.get<eng::ui::Text>("infoText").text, ulbr->presionaSoltar);
    // The 5 s run from the vignette, after the approach: 4.8 s still hold the player and 5.2 s
    // kill.
    rig.seconds(4.8f);
    EXPECT_TRUE(master->estrangulado);
    rig.seconds(0.4f);
    EXPECT_FALSE(master->estrangulado);
    EXPECT_TRUE(logged("Estrangulado, F"));
    // The strangling takes all the health at once, from 5 to 0, and not by the amount of a strike.
    EXPECT_EQ(master->Salud, 0);
    EXPECT_FALSE(ulbr->ViñetaEstrangulamiento->enabled());
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Quieto);
}

TEST_F(StranglingTest, TwelvePressesAreNeverEnoughThirteenFreeThePlayer) {
    for (int presses : {12, 13}) {
        SCOPED_TRACE(presses);
        grab();
        // With no frames in between there is one press a frame, the fastest pace this helper has,
        // and 12 still leave the player held.
        struggle(presses, 0);
        rig.step();
        EXPECT_EQ(master->estrangulado, presses == 12);
        if (presses == 12) {
            rig.seconds(6); // dies; a fresh player for the next case
            master->Muerto = false;
            master->Salud = 5;
            // The creature is switched off so that grab() can bring it in again for the second
            // case.
            ulbr->gameObject().SetActive(false);
            rig.step();
        }
    }
    EXPECT_TRUE(logged("Se solto"));
    EXPECT_FLOAT_EQ(ulbr->porcentajeEstrangulado, 0);
    EXPECT_FLOAT_EQ(ulbr->porcentajeSoltado, 0);
    EXPECT_FALSE(ulbr->ViñetaEstrangulamiento->enabled());
}

TEST_F(StranglingTest, TheEscapeStunsTwoSecondsByPunchOrFourWithALoadedRevolver) {
    struct Caso {
        int municion; // -1: no revolver
        float aturdido;
    };
    // An empty revolver counts as none: 0 rounds give the same 2 s as no revolver at all.
    for (Caso c : {Caso{-1, 2.f}, Caso{0, 2.f}, Caso{6, 4.f}}) {
        SCOPED_TRACE(c.municion);
        if (c.municion >= 0) giveRevolver(c.municion);
        grab();
        struggle(13, 0);
        ASSERT_FALSE(master->estrangulado);
        rig.seconds(1.2f); // the escape's steps
        EXPECT_TRUE(ulbr->Coñazo) << "stunned";
        // Brackets the end of the stun from both sides, counted from the check above: for 2 s it
        // still holds after 1.6 and is over after 2.4, for 4 s after 3.6 and 4.4.
        rig.seconds(c.aturdido - 0.4f);
        EXPECT_TRUE(ulbr->Coñazo);
        rig.seconds(0.8f);
        EXPECT_FALSE(ulbr->Coñazo);
        EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Persiguiendo) << "the state of the grab";
        ulbr->gameObject().SetActive(false);
        master->inv->Slot[2] = nullptr;
        rig.step();
    }
}

TEST_F(StranglingTest, HitsDuringTheStunCountAndEnoughOfThemEndItWithTheFlight) {
    grab();
    struggle(13, 0);
    rig.seconds(1.2f);
    ASSERT_TRUE(ulbr->Coñazo);
    // Two hits are now enough. A creature standing still takes none as a rule; it is the stun that
    // makes these count.
    ulbr->Resistencia = 2;
    ulbr->Disparado(1);
    EXPECT_EQ(ulbr->Resistencia, 1);
    ulbr->Disparado(1);
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Huyendo);
    rig.step();
    EXPECT_FALSE(ulbr->Coñazo);
    // Longer than the 2 s stun of a punch, whose regular end would have put the chase back.
    rig.seconds(3);
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Huyendo) << "the stun does not undo the flight";
}

TEST_F(StranglingTest, AStateWrittenDuringTheStunStandsWhenTheStunEnds) {
    grab();
    struggle(13, 0);
    rig.seconds(1.2f);
    ASSERT_TRUE(ulbr->Coñazo);
    // As with the jump, the value written equals the one already set, so the end of the stun must
    // know that a write happened and cannot tell by comparing.
    ulbr->CambiarEstadoAI(EnemyScript::Quieto); // the phonograph's dance: the same 0 again
    rig.seconds(2.5f);
    EXPECT_FALSE(ulbr->Coñazo);
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Quieto) << "the dance is not undone by the stun";
    EXPECT_FALSE(ulbr->anim->getBool("Agonia"));
}

TEST_F(StranglingTest, ARevolverWithoutItsScriptIsNamedAndThePunchEscapeFollows) {
    eng::GameObject& r = rig.make("Revolver");
    r.setTag("Revolver");
    // Slot 1 here and slot 2 in giveRevolver: the escape finds the revolver by its tag, wherever
    // it lies.
    master->inv->Slot[1] = &r;
    grab();
    struggle(13, 0);
    // The faulty object is logged by name and the escape goes on as if there were no revolver, so
    // the player is not left without a way out.
    EXPECT_TRUE(logged("'Revolver' is tagged \"Revolver\" but has no RevolverScript"));
    rig.step();
    EXPECT_TRUE(master->barAnim->anim->isInState("EstranguladoCoñazo"));
}

TEST_F(StranglingTest, RemovedMidGrabTheCreatureReleasesThePlayerAndComesBackClean) {
    grab();
    EXPECT_FALSE(master->move->canMove);
    // The strangling never reaches its own end here, so the removal itself has to loosen the grip,
    // stop vignette and sound, and give back movement, camera and interaction.
    ulbr->DesaparecerEnemigoManualmente(); // a cutscene takes it away
    rig.step();
    EXPECT_FALSE(master->estrangulado);
    EXPECT_FALSE(ulbr->ViñetaEstrangulamiento->enabled());
    EXPECT_FALSE(master->EstrangulamientoSound->isPlaying());
    EXPECT_TRUE(master->move->canMove) << "control back";
    EXPECT_TRUE(master->mouse->CamActive);
    EXPECT_TRUE(master->ray->PuedeInteractuar);

    // Comes back 12 m away, out of reach for a new grab, so the values below can only be leftovers
    // of the old one.
    spawnAt({0, 0, 12}, EnemyScript::Persiguiendo);
    EXPECT_FLOAT_EQ(ulbr->porcentajeEstrangulado, 0);
    EXPECT_FALSE(ulbr->Atacando);
    EXPECT_FALSE(ulbr->Coñazo);
    EXPECT_FALSE(ulbr->anim->getBool("Agonia"));
    EXPECT_TRUE(ulbr->nav->enabled());
    EXPECT_FLOAT_EQ(ulbr->fbik->rightHand.positionWeight, 0);
    // With one hit left, a single shot shows that the chase, the hit count and the flight all work
    // after the return.
    ulbr->Resistencia = 1;
    ulbr->Disparado(1);
    EXPECT_EQ(ulbr->EstadoAI, EnemyScript::Huyendo) << "it takes hits again";
}

TEST_F(StranglingTest, TheSceneMayGoWhileThePlayerIsHeld) {
    grab();
    ASSERT_TRUE(master->estrangulado);
    // The fixture is torn down with the grip on: nothing of the player is touched once gone.
}

TEST_F(CreatureTest, RemovedMidJumpOrExorcismItComesBackWhole) {
    calm();
    putPlayer({0, 0, 22});
    spawnAt({0, 0, 17}, EnemyScript::Persiguiendo);
    rig.step(2);
    ASSERT_TRUE(ulbr->Saltando);
    // At this moment the agent is off and the state is parked at Quieto; with the jump cut off, no
    // landing will restore them.
    ulbr->DesaparecerEnemigoManualmente();
    rig.step();
    // Both now stand on the open side of the wall with a straight way between them, so no new jump
    // starts before the checks.
    putPlayer({0, 0, -20});
    spawnAt({0, 0, -10}, EnemyScript::Persiguiendo);
    EXPECT_FALSE(ulbr->Saltando);
    EXPECT_TRUE(ulbr->nav->enabled());
    rig.step(2);
    // A jump sets marker objects into the scene; left behind, they would pile up with each jump
    // that is cut off.
    EXPECT_EQ(rig.scene().findObject("UlbrStartPos"), nullptr) << "the markers are gone";

    ulbr->Exorcisado();
    rig.step();
    ulbr->DesaparecerEnemigoManualmente();
    rig.step();
    spawnAt({0, 0, -10}, EnemyScript::Persiguiendo);
    // The exorcism switches off further exorcisms and hits while it runs. Removed before its 4 s
    // are over, the creature would stay immune if the return did not set the flags again.
    EXPECT_TRUE(ulbr->puedeSerExorcisado);
    EXPECT_TRUE(ulbr->puedeSerDisparado);
    EXPECT_TRUE(ulbr->PuedeDesaparecerDistancia);
}

// ---- throws and relays --------------------------------------------------------------------

TEST_F(CreatureTest, AThrowCountsOnceInFiveSecondsAndNotOnARunningCreature) {
    calm();
    putPlayer({0, 0, -25});
    spawnAt({0, 0, 10}, EnemyScript::Persiguiendo);
    ulbr->CancelInvoke("VerificarVisibilidad"); // unseen: it would not start running by itself
    ulbr->Visible = false;
    eng::GameObject& piedra = rig.make("Piedra");
    auto& lanzable = rig.add<ObjetoLanzableScript>(piedra);
    auto& relay = rig.add<LanzableMolestadorEnemy>(piedra);
    rig.step();
    // The collision is filled by hand with the creature's head as the other object and passed
    // straight to the relay, so the case does not depend on physics.
    eng::Collision golpe;
    golpe.gameObject = &rig.obj("ulbrHitHead");
    lanzable.potenciaLance = 1;
    relay.OnCollisionEnter(golpe);
    EXPECT_TRUE(ulbr->puedeCorrer);
    EXPECT_FLOAT_EQ(lanzable.potenciaLance, 0);
    EXPECT_TRUE(logged("Molesto al enemigo!"));
    log.lines.clear();
    // Without this reset the refusal below could come from the creature already running and would
    // prove nothing about the 5 s.
    ulbr->puedeCorrer = false;
    // A counted throw uses potenciaLance up, so it is raised again before the next contact.
    lanzable.potenciaLance = 1;
    rig.seconds(2);
    relay.OnCollisionEnter(golpe);
    EXPECT_FALSE(logged("Molesto al enemigo!")) << "within 5 s of the last";
    // 2 + 3.1 = 5.1 s after the counted hit, just past the wait.
    rig.seconds(3.1f);
    relay.OnCollisionEnter(golpe);
    EXPECT_TRUE(logged("Molesto al enemigo!"));
    log.lines.clear();
    // The wait is over again, so it cannot be the reason why the next contact is refused.
    rig.seconds(5.1f);
    lanzable.potenciaLance = 1;
    relay.OnCollisionEnter(golpe); // already running
    EXPECT_FALSE(logged("Molesto al enemigo!"));

    // An "Enemy" without a relay is named.
    eng::GameObject& ajeno = rig.make("Ajeno");
    ajeno.setTag("Enemy");
    golpe.gameObject = &ajeno;
    // Lifts the wait by hand instead of running another 5 s.
    relay.doOnce = false;
    lanzable.potenciaLance = 1;
    relay.OnCollisionEnter(golpe);
    EXPECT_TRUE(logged("'Ajeno' is tagged \"Enemy\" but has no relay"));
}

// ---- the prompt ---------------------------------------------------------------------------

TEST_F(CreatureTest, TheStrugglePromptEndsInTheLanguageAndKeepsItOutsideTheRange) {
    auto& lang = rig.get<LangController>("gameServices");
    auto& input = rig.get<GameInput>("gameServices");
    lang.LangIndex = 1;
    ulbr->GenerateText();
    EXPECT_EQ(ulbr->presionaSoltar, input.PresRep + " to release");
    // PresRep ends in a blank and the suffix begins with one, which makes two; trimming either
    // would change the prompt.
    EXPECT_NE(ulbr->presionaSoltar.find("  to release"), std::string::npos)
        << "two blanks before 'to'";
    const std::string ingles = ulbr->presionaSoltar;
    // -1 and 10 lie just outside the valid range of 0 to 9, and for both the last good prompt must
    // stay.
    for (int fuera : {-1, 10}) {
        lang.LangIndex = fuera;
        ulbr->GenerateText();
        EXPECT_EQ(ulbr->presionaSoltar, ingles) << fuera;
    }
    std::string sufijo;
    for (int i = 0; i < 10; ++i) {
        // The return value tells whether the index has a suffix, which is written into the second
        // argument. Stopping here on a failure keeps the checks below from reading the suffix of
        // the language before.
        ASSERT_TRUE(EnemyScript::SufijoSoltar(i, sufijo));
        EXPECT_EQ(sufijo.front(), ' ') << i;
        // Index 1 is English; the same suffix under another index would mean a language without
        // its own text.
        if (i != 1) {
            EXPECT_NE(sufijo, " to release") << i;
        }
    }
}

} // namespace
