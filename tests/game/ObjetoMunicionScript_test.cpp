// Ammunition boxes as items: picking one up merges it into the first carried box of its kind
// when all of its bullets fit, tops that box up and stores the rest otherwise, refuses on a
// full inventory; the carried pose after a load; the log line of a lost held item.
#include "fixtures/game/armas_scene.hpp"

#include "engine/physics/collider.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ObjetoMunicion, PickingABoxMergesTopsUpOrRefusesAsTheCarriedBoxesAllow) {
    struct Case {
        const char* what;
        int carried; // bullets in the first carried box (caja1), capacity 30
        bool full;   // the other slots taken: revolver, rifle, caja3 with 5
        bool pickable;
        int picked; // bullets in the box looked at (caja2)
        int carriedAfter, pickedAfter;
        bool pickedGone;    // deactivated into the carried box
        bool pickedStored;  // in a slot of its own
        const char* prompt; // "pick", "full" or "" (nothing)
    } cases[] = {
        {"fits whole", 20, false, true, 10, 30, 0, true, false, "pick"},
        {"tops up, stores the rest", 25, false, true, 10, 30, 5, false, true, "pick"},
        {"full inventory, first box has no room", 25, true, true, 10, 25, 10, false, false, "full"},
        {"full inventory, fits whole", 20, true, true, 10, 30, 0, true, false, "pick"},
        {"not pickable still merges", 20, false, false, 10, 30, 0, true, false, "pick"},
        {"not pickable, no room", 25, false, false, 10, 25, 10, false, false, ""},
    };
    for (const Case& c : cases) {
        test::ArmasScene r;
        r.caja("caja1").CantidadMunicion = 30; // full while caja3 goes in after it
        r.caja("caja2").CantidadMunicion = c.picked;
        r.caja("caja3").CantidadMunicion = 5;
        r.item("caja2").PuedeSerRecogido = c.pickable;
        r.start();
        r.useKeyboard();
        r.pick("caja1");
        r.pick("caja3");
        r.caja("caja1").CantidadMunicion = c.carried;
        if (c.full)
            for (const char* id : {"revolver", "rifle"})
                r.pick(id);
        auto& box = r.get<ObjetoMunicionScript>("caja2");
        r.input->clickOnce = false;
        box.Interaction();
        r.inv->GenerateText();
        r.input->GenerateText();
        const std::string expected = std::string(c.prompt) == "pick"   ? r.input->PickText
                                     : std::string(c.prompt) == "full" ? r.inv->FullString
                                                                       : "";
        EXPECT_EQ(r.info->text, expected) << c.what;
        r.input->clickOnce = true;
        box.Interaction();
        EXPECT_EQ(r.caja("caja1").CantidadMunicion, c.carriedAfter) << c.what;
        EXPECT_EQ(r.caja("caja2").CantidadMunicion, c.pickedAfter) << c.what;
        EXPECT_EQ(!r.obj("caja2").activeSelf() && !box.EnInventario, c.pickedGone) << c.what;
        EXPECT_EQ(r.slots()[2] == "caja2", c.pickedStored) << c.what;
        EXPECT_EQ(box.EnInventario, c.pickedStored) << c.what;
        EXPECT_EQ(r.caja("caja3").CantidadMunicion, 5) << c.what << ": later boxes untouched";
    }
}

TEST(ObjetoMunicion, ABoxLoadedAsCarriedLiesUnderTheInventoryPointWithItsColliderOff) {
    test::ArmasScene r;
    ObjetoScript& box = r.item("caja1");
    box.EnInventario = true; // as a save file restores it, still where it lay
    box.puestoActual = 0;
    r.inv->Slot[0] = &r.obj("caja1");
    r.start();
    EXPECT_EQ(box.transform().parent(), &r.inv->InvPoint->transform());
    EXPECT_TRUE(eng::math::approximately(box.transform().localPosition(), box.NewObjPos));
    EXPECT_EQ(box.tag(), "Municion1");
    EXPECT_FALSE(r.obj("caja1").get<eng::Collider>()->enabled());
}

TEST(ObjetoMunicion, UsingUpABoxBehindALostHeldItemLogsTheBoxesOwnLine) {
    test::ArmasScene r;
    r.start();
    r.useKeyboard();
    r.pick("caja1");
    r.pick("revolver");
    r.key(eng::Key::Digit2);
    r.inv->currentObj = nullptr; // the held item vanished
    r.item("caja1").ConsumirObjetoFondo();
    EXPECT_TRUE(r.saidLine(
        "NO SE ENCONTRO EN QUE PUESTO QUEDO EL OBJETO ACTUAL DESPUES DE CONSUMIR UN OBJETO"));
    EXPECT_FALSE(r.saidLine("O EL OBJETO ACTUAL ERA NULL"));
}

} // namespace
