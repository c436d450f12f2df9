// The big gate on the main scene: three keys in any order, one press each; restored by
// CargarPuerta after a load.
#include "door_rig.hpp"

#include "Controllers/StoryScript.hpp"
#include "Interiores/PuertaGrandeScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"

#include "engine/anim/animator.hpp"
#include "engine/ui/text.hpp"

namespace {

// The position in this list is the key's index in TieneLlaves and the number in the name of the
// object shown on the gate.
const char* const kLlaves[] = {"llaveCementerio", "llaveFuerteColonial", "llaveTribu"};

// The helpers look their objects up at each call, so no pointer is held across the repeated
// Start() calls in the first test.
class GateTest : public test::DoorRig {
protected:
    PuertaGrandeScript& gate() { return *find<PuertaGrandeScript>("puertaFinal"); }
    StoryScript& story() { return *find<StoryScript>("story"); }
    bool Abriendo() { return gate().PuertaGrandeAnim->isInState("Abrir"); }
    // Puesta(1), for example, asks whether "puertaFinal.llave1" is active, that is, whether the
    // placed key is visible.
    bool Puesta(int k) { return object("puertaFinal.llave" + std::to_string(k)).activeSelf(); }
};

TEST_F(GateTest, KeysGoInInAnyOrderAndTheThirdOpensTheGate) {
    const std::vector<std::vector<int>> ordenes = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
    for (const auto& orden : ordenes) {
        SCOPED_TRACE(::testing::PrintToString(orden));
        // Each order has to begin with an empty gate, or keys from the previous round would
        // already be in.
        Start();
        step(2);
        for (size_t n = 0; n < orden.size(); ++n) {
            int k = orden[n];
            Sostener(kLlaves[k]);
            Mirar(gate());
            // Checked between looking and pressing, so a key placed by the look alone would be
            // caught here.
            EXPECT_FALSE(gate().TieneLlaves[size_t(k)]) << "looking places nothing";
            Pulsar(gate());
            step();
            EXPECT_TRUE(gate().TieneLlaves[size_t(k)]);
            EXPECT_TRUE(Puesta(k));
            EXPECT_FALSE(object(kLlaves[k]).activeSelf()) << "the key is used up";
            EXPECT_EQ(master().inv->currentObj, nullptr);
            // True only for the third key (n = 2, 2 + 1 = 3). Story flag and animation have to
            // stay off for the first two.
            bool ultima = n + 1 == orden.size();
            EXPECT_EQ(story().abrioPortonSantoAntonio, ultima);
            EXPECT_EQ(Abriendo(), ultima);
        }
    }
}

TEST_F(GateTest, OnlyAHeldKeyIsTaken) {
    step(2);
    // A marker text, so that its clearing can be seen.
    master().ray->InfoText->text = "x";
    Pulsar(gate());
    EXPECT_EQ(master().ray->InfoText->text, "") << "empty hands: NoInteraccion";
    Sostener("martillo");
    Pulsar(gate());
    EXPECT_EQ(gate().TieneLlaves, (std::vector<bool>{false, false, false}));
    // A wrong item has to remain in the inventory, whereas an accepted key is taken out of the
    // hands.
    EXPECT_TRUE(find<ObjetoScript>("martillo")->EnInventario) << "another item is kept";
}

TEST_F(GateTest, CargarPuertaShowsThePlacedKeysAndReopensAnOpenedGate) {
    step(2);
    gate().TieneLlaves = {false, true, false};
    // Shows the keys from TieneLlaves alone, without any press. One key in place doesn't open the
    // gate.
    gate().CargarPuerta();
    EXPECT_FALSE(Puesta(0));
    EXPECT_TRUE(Puesta(1));
    EXPECT_FALSE(Abriendo());
    gate().TieneLlaves = {true, true, true};
    // Puts the gate in the state that a finished opening leaves: all three keys in and the story
    // flag set.
    story().abrioPortonSantoAntonio = true;
    gate().CargarPuerta();
    step();
    EXPECT_TRUE(Puesta(0) && Puesta(1) && Puesta(2));
    EXPECT_TRUE(Abriendo());
}

} // namespace
