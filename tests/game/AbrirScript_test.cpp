// Openables, fires and draggable props as the ray reaches them: the locked door's replies, the
// unlock with the held key, opening and closing with the hand on the handle, full hands; the
// fire lit only with the lamp in the hands, once; the prop dragged with the view and let go.
#include "fixtures/game/armas_scene.hpp"

#include "Objetos e Inventario/AbrirScript.hpp"
#include "Objetos e Inventario/ArrastreScript.hpp"
#include "Objetos e Inventario/PrenderCandelaScript.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

using eng::Key;

namespace {

/// One frame of the ray on `target`: its Interaction with the action pressed or not.
template <typename T> void reach(test::ArmasScene& r, T& target, bool press) {
    // Both outputs are primed with known values before the call. "stale" lets a test tell a text
    // that was never written from one that was cleared to "", and crosshair/0 shows whether
    // Interaction picked another sprite.
    r.info->text = "stale";
    r.crosshair->sprite.name = "crosshair/0";
    // The click flag is set by hand and Interaction is called directly, with no frame in between.
    // It goes back to false afterwards, so one press cannot leak into the frames a test steps
    // later.
    r.input->clickOnce = press;
    target.Interaction();
    r.input->clickOnce = false;
}

TEST(Abrir, TheDoorAnswersByLockHandsAndKey) {
    struct Case {
        const char* what;
        bool unlocked, rattle;
        const char* held; // the item in the hands, or null
        bool bothHands;
        const char* text; // "open", "full", "stale" (not written) or "" (cleared)
        const char* crosshair;
        bool unlockedAfter, openAfter, rattled, keyGone;
    } cases[] = {
        {"locked, empty hands", false, true, nullptr, false, "stale", "crosshair/1", false, false,
         true, false},
        {"locked, no rattle", false, false, nullptr, false, "", "crosshair/0", false, false, false,
         false},
        {"locked, another item", false, true, "piedra", false, "stale", "crosshair/1", false, false,
         true, false},
        {"locked, the key held", false, true, "llave", false, "stale", "crosshair/1", true, false,
         false, true},
        {"unlocked", true, true, nullptr, false, "open", "crosshair/5", true, true, false, false},
        {"hands full", true, true, nullptr, true, "full", "crosshair/0", true, false, false, false},
    };
    // Each row gets its own scene, because locks, slots and sounds would otherwise carry over. The
    // same door is reached twice: first without a press, to check the prompt, then with one, to
    // check what the use changed.
    for (const Case& c : cases) {
        test::ArmasScene r{"objetos"};
        AbrirScript& door = r.get<AbrirScript>("puerta");
        door.puedeSerAbierto = c.unlocked;
        // The rattle sound is all that separates the first two rows. With it, the locked door
        // leaves the text alone and shows crosshair/1; without it, the text is cleared and the
        // crosshair stays at 0.
        if (!c.rattle) door.intentarAbrirSound = nullptr;
        r.start();
        r.useKeyboard();
        r.pick("llave");
        r.pick("piedra");
        // The pick order fixes the slots: llave is in the first and piedra in the second. With a
        // null held item neither key is pressed, so the key is carried but not in the hands, and
        // the door must stay locked.
        if (c.held) r.key(std::string(c.held) == "llave" ? Key::Digit1 : Key::Digit2);
        if (c.bothHands) r.ik->ManosOcupadas = true;
        reach(r, door, false);
        // The expected prompts are read from the components after GenerateText instead of being
        // spelled out here, so a row only names which prompt it wants.
        r.input->GenerateText();
        r.ik->GenerateText();
        const std::string text = std::string(c.text) == "open"   ? r.input->InteractOpen
                                 : std::string(c.text) == "full" ? r.ik->ManosOcupadasString
                                                                 : c.text;
        EXPECT_EQ(r.info->text, text) << c.what;
        EXPECT_EQ(r.crosshair->sprite.name, c.crosshair) << c.what;
        reach(r, door, true);
        // In the key row this press turns puedeSerAbierto true but leaves Abierto false: unlocking
        // does not also open the door.
        EXPECT_EQ(door.puedeSerAbierto, c.unlockedAfter) << c.what;
        EXPECT_EQ(door.Abierto, c.openAfter) << c.what;
        EXPECT_EQ(r.get<eng::AudioSource>("traqueteo").isPlaying(), c.rattled) << c.what;
        // Both sides are booleans: the first slot holds llave exactly when the key was not used
        // up. With piedra in the hands, for example, llave must still be there.
        EXPECT_EQ(r.slots()[0] == "llave", !c.keyGone) << c.what;
        if (c.keyGone) {
            EXPECT_TRUE(r.get<eng::AudioSource>("desbloqueo").isPlaying());
            EXPECT_EQ(r.inv->ActiveSlot, 0) << "the key used up empties the hands";
        }
    }
}

TEST(Abrir, EachUseTogglesTheDoorWithTheHandFollowingTheHandle) {
    test::ArmasScene r{"objetos"};
    AbrirScript& door = r.get<AbrirScript>("puerta");
    // Unlocked from the start, so the first press already opens the door.
    door.puedeSerAbierto = true;
    r.start();
    reach(r, door, true);
    EXPECT_TRUE(door.Abierto);
    EXPECT_EQ(r.ik->RHandState, 1);
    EXPECT_EQ(r.ik->RHandTarget->transform().parent(), &r.obj("manija").transform())
        << "the hand follows the handle";
    EXPECT_TRUE(r.get<eng::AudioSource>("puerta").isPlaying());
    // The second use comes a second after the first, not in the same frame, and the same call must
    // now close the door.
    r.seconds(1);
    reach(r, door, true);
    EXPECT_FALSE(door.Abierto);
}

TEST(PrenderCandela, OnlyTheLampInTheHandsLightsTheFireAndOnlyOnce) {
    struct Case {
        const char* what;
        const char* held; // null: empty hands
        bool offered;
    } cases[] = {{"the lamp held", "lampara", true},
                 {"the lamp carried, a stone held", "piedra", false},
                 {"empty hands (the second lamp entry is empty)", nullptr, false}};
    // The lamp is picked first and the stone second, so all three rows carry the lamp and differ
    // only in what the hands hold.
    for (const Case& c : cases) {
        test::ArmasScene r{"objetos"};
        r.start();
        r.useKeyboard();
        r.pick("lampara");
        r.pick("piedra");
        if (c.held) r.key(std::string(c.held) == "lampara" ? Key::Digit1 : Key::Digit2);
        PrenderCandelaScript& fire = r.get<PrenderCandelaScript>("fuego");
        reach(r, fire, false);
        // The text was primed with "stale", so an empty string here proves that the fire cleared
        // it and did not merely stay silent.
        EXPECT_EQ(r.info->text, c.offered ? "Press <sprite=0> to ignite this fire" : "") << c.what;
        reach(r, fire, true);
        // The press is made in the refused rows too, so an unlit flame there shows that the use
        // itself was rejected, not just the prompt withheld.
        EXPECT_EQ(r.obj("llama").activeSelf(), c.offered) << c.what;
        if (!c.offered) continue;
        EXPECT_TRUE(r.get<eng::AudioSource>("fuego").isPlaying());
        // The lamp is still in the hands for this third call, so the refusal can only come from
        // the fire being lit already.
        reach(r, fire, false);
        EXPECT_EQ(r.info->text, "") << "a lit fire refuses";
    }
}

TEST(Arrastre, HoldingTheButtonCarriesThePropWithTheViewAndReleasingDropsIt) {
    test::ArmasScene r{"objetos"};
    r.start();
    r.useKeyboard();
    ArrastreScript& prop = r.get<ArrastreScript>("baul");
    eng::Rigidbody& body = r.get<eng::Rigidbody>("baul");
    // The real device button is held here, unlike in reach. Interaction is called once, and in the
    // frames after that only the held button keeps the prop attached.
    r.device.press(eng::MouseButton::Left);
    r.step(2);
    prop.Interaction();
    EXPECT_EQ(r.info->text, r.input->KepPres + "to drag this");
    // While dragged, the prop is a child of the camera object and its body's position is frozen;
    // letting go must undo both, back to props and FreezeNone.
    EXPECT_EQ(prop.transform().parent(), &r.camObj->transform());
    EXPECT_EQ(body.constraints, eng::FreezePosition);
    r.step(3);
    EXPECT_EQ(prop.transform().parent(), &r.camObj->transform()) << "held: stays with the view";
    // The world position is taken before the release, because the parent changes afterwards. The
    // 0.2 tolerance leaves room for movement in the two steps that follow.
    const eng::Vec3 where = prop.transform().position();
    r.device.release(eng::MouseButton::Left);
    r.step(2);
    EXPECT_EQ(prop.transform().parent(), &r.obj("props").transform());
    EXPECT_EQ(body.constraints, eng::FreezeNone);
    EXPECT_LT(eng::math::distance(prop.transform().position(), where), 0.2f) << "let go there";
}

TEST(WorldObjects, EveryPlacedOpenableFireAndPropIsWhereTheRayCanReachIt) {
    test::GameScene main("main");
    const int capa = eng::Layers::NameToLayer("Interactable");
    int placed = 0;
    for (eng::GameObject* g : main.scene().allObjects()) {
        // An object with at least one of the three scripts is checked; the rest of the scene is
        // skipped.
        if (!g->get<AbrirScript>() && !g->get<PrenderCandelaScript>() && !g->get<ArrastreScript>())
            continue;
        ++placed;
        EXPECT_EQ(g->tag(), "Interactable") << g->id();
        EXPECT_EQ(g->layer(), capa) << g->id();
        EXPECT_NE(g->get<eng::Collider>(), nullptr) << g->id();
    }
    // Without this lower bound the test would pass on a scene where the loop found nothing. It is
    // a minimum, 6 + 6 + 2 = 14, so adding more objects does not break it.
    EXPECT_GE(placed, 14) << "six chests, six crates and the tribe's two fires";
}

} // namespace
