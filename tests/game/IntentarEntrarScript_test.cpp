// A locked house door on the main scene: a knock, a remark one time in two, nothing for 2.5 s.
#include "door_rig.hpp"

#include "Interiores/IntentarEntrarScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "UI/DialogScript.hpp"

#include "engine/core/random.hpp"
#include "engine/ui/text.hpp"

#include <set>

namespace {

class LockedDoorTest : public test::DoorRig {
protected:
    IntentarEntrarScript& door() { return *find<IntentarEntrarScript>("locked.sa.locked0"); }
    DialogScript& dialog() { return *find<DialogScript>("dialogBox"); }
};

TEST_F(LockedDoorTest, AKnockAndThenNothingForTwoAndAHalfSeconds) {
    step(2);
    Pulsar(door());
    EXPECT_TRUE(door().doOnce);
    // Whatever the first knock may have said is wiped, so an empty sentence further down can only
    // mean that the second press wrote nothing.
    dialog().LimpiarDialogo();
    // The two waits straddle the limit: 0.1 s short of Espera the door must still refuse, and 0.2
    // s later, 0.1 s past it, the flag must have dropped.
    seconds(IntentarEntrarScript::Espera - 0.1f);
    master().ray->InfoText->text = "x";
    Pulsar(door());
    EXPECT_EQ(master().ray->InfoText->text, "") << "NoInteraccion while it waits";
    EXPECT_TRUE(dialog().sentencia.empty()) << "no knock, no remark";
    seconds(0.2f);
    EXPECT_FALSE(door().doOnce) << "puedeVolver ran 2.5 s after the knock";
    Pulsar(door());
    EXPECT_TRUE(door().doOnce);
}

TEST_F(LockedDoorTest, AboutEveryOtherKnockOffersOneOfTheTenRemarksInTheLanguage) {
    step(2);
    // A fixed seed makes the sequence of draws repeatable, so the bounds below do not fail by
    // chance from run to run.
    eng::Random::seed(11);
    std::set<std::string> vistas;
    int conLinea = 0;
    const int golpes = 60;
    for (int i = 0; i < golpes; ++i) {
        dialog().LimpiarDialogo();
        Pulsar(door());
        if (!dialog().sentencia.empty()) {
            ++conLinea;
            vistas.insert(dialog().sentencia);
        }
        // Each round outlasts the wait by a small margin, otherwise the next press would be
        // refused and counted as a knock without a remark.
        seconds(IntentarEntrarScript::Espera + 0.05f);
    }
    // With 60 knocks the count must lie strictly between 15 and 45, a wide band around the 30
    // expected from one in two.
    EXPECT_GT(conLinea, golpes / 4);
    EXPECT_LT(conLinea, golpes * 3 / 4);
    ASSERT_EQ(door().dialogos.size(), 10u);
    EXPECT_EQ(door().dialogos[3], "No response...") << "English, the scene's language";
    for (const std::string& s : vistas) {
        bool conocida = false;
        for (const std::string& d : door().dialogos)
            conocida = conocida || s.find(d) != std::string::npos;
        EXPECT_TRUE(conocida) << s;
    }
}

} // namespace
