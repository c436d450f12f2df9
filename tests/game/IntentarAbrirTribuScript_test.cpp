// The vain attempt at the tribe's door on the main scene: the hands are emptied before the ray
// goes off, the scene runs its course and gives everything back, unless the player died.
#include "door_rig.hpp"

#include "Controllers/StoryScript.hpp"
#include "Interiores/IntentarAbrirTribuScript.hpp"
#include "Interiores/PuertaTribuAbrir.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/IKPlayer.hpp"
#include "Player/PlayerMovement.hpp"
#include "UI/DialogScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/ik_rig.hpp"
#include "engine/ui/text.hpp"

namespace {

// A held item that takes over the action button gives the ray back when it is put away.
class DevuelveElRayo : public eng::Behaviour {
    // Stands in for an item such as a lit lamp whose own disabling touches the ray, so the order
    // of the two steps inside the attempt becomes visible from outside.
    ENG_COMPONENT(DevuelveElRayo)
public:
    PlayerRaycast* ray = nullptr;
    // Putting the item away deactivates it, and that runs this hook at the very moment the hands
    // are emptied. An attempt that switched the ray off first would therefore finish its opening
    // with the ray on again.
    void OnDisable() override {
        if (ray) ray->PuedeInteractuar = true;
    }
    static void Reflect(eng::ClassBuilder<DevuelveElRayo>&) {}
};
ENG_REGISTER(DevuelveElRayo)

class TribeDoorTest : public test::DoorRig {
protected:
    IntentarAbrirTribuScript& attempt() {
        return *find<IntentarAbrirTribuScript>("tribe.intentar");
    }
    eng::IkRig& rig() { return *master().ik->ik; }
    // The component is added once the stone is already in the hands, so the disabling that counts
    // is the one the attempt causes.
    void SostenerQuienDevuelve() {
        Sostener("piedra1");
        object("piedra1").addComponent<DevuelveElRayo>()->ray = master().ray;
    }
};

TEST_F(TribeDoorTest, TheAttemptRunsItsCourseAndGivesControlBack) {
    step(2);
    SostenerQuienDevuelve();
    Pulsar(attempt());
    EXPECT_FALSE(attempt().puedeIntentar);
    EXPECT_EQ(master().inv->currentObj, nullptr) << "hands emptied";
    EXPECT_FALSE(master().ray->PuedeInteractuar) << "the ray goes off after the hands";
    EXPECT_FALSE(master().move->canMove);
    EXPECT_TRUE(object("tribe.intentar.cam").activeSelf());
    EXPECT_LT(glm::length(master().transform().position() -
                          object("tribe.intentar.player").transform().position()),
              0.1f);
    EXPECT_FALSE(master().ik->IKActivo);

    // The waits named here add up to about 1.5 s, so at 2.6 s the raising is over and the weight
    // can be compared with exactly 1.
    seconds(2.6f); // a frame, 1 s straining, 0.5 s of raising
    EXPECT_EQ(rig().rightHand.positionWeight, 1.f);
    EXPECT_EQ(rig().leftHand.target.get(), &object("tribe.intentar.left"));
    // The placeholder makes the refusal observable: a refused press has to clear it, whereas a
    // text that was empty beforehand would pass whatever happened.
    master().ray->InfoText->text = "x";
    Pulsar(attempt());
    EXPECT_EQ(master().ray->InfoText->text, "") << "not while one runs";

    seconds(6.6f);
    EXPECT_EQ(rig().rightHand.positionWeight, 0.f);
    const std::string linea = find<DialogScript>("dialogBox")->sentencia;
    bool conocida = false;
    // The remark may be any of the three, so containment in the box's line is enough. Empty
    // strings are skipped because find("") succeeds at position 0 and would make the check pass
    // for nothing.
    for (const std::string* d : {&attempt().dlg1, &attempt().dlg2, &attempt().dlg3})
        conocida = conocida || (!d->empty() && linea.find(*d) != std::string::npos);
    EXPECT_TRUE(conocida) << linea;

    seconds(1.6f); // the remark's 2.5 s
    EXPECT_TRUE(master().move->canMove);
    EXPECT_TRUE(master().ray->PuedeInteractuar);
    EXPECT_TRUE(master().ik->IKActivo);
    EXPECT_FALSE(object("tribe.intentar.cam").activeSelf());
    // About 10.8 s after the press the player has control again, but the door is not ready yet. It
    // must become so within the next 0.8 s, so control and readiness come back as two separate
    // steps.
    EXPECT_FALSE(attempt().puedeIntentar);
    seconds(0.8f);
    EXPECT_TRUE(attempt().puedeIntentar);
}

TEST_F(TribeDoorTest, AfterADeathTheAttemptGivesNothingBack) {
    step(2);
    Pulsar(attempt());
    seconds(3);
    // Death falls in the middle of the run, after the hands are up. The 9 s that follow reach 12
    // s, beyond the 11.6 s in which the first test sees everything restored, so a late return of
    // control would be caught.
    master().Muerto = true;
    seconds(9);
    EXPECT_FALSE(master().move->canMove);
    EXPECT_FALSE(master().ray->PuedeInteractuar);
}

TEST_F(TribeDoorTest, OpenedFromInsideItStaysOpenAndTheAttemptGoes) {
    step(2);
    auto& abrir = *find<PuertaTribuAbrir>("tribe.abrir");
    Pulsar(abrir);
    step();
    EXPECT_TRUE(find<StoryScript>("story")->abrioPuertaTribu);
    EXPECT_TRUE(abrir.Anim->isInState("Abrir"));
    EXPECT_FALSE(object("tribe.intentar").activeSelf());
    master().ray->InfoText->text = "x";
    Pulsar(abrir);
    EXPECT_EQ(master().ray->InfoText->text, "") << "once open, nothing to do";
}

} // namespace
