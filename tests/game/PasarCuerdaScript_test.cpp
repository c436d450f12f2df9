// The rope crossing on the main scene: only past the corner point (one centimetre short of any
// limit is refused), only with the rope carried, and the rope stays.
#include "door_rig.hpp"

#include "Interiores/PasarCuerdaScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/PlayerMovement.hpp"

#include "engine/ui/text.hpp"

namespace {

class RopeTest : public test::DoorRig {
protected:
    // The result of the lookup is dereferenced unchecked, so the scene must contain
    // "tribe.cuerda".
    PasarCuerdaScript& rope() { return *find<PasarCuerdaScript>("tribe.cuerda"); }
};

TEST_F(RopeTest, TheCornerPointIsStrictOnEveryAxis) {
    step(2);
    PasarCuerdaScript& r = rope();
    const eng::Vec3 dentro{r.XMinimo + 0.5f, r.YMinimo + 0.5f, r.ZMinimo + 0.5f};
    // Each refused row changes a single axis of the accepted point, so a refusal can come only
    // from that axis. The last row sits exactly on XMinimo: a comparison with >= would accept it,
    // so the limit itself must be excluded.
    struct Caso {
        const char* nombre;
        eng::Vec3 donde;
        bool acepta;
    } casos[] = {
        {"past the corner", dentro, true},
        {"1 cm short in x", {r.XMinimo - 0.01f, dentro.y, dentro.z}, false},
        {"1 cm short in y", {dentro.x, r.YMinimo - 0.01f, dentro.z}, false},
        {"1 cm short in z", {dentro.x, dentro.y, r.ZMinimo - 0.01f}, false},
        {"on the limit in x", {r.XMinimo, dentro.y, dentro.z}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        master().transform().setPosition(c.donde);
        EXPECT_EQ(r.PasoLaEsquina(), c.acepta);
    }
}

TEST_F(RopeTest, TheCrossingNeedsTheRopeAndKeepsIt) {
    step(2);
    PasarCuerdaScript& r = rope();
    master().move->canMove = false; // hold the player where the test puts him
    master().transform().setPosition({r.XMinimo + 1, r.YMinimo + 1, r.ZMinimo + 1});
    // The player is already past the corner on all three axes, so only the missing rope can keep
    // the prompt empty.
    Mirar(r);
    EXPECT_EQ(master().ray->InfoText->text, "") << "without the rope";
    Sostener("cuerda");
    // The same spot is set again before the second look, leaving the rope as the difference
    // between the two.
    master().transform().setPosition({r.XMinimo + 1, r.YMinimo + 1, r.ZMinimo + 1});
    Mirar(r);
    EXPECT_EQ(master().ray->InfoText->text, input().InteractText);
    Pulsar(r);
    EXPECT_EQ(master().ray->InfoText->text, "") << "the prompt clears at the press";
    // The player is at the arrival point by now, but control is checked only 2.1 s later, about
    // 3.4 s after the press.
    seconds(1.3f);
    EXPECT_LT(glm::length(master().transform().position() -
                          object("tribe.cuerda.llegada").transform().position()),
              0.2f);
    seconds(2.1f);
    // The test itself switched canMove off, so true here means the crossing turned it back on.
    EXPECT_TRUE(master().move->canMove);
    EXPECT_TRUE(master().ray->PuedeInteractuar);
    EXPECT_TRUE(find<ObjetoScript>("cuerda")->EnInventario) << "the rope stays";
}

} // namespace
