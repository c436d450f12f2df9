/*
 * Plays the inventory page with simulated mouse, touch and pad input and checks the slots, bullet
 * counts, held item, sounds and navigation that result. A test first fills the inventory, then
 * opens the page over stopped time, and only then drags or clicks, because the pointer positions
 * come from the laid-out slots. A table of drops covers how two items merge or swap; separate
 * tests cover the item in hand, equipping by click, a page closed in mid-drag and an item without
 * the usual components.
 */
#include "fixtures/game/player_scene.hpp"

#include "Objetos e Inventario/MunicionScript.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Player/IKPlayer.hpp"
#include "UI/InventoryCanvasScript.hpp"
#include "UI/UIInventoryScript.hpp"
#include "UI/UIInventorySlot.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using eng::GamepadButton;

class InventoryPageTest : public ::testing::Test {
protected:
    test::PlayerScene rig{"screen"};
    UIInventoryScript* page = &rig.get<UIInventoryScript>("inventoryPage");
    InventoryCanvasScript* pantalla = &rig.get<InventoryCanvasScript>("inventoryCanvas");
    eng::ui::EventSystem* events = nullptr;
    std::vector<std::string> logged;
    eng::Log::Sink oldSink;

    void SetUp() override {
        rig.start();
        events = &rig.get<eng::ui::EventSystem>("eventSystem");
        // The sink captures this fixture, so TearDown has to put the old one back before the
        // fixture is destroyed.
        oldSink =
            eng::Log::setSink([this](eng::LogLevel, const std::string& l) { logged.push_back(l); });
    }
    void TearDown() override {
        eng::Log::setSink(oldSink);
        // The time scale is global and open() leaves it at 0, which would freeze whatever test
        // runs next.
        eng::Time::setTimeScale(1);
    }

    UIInventorySlot& slot(int i) { return rig.get<UIInventorySlot>("slot" + std::to_string(i)); }
    int count(const std::string& id) { return rig.get<MunicionScript>(id).CantidadMunicion; }
    // Read through slot 0 whichever slot acts: a click on slot 1 is checked here too, so the slots
    // are expected to share their audio sources.
    eng::AudioSource& swapSound() { return *slot(0).swapSound; }
    eng::AudioSource& equipSound() { return *slot(0).equipSound; }

    // Asks for the free slot again before each item, so in an empty inventory the ids land in
    // slots 0, 1 and so on, in list order.
    void carry(std::initializer_list<const char*> ids) {
        for (const char* id : ids)
            rig.get<ObjetoScript>(id).GoToTheInv(rig.inv->SlotVacio());
    }
    // Counts slots from 1, unlike slot(i) and Slot[i]: hold(1) takes the item of slot 0, and
    // hold(0) empties the hands.
    void hold(int activeSlot) {
        rig.inv->ActiveSlot = activeSlot;
        rig.inv->ActualizarSlot();
        rig.inv->SetPose();
    }
    // Gives the id of the item in each slot, with an empty string for a free one, so a whole
    // layout can be compared in one check.
    std::vector<std::string> slots() const {
        std::vector<std::string> out;
        for (eng::GameObject* g : rig.inv->Slot)
            out.push_back(g ? g->id() : "");
        return out;
    }
    /// The screen opened on the inventory page over stopped time, laid out.
    void open() {
        eng::Time::setTimeScale(0);
        pantalla->PonerInventory();
        rig.screen->SetActive(true);
        rig.step(2);
    }
    // Takes the slot's world x and y directly as pointer coordinates, with no projection. It gives
    // the slot's current place, which changes while that slot is dragged.
    eng::Vec2 at(int i) {
        eng::Vec3 p = slot(i).transform().position();
        return {p.x, p.y};
    }

    // Hovers for one frame, presses, then moves in fifths of the way with a frame after each, so
    // the drag is seen as motion and not as a jump. At k = 5 the pointer is exactly on the target
    // before the release.
    void mouseDrag(int from, int to) {
        rig.device.setMousePosition(at(from));
        rig.step();
        rig.device.press(eng::MouseButton::Left);
        rig.step();
        // Both ends are fixed before the loop, so a slot that travels with the pointer cannot bend
        // the path.
        eng::Vec2 a = at(from), b = at(to);
        for (int k = 1; k <= 5; ++k) {
            rig.device.setMousePosition(a + (b - a) * (float(k) / 5));
            rig.step();
        }
        rig.device.release(eng::MouseButton::Left);
        rig.step(2);
    }
    void touchDrag(int from, int to) {
        eng::Vec2 a = at(from), b = at(to);
        // The same finger id, 7, has to run through down, moves and up for them to count as one
        // touch. There is no hover frame, as a finger has no position before it lands.
        rig.device.touchDown(7, a);
        rig.step();
        for (int k = 1; k <= 5; ++k) {
            rig.device.touchMove(7, a + (b - a) * (float(k) / 5));
            rig.step();
        }
        rig.device.touchUp(7);
        rig.step(2);
    }

    // Stays at -1 until a test first uses the pad; the closing test reads this to know whether
    // there is a pad button to release.
    int pad = -1;
    void usePad() {
        if (pad < 0) pad = rig.device.connectPad(eng::GamepadKind::Xbox);
        rig.device.tap(pad, GamepadButton::DpadUp);
        rig.step();
    }
    /// Selects slot `from`, holds confirm and pushes the stick for `frames` frames.
    void padPush(int from, GamepadButton dir, int frames) {
        usePad();
        // Set after usePad(), since its DpadUp tap is navigation input and could move the
        // selection away.
        events->setSelectedGameObject(&slot(from).gameObject());
        rig.device.press(pad, GamepadButton::East);
        rig.step();
        rig.device.press(pad, dir);
        rig.step(frames);
        // East stays held on return, so the drag is still running: padDrag releases it to drop,
        // while the closing test takes the page away first.
        rig.device.release(pad, dir);
    }
    /// Slots sit 260 units apart, 4 units a frame: 65 frames reach the neighbour.
    void padDrag(int from, GamepadButton dir) {
        padPush(from, dir, 65);
        rig.device.release(pad, GamepadButton::East);
        rig.step(2);
    }
};

// ---- drops ---------------------------------------------------------------------------------

enum class How { Mouse, Touch, Pad };
// One drop with its starting state and its expected outcome. In slotsAfter an empty string stands
// for a free slot, and the list has to cover all four slots.
struct Drop {
    const char* name;
    How how;
    std::vector<const char*> carried; // into slots 0, 1, ...
    // Overrides the bullets of the named boxes before the page opens; boxes not named keep the
    // count the scene gives them.
    std::vector<std::pair<const char*, int>> counts;
    int from, to; // the dragged slot and the one it lands on
    std::vector<std::string> slotsAfter;
    std::vector<std::pair<const char*, int>> countsAfter;
};
// GoogleTest finds this by its name and prints the row's title in failures instead of the raw
// bytes of the struct.
void PrintTo(const Drop& d, std::ostream* os) {
    *os << d.name;
}

class DropTable : public InventoryPageTest, public ::testing::WithParamInterface<Drop> {};

// Plays one row and checks its own outcome, then the state that has to hold after every drop,
// whether it merged, swapped or changed nothing.
TEST_P(DropTable, ResolvesAndRefreshes) {
    const Drop& c = GetParam();
    for (const char* id : c.carried)
        carry({id});
    for (auto [id, n] : c.counts)
        rig.get<MunicionScript>(id).CantidadMunicion = n;
    open();
    if (c.how == How::Mouse) mouseDrag(c.from, c.to);
    if (c.how == How::Touch) touchDrag(c.from, c.to);
    // The pad takes a direction and not a target, and padDrag travels one slot's distance, so pad
    // rows must name neighbouring slots.
    if (c.how == How::Pad)
        padDrag(c.from,
                c.to > c.from ? GamepadButton::LeftStickRight : GamepadButton::LeftStickLeft);
    EXPECT_EQ(slots(), c.slotsAfter);
    for (auto [id, n] : c.countsAfter)
        EXPECT_EQ(count(id), n) << id;
    EXPECT_TRUE(swapSound().isPlaying()) << "every resolved drop sounds";
    // The slots' own state must follow the inventory, and whatever the drag changed on them must
    // be back: parent, raycast target and, on the page, the drag flag and navigation.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slot(i).slotActivo, rig.inv->Slot[size_t(i)] != nullptr);
        EXPECT_EQ(slot(i).btn->interactable, slot(i).slotActivo)
            << "an emptied slot is not clickable";
        EXPECT_EQ(slot(i).transform().parent(), slot(i).originalParent);
        EXPECT_TRUE(slot(i).img->raycastTarget);
    }
    EXPECT_FALSE(page->Arrastrando);
    EXPECT_TRUE(events->sendNavigationEvents);
    // Each item stores the index of its slot, which must be right both for those that moved and
    // for those that stayed.
    for (int i = 0; i < 4; ++i)
        if (eng::GameObject* g = rig.inv->Slot[size_t(i)]) {
            EXPECT_EQ(g->get<ObjetoScript>()->puestoActual, i) << g->id();
        }
}

// Two boxes of one kind merge up to the box size, 30 for the caja boxes and 100 for the rifle
// ones: 25 + 10 gives 30 and leaves 5, 90 + 40 gives 100 and leaves 30. A giver left with 0 loses
// its slot, as in 5 + 10 = 15. With mouse and touch the target receives; with the pad the dragged
// box does. A full or overfull target takes nothing and nothing moves, while a target with 0
// bullets is swapped, as are items of different kinds.
const Drop kDrops[] = {
    {"ten onto twentyfive",
     How::Mouse,
     {"caja25", "caja10"},
     {},
     1,
     0,
     {"caja25", "caja10", "", ""},
     {{"caja25", 30}, {"caja10", 5}}},
    {"ten onto a full box",
     How::Mouse,
     {"caja25", "caja10"},
     {{"caja25", 30}},
     1,
     0,
     {"caja25", "caja10", "", ""},
     {{"caja25", 30}, {"caja10", 10}}},
    {"ten onto an empty box swaps",
     How::Mouse,
     {"caja25", "caja10"},
     {{"caja25", 0}},
     1,
     0,
     {"caja10", "caja25", "", ""},
     {{"caja25", 0}, {"caja10", 10}}},
    {"ten onto five by mouse: the target keeps fifteen",
     How::Mouse,
     {"caja5", "caja10"},
     {},
     1,
     0,
     {"caja5", "", "", ""},
     {{"caja5", 15}, {"caja10", 0}}},
    {"ten onto five by touch",
     How::Touch,
     {"caja5", "caja10"},
     {},
     1,
     0,
     {"caja5", "", "", ""},
     {{"caja5", 15}, {"caja10", 0}}},
    {"ten onto five by pad: the dragged box keeps fifteen",
     How::Pad,
     {"caja10", "caja5"},
     {},
     0,
     1,
     {"caja10", "", "", ""},
     {{"caja10", 15}, {"caja5", 0}}},
    {"ten onto twentyfive by pad: the dragged box receives",
     How::Pad,
     {"caja10", "caja25"},
     {},
     0,
     1,
     {"caja10", "caja25", "", ""},
     {{"caja10", 30}, {"caja25", 5}}},
    {"rifle ninety onto forty",
     How::Mouse,
     {"rifle40", "rifle90"},
     {},
     1,
     0,
     {"rifle40", "rifle90", "", ""},
     {{"rifle40", 100}, {"rifle90", 30}}},
    {"rifle forty onto ninety by pad",
     How::Pad,
     {"rifle90", "rifle40"},
     {},
     0,
     1,
     {"rifle90", "rifle40", "", ""},
     {{"rifle90", 100}, {"rifle40", 30}}},
    {"mixed kinds swap",
     How::Mouse,
     {"caja10", "rifle40"},
     {},
     1,
     0,
     {"rifle40", "caja10", "", ""},
     {{"caja10", 10}, {"rifle40", 40}}},
    {"stone and lamp swap by pad",
     How::Pad,
     {"piedra", "lampara"},
     {},
     0,
     1,
     {"lampara", "piedra", "", ""},
     {}},
    {"stone and lamp swap by touch",
     How::Touch,
     {"piedra", "lampara"},
     {},
     1,
     0,
     {"lampara", "piedra", "", ""},
     {}},
    {"a box over its size gives nothing",
     How::Mouse,
     {"caja25", "caja10"},
     {{"caja25", 35}},
     1,
     0,
     {"caja25", "caja10", "", ""},
     {{"caja25", 35}, {"caja10", 10}}},
};
// Each row of kDrops becomes a test of its own, so a new case needs a new row and nothing else.
INSTANTIATE_TEST_SUITE_P(Drops, DropTable, ::testing::ValuesIn(kDrops));

// ---- the held item through drops -----------------------------------------------------------

TEST_F(InventoryPageTest, TheHeldItemFollowsASwapAndAHeldBoxGivenAwayEmptiesTheHands) {
    carry({"piedra", "lampara", "caja5", "caja10"});
    hold(1);
    open();
    mouseDrag(0, 1);
    EXPECT_EQ(slots(), (std::vector<std::string>{"lampara", "piedra", "caja5", "caja10"}));
    EXPECT_EQ(rig.inv->ActiveSlot, 2) << "the held stone moved to slot 2";
    EXPECT_EQ(rig.inv->currentObj, &rig.obj("piedra"));
    mouseDrag(1, 0); // the stone as receiver goes back
    EXPECT_EQ(rig.inv->ActiveSlot, 1);

    // The held box of 10 gives all its bullets to the box of 5: the hands are empty.
    hold(4);
    ASSERT_EQ(rig.inv->currentObj, &rig.obj("caja10"));
    // 5 + 10 stays under the box size, so the held box is left with 0 and loses its slot. The item
    // in hand has to go with it.
    mouseDrag(3, 2);
    EXPECT_EQ(count("caja5"), 15);
    EXPECT_EQ(slots(), (std::vector<std::string>{"piedra", "lampara", "caja5", ""}));
    EXPECT_EQ(rig.inv->ActiveSlot, 0);
    EXPECT_EQ(rig.inv->currentObj, nullptr);
    EXPECT_EQ(rig.get<IKPlayer>("player").RHandState, 0) << "no hand keeps the box's pose";
    EXPECT_FALSE(rig.obj("caja10").activeSelf());
    // The swaps above mix stone, lamp and boxes, and none of those pairs may be reported as an
    // item without its components.
    for (const std::string& l : logged)
        EXPECT_EQ(l.find("ERROR"), std::string::npos) << l;
}

TEST_F(InventoryPageTest, ABoxGivenAwayFromBehindKeepsTheHeldItemInHand) {
    carry({"caja5", "caja10", "lampara"});
    hold(3);
    open();
    // The box in slot 1 gives its 10 bullets away and frees the slot, so the lamp moves from index
    // 2 to 1 and ActiveSlot must go from 3 to 2 without a change of item.
    mouseDrag(1, 0);
    EXPECT_EQ(slots(), (std::vector<std::string>{"caja5", "lampara", "", ""}));
    EXPECT_EQ(rig.inv->ActiveSlot, 2) << "the lamp, compacted down, is still in hand";
    EXPECT_EQ(rig.inv->currentObj, &rig.obj("lampara"));
    EXPECT_TRUE(slot(1).ViñetaSeleccionada->activeSelf());
    EXPECT_FALSE(slot(0).ViñetaSeleccionada->activeSelf());
}

// ---- equipping by click ---------------------------------------------------------------------

TEST_F(InventoryPageTest, ClickEquipsOnlyWhenSelectedUndraggedAndAllowed) {
    carry({"piedra", "lampara"});
    open();
    struct Case {
        const char* name;
        bool selected, dragging, allowed;
        bool equips;
    };
    // The first row meets all three conditions and each later row breaks just one, so a failure
    // points at the condition that was ignored.
    const Case cases[] = {{"selected", true, false, true, true},
                          {"not the selection", false, false, true, false},
                          {"while dragging", true, true, true, false},
                          {"equipping not allowed", true, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty hands and a silent source before each row, or the equip of an earlier row could
        // pass for this one's.
        hold(0);
        equipSound().stop();
        events->setSelectedGameObject(c.selected ? &slot(1).gameObject() : nullptr);
        page->Arrastrando = c.dragging;
        rig.inv->PuedeEquipar = c.allowed;
        // Called directly and not through the pointer, so that a real click cannot change the
        // selection or the drag flag set above.
        slot(1).Click();
        EXPECT_EQ(rig.inv->ActiveSlot, c.equips ? 2 : 0);
        EXPECT_EQ(equipSound().isPlaying(), c.equips);
    }
    page->Arrastrando = false;
    rig.inv->PuedeEquipar = true;

    // By mouse: another slot takes its item with the sound, the held slot empties silently.
    auto clickSlot = [&](int i) {
        rig.device.setMousePosition(at(i));
        rig.step();
        rig.device.tap(eng::MouseButton::Left);
        rig.step(2);
    };
    hold(0);
    equipSound().stop();
    clickSlot(0);
    EXPECT_EQ(rig.inv->ActiveSlot, 1);
    EXPECT_EQ(rig.inv->currentObj, &rig.obj("piedra"));
    EXPECT_TRUE(slot(0).ViñetaSeleccionada->activeSelf());
    EXPECT_TRUE(equipSound().isPlaying());
    // Stopped here, or the sound of the first click would still be playing when the second is
    // checked for silence.
    equipSound().stop();
    clickSlot(0);
    EXPECT_EQ(rig.inv->ActiveSlot, 0);
    EXPECT_FALSE(equipSound().isPlaying()) << "putting away is silent";
    EXPECT_FALSE(slot(0).ViñetaSeleccionada->activeSelf());

    // Carrying the nun: clicks do nothing, drags still rearrange.
    rig.inv->PuedeEquipar = false;
    clickSlot(1);
    EXPECT_EQ(rig.inv->ActiveSlot, 0);
    mouseDrag(1, 0);
    EXPECT_EQ(slots(), (std::vector<std::string>{"lampara", "piedra", "", ""}));
}

TEST_F(InventoryPageTest, EmptySlotsCannotBeClickedAndTheButtonsBelowLinkUpToTheSlots) {
    carry({"piedra"});
    open();
    EXPECT_TRUE(slot(0).btn->interactable);
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(slot(i).btn->interactable) << i;
        EXPECT_FALSE(slot(i).img->enabled()) << i;
    }
    const char* tabs[] = {"tabMapa", "tabInventario", "tabRegistro"};
    const char* up[] = {"slot3", "slot3", "slot2"};
    for (int i = 0; i < 3; ++i) {
        // Only slot 0 holds an item, so these links lead to empty slots: they must not depend on
        // what is carried.
        eng::ui::Navigation nav = rig.get<eng::ui::Button>(tabs[i]).navigation();
        EXPECT_EQ(nav.selectOnUp, &rig.get<eng::ui::Button>(up[i])) << tabs[i];
    }
}

// ---- closing mid-drag ----------------------------------------------------------------------

TEST_F(InventoryPageTest, ClosingThePageMidDragPutsEverythingBack) {
    carry({"piedra", "lampara"});
    open();
    // startDrag must leave the drag running, and close takes the page away with the button still
    // held.
    struct Case {
        const char* name;
        std::function<void()> startDrag;
        std::function<void()> close;
    };
    // The pad case pushes for 20 frames, 80 units at 4 a frame, well short of the 260 to the
    // neighbour. The mouse case moves 60 units, enough for the drag to begin.
    const Case cases[] = {
        {"pad drag, page switched", [&] { padPush(0, GamepadButton::LeftStickRight, 20); },
         [&] { pantalla->PonerMapa(); }},
        {"mouse drag, screen closed",
         [&] {
             rig.device.setMousePosition(at(0));
             rig.step();
             rig.device.press(eng::MouseButton::Left);
             rig.step();
             rig.device.setMousePosition(at(0) + eng::Vec2(60, 0));
             rig.step(2);
         },
         [&] { rig.screen->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.startDrag();
        ASSERT_TRUE(page->Arrastrando);
        // A dragged slot hangs under another parent. Without this check the ones after closing
        // would also pass for a drag that never began.
        ASSERT_NE(slot(0).transform().parent(), slot(0).originalParent);
        c.close();
        rig.step();
        EXPECT_FALSE(page->Arrastrando);
        EXPECT_FALSE(slot(0).isBeingDraggedWithGamepad);
        EXPECT_TRUE(events->sendNavigationEvents) << "the pad can reach the next answers";
        EXPECT_EQ(slot(0).transform().parent(), slot(0).originalParent);
        EXPECT_EQ(slot(0).transform().localPosition(), slot(0).OriginalPos);
        EXPECT_TRUE(slot(0).img->raycastTarget);
        EXPECT_TRUE(slot(0).btn->interactable);
        // The button comes up only after the page has closed, and this late release must not be
        // taken as a drop.
        rig.device.release(eng::MouseButton::Left);
        if (pad >= 0) rig.device.release(pad, GamepadButton::East);
        rig.step();
        EXPECT_EQ(slots(), (std::vector<std::string>{"piedra", "lampara", "", ""}))
            << "a cut drag drops nothing";
        // Opens the page again for the next case, which also drags slot 0 and expects the same two
        // items.
        rig.screen->SetActive(true);
        pantalla->PonerInventory();
        rig.step(2);
    }
}

// ---- failures ------------------------------------------------------------------------------

TEST_F(InventoryPageTest, AnItemWithNeitherItemComponentIsLoggedAndStillSwapped) {
    carry({"piedra"});
    // Written straight into the inventory, because carry() needs an ObjetoScript and this object
    // has none.
    rig.inv->Slot[1] = &rig.obj("cosa");
    open();
    mouseDrag(0, 1);
    EXPECT_EQ(slots(), (std::vector<std::string>{"cosa", "piedra", "", ""}));
    // The message carries the object's name, Cosa, and not its id, cosa.
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "ERROR, EL OBJETO: Cosa NO TIENE OBJETOSCRIPT NI OBJETOMUNICIONSCRIPT"),
              logged.end());
    EXPECT_EQ(rig.get<ObjetoScript>("piedra").puestoActual, 1);
}

} // namespace
