#pragma once
// The event system: the current selection, the navigation switch, and the dispatch of
// pointer and navigation events (InputModule) once per frame in the UI event phase.
//
// Pointer events, per pointer, in this order each frame: exit/enter (as the pointer moves
// between objects, to every object with a handler from the one left up to the common
// ancestor, then down to the one entered), down (selecting the pressed selectable or
// clearing the selection), begin drag together with a first drag once the pointer has
// moved dragThreshold pixels, drag, then on release up, click (only over the pressed object
// and only if no drag began), drop on the topmost drop handler under the pointer, end drag.
// A lifted finger then exits. On-screen controls of the input service (buttons, sticks)
// under a pointer get its down, drags and up as well. Navigation (when sendNavigationEvents) goes
// first: a move to the selection on the first frame of a direction, again after 0.5 s and then
// every 0.1 s of real time; submit to the selection.
#include "engine/core/reflect.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/ui_input.hpp"

#include <map>

namespace eng::ui {

class UiSystem;

class EventSystem : public Behaviour {
    ENG_COMPONENT(EventSystem)
public:
    /// Selected when the event system starts.
    Ref<GameObject> firstSelected;
    /// Switch for move and submit events.
    bool sendNavigationEvents = true;
    float dragThreshold = 10; // pixels

    /// The active event system of the running engine, or null.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    /// Deselects the old selection and selects `obj` (null clears). Repeats are no-ops.
    void setSelectedGameObject(GameObject* obj);
    bool alreadySelecting() const { return selecting_; }

    /// Everything under a screen point, topmost first (every canvas).
    std::vector<RaycastHit> raycastAll(const Vec2& screenPoint) const;
    /// The pointer (mouse -1 or a finger) is over a widget that catches rays.
    bool isPointerOverGameObject(int pointerId = PointerInput::MouseId) const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(ClassBuilder<EventSystem>& c) {
        c.field("firstSelected", &EventSystem::firstSelected, Optional)
            .field("sendNavigationEvents", &EventSystem::sendNavigationEvents)
            .field("dragThreshold", &EventSystem::dragThreshold);
    }

private:
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

/// Turns UiInput into events. Owned by the UI service.
class InputModule {
public:
    void process(const UiInput& in, EventSystem& es, UiSystem& ui);
    /// The data of a pointer seen this frame, or null.
    const PointerEventData* pointer(int id) const;
    /// Forgets pointer state (scene changes).
    void reset();

private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> enter, press, rawPress, drag;
        Ref<GameObject> onScreen; // the on-screen control this pointer holds
        std::vector<Ref<GameObject>> hovered;
        bool known = false;
    };
    void navigate(const UiInput& in, EventSystem& es);
    void processPointer(const PointerInput& p, const UiInput& in, EventSystem& es, UiSystem& ui);
    void press(PointerState& s, EventSystem& es);
    void drag(PointerState& s, EventSystem& es, bool justPressed);
    void release(PointerState& s);
    void hover(PointerState& s, GameObject* now);
    void pressOnScreen(PointerState& s);
    void releaseOnScreen(PointerState& s);
    void load(PointerState& s);
    void store(PointerState& s);

    std::map<int, PointerState> pointers_;
    MoveDirection lastDir_ = MoveDirection::None;
    double clock_ = 0, nextMove_ = 0;
};

} // namespace eng::ui
