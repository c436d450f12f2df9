/*
 * Feeds pointer, touch and navigation input to a small UI frame by frame and checks who is hit,
 * which events arrive in which order, and what ends up selected or clicked. Pointer events are
 * journalled by a recording component into one list shared by the objects of a test, while button
 * clicks are counted in tallies. Holds, repeats and releases depend on what the frame before saw,
 * so the empty frames between inputs are part of the sequences. Tests that read the journal clear
 * it first.
 */
#include "engine/ui/canvas_walk.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace uitest;
using eng::GameObject;

namespace {

/// Journals every pointer event it gets as "object:event".
class Recorder : public eng::Behaviour,
                 public ui::PointerEnterHandler,
                 public ui::PointerExitHandler,
                 public ui::PointerDownHandler,
                 public ui::PointerUpHandler,
                 public ui::PointerClickHandler,
                 public ui::InitializePotentialDragHandler,
                 public ui::BeginDragHandler,
                 public ui::DragHandler,
                 public ui::EndDragHandler,
                 public ui::DropHandler,
                 public ui::ScrollHandler {
    // Taking on the whole set of handlers makes an object with this component a target for
    // presses, drags, drops and scrolling alike, so the journal shows how these interleave.
    ENG_COMPONENT(Recorder)
public:
    // Makes Ping callable by name, which the scene binding in the button test relies on.
    static void Reflect(eng::ClassBuilder<Recorder>& c) { c.method("Ping", &Recorder::Ping); }
    void Ping() { note("ping"); }
    // The object's name goes in front so that one journal can show the order of events across
    // several objects.
    void note(const char* what) { journal().push_back(name() + ":" + what); }
    void OnPointerEnter(ui::PointerEventData&) override { note("enter"); }
    void OnPointerExit(ui::PointerEventData&) override { note("exit"); }
    void OnPointerDown(ui::PointerEventData&) override { note("down"); }
    void OnPointerUp(ui::PointerEventData&) override { note("up"); }
    void OnPointerClick(ui::PointerEventData&) override { note("click"); }
    void OnInitializePotentialDrag(ui::PointerEventData&) override { note("potential"); }
    void OnBeginDrag(ui::PointerEventData& e) override {
        note("begin");
        // Kept so a test can tell whether a drag starts from the press point or from where the
        // pointer is when the threshold is passed.
        beginAt = e.position;
    }
    void OnDrag(ui::PointerEventData& e) override {
        note("drag");
        lastDrag = e.position;
    }
    void OnEndDrag(ui::PointerEventData&) override { note("end"); }
    void OnDrop(ui::PointerEventData&) override { note("drop"); }
    void OnScroll(ui::PointerEventData&) override { note("scroll"); }
    // Positions of the latest begin and drag events; both stay at zero until a drag starts.
    Vec2 beginAt{0}, lastDrag{0};
};
ENG_REGISTER(Recorder)
ENG_REGISTER(uitest::Tally)

/// A click handler that throws, beside the button it sits with.
class BrokenClick : public eng::Behaviour, public ui::PointerClickHandler {
    ENG_COMPONENT(BrokenClick)
public:
    static void Reflect(eng::ClassBuilder<BrokenClick>&) {}
    // The text of the exception is what the logging test expects to find at the end of the log
    // line.
    void OnPointerClick(ui::PointerEventData&) override { throw std::runtime_error("broken"); }
};
ENG_REGISTER(BrokenClick)

std::vector<std::string> names(const std::vector<ui::RaycastHit>& hits) {
    // Keeps the order of the hits, so comparing the result also checks which one is on top.
    std::vector<std::string> out;
    for (auto& h : hits)
        out.push_back(h.gameObject->name());
    return out;
}

} // namespace

TEST(HitTest, TopmostFirstBySortOrderThenDrawOrder) {
    Ui u;
    GameObject& low = u.canvas("Low", 0);
    GameObject& high = u.canvas("High", 5);
    u.widget<ui::Image>(low, "back", {0, 0}, {400, 400});
    u.widget<ui::Image>(low, "front", {100, 100}, {100, 100});
    u.widget<ui::Image>(high, "over", {150, 150}, {100, 100});
    // This image and the two after it come later than front and cover the same points, so each
    // would be listed ahead of it if it caught rays.
    auto* off = u.widget<ui::Image>(low, "noRays", {0, 0}, {400, 400});
    off->raycastTarget = false;
    u.widget<ui::Image>(low, "disabled", {0, 0}, {400, 400})->setEnabled(false);
    u.rect(low, "inactive", {0, 0}, {400, 400})
        .addComponent<ui::Image>()
        ->gameObject()
        .SetActive(false);
    u.widget<ui::Text>(low, "label", {0, 0}, {400, 400}); // labels let rays through

    // The point (160, 160) lies in all three images. The higher canvas comes first, then the later
    // sibling of the lower canvas.
    EXPECT_EQ(names(u.sys->raycastAll({160, 160})),
              (std::vector<std::string>{"over", "front", "back"}));
    // Outside over, which starts at 150, but still inside front, which starts at 100.
    EXPECT_EQ(names(u.sys->raycastAll({120, 120})), (std::vector<std::string>{"front", "back"}));
    EXPECT_EQ(names(u.sys->raycastAll({500, 500})), std::vector<std::string>{});
    // One canvas's own hit tester sees only that canvas.
    auto* tester = low.addComponent<ui::GraphicRaycaster>();
    EXPECT_EQ(names(tester->raycastAll({160, 160})), (std::vector<std::string>{"front", "back"}));
    // A later sibling draws over an earlier one; moving it first puts it under.
    u.scene->findObject("front")->transform().setAsFirstSibling();
    EXPECT_EQ(names(u.sys->raycastAll({120, 120})), (std::vector<std::string>{"back", "front"}));
}

TEST(HitTest, MasksClipAndAlphaThresholdsPassRays) {
    Ui u;
    GameObject& c = u.canvas();
    GameObject& view = u.rect(c, "view", {0, 0}, {100, 100});
    view.addComponent<ui::Mask>();
    // Three times as wide as the view, so x = 200 is inside the image but past the mask's edge at
    // 100. The view has no graphic of its own and adds no hit.
    u.widget<ui::Image>(view, "wide", {0, 0}, {300, 100});
    EXPECT_EQ(names(u.sys->raycastAll({50, 50})), (std::vector<std::string>{"wide"}));
    EXPECT_TRUE(u.sys->raycastAll({200, 50}).empty()); // outside the mask

    // The ring sprite is transparent in its middle.
    auto* ring = u.widget<ui::Image>(c, "ring", {400, 0}, {64, 64});
    ring->setSprite("ui/radial");
    // The sprite's middle at (432, 32) still counts while no threshold is set, because the
    // rectangle alone decides.
    EXPECT_EQ(names(u.sys->raycastAll({432, 32})), (std::vector<std::string>{"ring"}));
    ring->alphaHitTestMinimumThreshold = 0.1f;
    EXPECT_TRUE(u.sys->raycastAll({432, 32}).empty());
    // 26 px above the middle the point is on the ring itself, where the alpha passes the
    // threshold.
    EXPECT_EQ(names(u.sys->raycastAll({432, 32 + 26})), (std::vector<std::string>{"ring"}));
}

TEST(PointerEvents, ClickNeedsPressAndReleaseOverTheSameObject) {
    Ui u;
    GameObject& c = u.canvas();
    ui::Button* a = u.button(c, "A", {0, 0});
    ui::Button* b = u.button(c, "B", {200, 0});
    Tally &tallyA = u.tally("a"), &tallyB = u.tally("b");
    a->onClick.add(eng::Call(&tallyA, &Tally::Hit));
    b->onClick.add(eng::Call(&tallyB, &Tally::Hit));
    // References to the live counters, so each check below sees the clicks made up to that point.
    const int &clicksA = tallyA.count, &clicksB = tallyB.count;

    u.click({50, 20});
    EXPECT_EQ(clicksA, 1);
    // Pressed on A and released on B in one move: neither button has both halves of a click.
    u.dragMouse({50, 20}, {250, 20}, 1); // released over another button
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    a->interactable = false;
    u.click({50, 20});
    EXPECT_EQ(clicksA, 1);
    // A press and release within one frame still clicks (a quick tap).
    ui::UiInput tap;
    // The flags are held, pressed and released. Here the last two are set in one frame and the
    // pointer is not held at its end, so a press noticed through the held flag alone would be
    // missed.
    tap.pointers.push_back({7, {250, 20}, false, true, true});
    u.frame(tap);
    EXPECT_EQ(clicksB, 1);
}

TEST(PointerEvents, EnterAndExitFollowTheHierarchy) {
    Ui u;
    GameObject& c = u.canvas();
    GameObject& panel = u.rect(c, "panel", {0, 0}, {300, 300});
    panel.addComponent<Recorder>();
    panel.addComponent<ui::Image>();
    GameObject& child = u.rect(panel, "child", {10, 10}, {50, 50});
    child.addComponent<Recorder>();
    child.addComponent<ui::Image>();
    journal().clear();
    // Inside the panel but outside the child, which spans 10 to 60 on both axes.
    u.mouse({100, 100}, false);
    u.mouse({20, 20}, false); // into the child: the panel stays entered
    // Leaving the child gives its exit but no second enter for the panel, which was entered all
    // along.
    u.mouse({100, 100}, false);
    u.mouse({500, 500}, false);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"panel:enter", "child:enter", "child:exit", "panel:exit"}));
}

TEST(PointerEvents, DragBeginsPastTheThresholdAndDropsBeforeItEnds) {
    Ui u;
    GameObject& c = u.canvas();
    GameObject& slot = u.rect(c, "slot", {0, 0}, {100, 100});
    slot.addComponent<ui::Image>();
    auto* dragged = slot.addComponent<Recorder>();
    GameObject& target = u.rect(c, "target", {300, 0}, {100, 100});
    target.addComponent<ui::Image>();
    target.addComponent<Recorder>();
    journal().clear();

    // Hovering first gets the enter event out of the way, so the journal below starts at the
    // press.
    u.mouse({50, 50}, false);
    journal().clear();
    u.mouse({50, 50}, true, true);
    u.mouse({58, 50}, true); // 8 px: not yet a drag
    EXPECT_EQ(journal(), (std::vector<std::string>{"slot:down", "slot:potential"}));
    // 11 px from the press at x = 50, which is past the threshold. The begin event carries this
    // position and not the press point.
    u.mouse({61, 50}, true);
    EXPECT_EQ(dragged->beginAt, Vec2(61, 50));
    EXPECT_EQ(dragged->lastDrag, Vec2(61, 50)); // a drag at the same position, same frame
    // The dragged slot stops catching rays, so the drop lands on what is under it.
    slot.get<ui::Image>()->raycastTarget = false;
    journal().clear();
    // Far outside the slot, yet the slot keeps getting the drag because it was the object pressed;
    // enter and exit follow what is under the pointer.
    u.mouse({350, 50}, true);
    u.mouse({350, 50}, false, false, true);
    // The order on release is up, drop, end: the target hears of the drop while the drag is still
    // open.
    EXPECT_EQ(journal(), (std::vector<std::string>{"slot:exit", "target:enter", "slot:drag",
                                                   "slot:up", "target:drop", "slot:end"}));
    // No click after a drag, even released over the pressed object.
    slot.get<ui::Image>()->raycastTarget = true;
    journal().clear();
    // Moves 40 px and stays within the 100 px slot, so the drag is the one thing that can hold
    // back the click.
    u.dragMouse({50, 50}, {90, 50}, 2);
    // Counts one entry instead of comparing the whole journal, since the other events of the drag
    // do not matter here.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "slot:click"), 0);
}

TEST(PointerEvents, TouchesArePointersOfTheirOwn) {
    Ui u;
    GameObject& c = u.canvas();
    GameObject& zone = u.rect(c, "zone", {0, 0}, {400, 600});
    zone.addComponent<ui::Image>();
    zone.addComponent<Recorder>();
    ui::Button* fire = u.button(c, "fire", {600, 100});
    Tally& tally = u.tally();
    fire->onClick.add(eng::Call(&tally, &Tally::Hit));
    const int& fired = tally.count;
    journal().clear();
    ui::UiInput in;
    // Two fingers land in the same frame, one on the zone and one on the button, each under its
    // own id.
    in.pointers = {{1, {100, 100}, true, true, false}, {2, {650, 120}, true, true, false}};
    u.frame(in);
    // Finger 1 moves 40 px and starts a drag while finger 2 lifts over the button. With state
    // shared between them, one would spoil the other's click or drag.
    in.pointers = {{1, {140, 100}, true, false, false}, {2, {650, 120}, false, false, true}};
    u.frame(in);
    EXPECT_EQ(fired, 1); // the second finger tapped the button while the first dragged
    EXPECT_EQ(journal(), (std::vector<std::string>{"zone:enter", "zone:down", "zone:potential",
                                                   "zone:begin", "zone:drag"}));
    in.pointers = {{1, {140, 100}, false, false, true}};
    u.frame(in);
    EXPECT_EQ(journal().back(), "zone:exit"); // a lifted finger leaves
}

TEST(PointerEvents, TopmostRaycastTargetBlocksWhatIsUnder) {
    Ui u;
    GameObject& c = u.canvas("Menu", 0);
    ui::Button* b = u.button(c, "button", {100, 100});
    Tally& tally = u.tally();
    b->onClick.add(eng::Call(&tally, &Tally::Hit));
    const int& clicks = tally.count;
    // The higher sort order puts this canvas over the menu, and the image covers the whole 800 by
    // 600 screen.
    GameObject& fadeCanvas = u.canvas("Fade", 10);
    auto* fade = u.widget<ui::Image>(fadeCanvas, "fade", {0, 0}, {800, 600});
    fade->color = {0, 0, 0, 0}; // invisible still blocks
    u.click({150, 120});
    EXPECT_EQ(clicks, 0);
    // The ray flag decides what blocks, not the colour: with it off, the same click reaches the
    // button.
    fade->raycastTarget = false;
    u.click({150, 120});
    EXPECT_EQ(clicks, 1);
}

TEST(Selection, PressSelectsOrClearsAndSelectEventsFollow) {
    Ui u;
    GameObject& c = u.canvas();
    ui::Button* a = u.button(c, "A", {0, 0});
    ui::Button* none = u.button(c, "NoNav", {200, 0});
    none->navigationMode = int(ui::NavigationMode::None);
    u.widget<ui::Image>(c, "backdrop", {0, 300}, {800, 300});
    u.click({50, 20});
    EXPECT_EQ(u.selected(), &a->gameObject());
    EXPECT_EQ(a->currentState(), ui::SelectionState::Selected);
    u.click({250, 20}); // a button without navigation is not selected by a press
    EXPECT_EQ(u.selected(), nullptr);
    // Selected again so that the press on the backdrop has something to clear.
    a->Select();
    u.click({400, 400}); // pressing the backdrop clears the selection
    EXPECT_EQ(u.selected(), nullptr);
    // A selected widget made non-interactable stays selected.
    a->Select();
    a->interactable = false;
    // Two frames give the UI the chance to drop the selection, which it must not do.
    u.frames(2);
    EXPECT_EQ(u.selected(), &a->gameObject());
}

TEST(Navigation, ExplicitLinksWithoutWrap) {
    // Two answers and a first-select button, linked as the answer buttons are.
    Ui u;
    GameObject& c = u.canvas();
    ui::Button* first = u.button(c, "First", {0, 300});
    ui::Button* a1 = u.button(c, "A1", {0, 200});
    ui::Button* a2 = u.button(c, "A2", {0, 100});
    ui::Button* a3 = u.button(c, "A3", {0, 0});
    // Explicit mode for the four of them; A3 gets no links later on, which is what the end of the
    // test needs.
    for (ui::Button* b : {first, a1, a2, a3})
        b->setNavigation({ui::NavigationMode::Explicit});
    // Copies the button's navigation, sets up and down, and writes it back. Left and right are not
    // touched, so they stay without a link.
    auto link = [](ui::Button* b, ui::Button* up, ui::Button* down) {
        ui::Navigation n = b->navigation();
        n.selectOnUp = up;
        n.selectOnDown = down;
        b->setNavigation(n);
    };
    // From First, down leads to A1. The two answers then point at each other both ways, so nothing
    // leads back to First.
    link(first, a2, a1);
    link(a1, a2, a2);
    link(a2, a1, a1);
    first->Select();
    u.nav({0, -1});
    EXPECT_EQ(u.selected(), &a1->gameObject());
    // An empty frame lets go of the direction. Without it the next move would count as holding the
    // key and wait for the repeat delay.
    u.frame();
    u.nav({0, -1});
    EXPECT_EQ(u.selected(), &a2->gameObject());
    u.frame();
    u.nav({1, 0}); // no right link: stays
    EXPECT_EQ(u.selected(), &a2->gameObject());
    u.frame();
    // A link to a non-interactable button is followed; one to an inactive button is not.
    a1->interactable = false;
    // Up from A2 leads to A1, which has just been made non-interactable.
    u.nav({0, 1});
    EXPECT_EQ(u.selected(), &a1->gameObject());
    u.frame();
    a2->gameObject().SetActive(false);
    // Down from A1 leads to A2, now inactive, so the selection has to stay where it is.
    u.nav({0, -1});
    EXPECT_EQ(u.selected(), &a1->gameObject());
    // Answer 3 has no links at all.
    a3->Select();
    u.frame();
    // Tries the four directions in turn, with a frame after each so that every move is a fresh
    // one.
    for (Vec2 d : {Vec2(0, 1), Vec2(0, -1), Vec2(1, 0), Vec2(-1, 0)}) {
        u.nav(d);
        u.frame();
    }
    EXPECT_EQ(u.selected(), &a3->gameObject());
}

TEST(Navigation, AutomaticPicksTheNearestInTheDirection) {
    Ui u;
    GameObject& c = u.canvas();
    ui::Button* mid = u.button(c, "mid", {300, 280});
    // 120 px above mid, with farUp at 240 px in the same column, so distance decides between them.
    ui::Button* up = u.button(c, "up", {300, 400});
    ui::Button* farUp = u.button(c, "farUp", {300, 520});
    ui::Button* right = u.button(c, "right", {500, 290});
    ui::Button* off = u.button(c, "off", {300, 150});
    off->interactable = false;
    EXPECT_EQ(mid->findSelectableOnUp(), up);
    EXPECT_EQ(mid->findSelectableOnRight(), right);
    EXPECT_EQ(mid->findSelectableOnDown(), nullptr); // non-interactable ones are skipped
    EXPECT_EQ(up->findSelectableOnUp(), farUp);
    EXPECT_EQ(farUp->findSelectableOnUp(), nullptr); // no wrap
    // Vertical mode leaves up and down to the automatic search and shuts off left and right.
    mid->navigationMode = int(ui::NavigationMode::Vertical);
    EXPECT_EQ(mid->findSelectableOnRight(), nullptr);
    EXPECT_EQ(mid->findSelectableOnUp(), up);
}

TEST(Navigation, RepeatsOnRealTimeAndTheSwitchBlocksMoveAndSubmit) {
    Ui u;
    // At this step 0.5 s is 10 frames and 0.1 s is 2, which fixes the expected sequence below.
    u.dt = 0.05f;
    GameObject& c = u.canvas();
    std::vector<ui::Button*> column;
    // Stacked from the top down at 60 px apart, so moving down raises the index by one.
    for (int i = 0; i < 8; ++i)
        column.push_back(u.button(c, "b" + std::to_string(i), {0, 550.f - i * 60}));
    column[0]->Select();
    // Place of the selected button in the column, or -1 when none of them is selected.
    auto index = [&] {
        for (int i = 0; i < 8; ++i)
            if (u.selected() == &column[i]->gameObject()) return i;
        return -1;
    };
    // Held down: a move at once, the next after 0.5 s, then every 0.1 s.
    std::vector<int> seen;
    for (int f = 0; f < 15; ++f) {
        u.nav({0, -1});
        seen.push_back(index());
    }
    // Frame 0 moves to 1 and frame 10, half a second later, to 2. Frames 12 and 14 follow with 3
    // and 4.
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4}));
    u.frame(); // released
    Tally& tally = u.tally();
    column[4]->onClick.add(eng::Call(&tally, &Tally::Hit));
    const int& clicks = tally.count;
    u.events->sendNavigationEvents = false;
    // Down and submit together: with the switch off, neither the move nor the click may get
    // through.
    u.nav({0, -1}, true);
    EXPECT_EQ(index(), 4);
    EXPECT_EQ(clicks, 0);
    u.events->sendNavigationEvents = true;
    // Releases both, so the submit that follows counts as a new press.
    u.frame();
    u.nav({0, 0}, true); // submit clicks the selected button
    EXPECT_EQ(clicks, 1);
}

TEST(Button, ListenersFromCodeAndFromTheScene) {
    Ui u;
    GameObject& c = u.canvas();
    ui::Button* b = u.button(c, "B", {0, 0});
    GameObject& target = u.scene->createObject("target");
    target.addComponent<Recorder>();
    Tally& tally = u.tally();
    const int& calls = tally.count;
    b->onClick.add(eng::Call(&tally, &Tally::Hit));
    int token = b->onClick.add(eng::Call(&tally, &Tally::AddTen));
    // Takes away that one call and leaves the other. If AddTen were still there, the count below
    // would be 11.
    b->onClick.remove(token);
    // Fires the listeners directly, with no pointer or frame involved.
    b->press();
    EXPECT_EQ(calls, 1);
    // removeAll drops the calls added in code only; scene bindings stay.
    b->onClick.bindings.push_back(eng::Call(target, "Recorder", "Ping"));
    b->onClick.removeAll();
    journal().clear();
    b->press();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(journal(), std::vector<std::string>{"target:ping"});
}

TEST(Button, AThrowingHandlerIsLoggedAndTheButtonStillClicks) {
    Ui u;
    GameObject& c = u.canvas();
    GameObject& g = u.rect(c, "B", {0, 0}, {100, 40});
    g.addComponent<ui::Image>();
    // Added ahead of the button, so a click that stopped at the first exception would not reach
    // the button's own handler.
    g.addComponent<BrokenClick>();
    auto* b = g.addComponent<ui::Button>();
    Tally& tally = u.tally();
    b->onClick.add(eng::Call(&tally, &Tally::Hit));
    std::vector<std::string> lines;
    // Swaps the log sink for one that collects lines. The lambda refers to a local vector, so the
    // old sink is put back before the test ends.
    auto old = eng::Log::setSink([&](eng::LogLevel, const std::string& l) { lines.push_back(l); });
    u.click({50, 20});
    // One more frame shows that the UI keeps running and that the error is not logged a second
    // time.
    u.frame();
    eng::Log::setSink(old);
    EXPECT_EQ(lines, std::vector<std::string>{"BrokenClick.OnPointerClick on 'B' threw: broken"});
    EXPECT_EQ(tally.count, 1);
}
