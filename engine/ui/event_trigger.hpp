/*
 * Forwards pointer and selection events of one object to calls bound in scene data, so simple
 * reactions need no handler class. The dispatcher reaches the component through the handler
 * interfaces it inherits, and each override invokes the UiEvent of the matching name. Nothing is
 * stored between events and the event data is dropped on the way.
 */
#pragma once
// Scene bindings for pointer and selection events of one object:
//   { "type": "EventTrigger", "onPointerEnter": [ { "target": "@sign", "component":
//     "SignLight", "method": "NuevoEstadoLuz", "arg": 1 } ] }
// Like any handler it takes the events of the kinds it offers, drags included.
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/ui_event.hpp"

namespace eng::ui {

// An interface counts as offered even when its event has no bindings: an object with only
// onPointerClick bound is still a DragHandler and a ScrollHandler to the dispatcher.
class EventTrigger : public Behaviour,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public DropHandler,
                     public ScrollHandler,
                     public SelectHandler,
                     public DeselectHandler,
                     public SubmitHandler {
    ENG_COMPONENT(EventTrigger)
public:
    // UiEvent<> has no parameters, so a bound method can't see the pointer position or button;
    // what it gets is the "arg" written in its binding.
    UiEvent<> onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick;
    UiEvent<> onBeginDrag, onDrag, onEndDrag, onDrop, onScroll, onSelect, onDeselect, onSubmit;

    // The unnamed parameter marks the event data as unused; the overrides neither read nor change
    // it.
    void OnPointerEnter(PointerEventData&) override { onPointerEnter.invoke(); }
    void OnPointerExit(PointerEventData&) override { onPointerExit.invoke(); }
    void OnPointerDown(PointerEventData&) override { onPointerDown.invoke(); }
    void OnPointerUp(PointerEventData&) override { onPointerUp.invoke(); }
    void OnPointerClick(PointerEventData&) override { onPointerClick.invoke(); }
    void OnBeginDrag(PointerEventData&) override { onBeginDrag.invoke(); }
    void OnDrag(PointerEventData&) override { onDrag.invoke(); }
    void OnEndDrag(PointerEventData&) override { onEndDrag.invoke(); }
    void OnDrop(PointerEventData&) override { onDrop.invoke(); }
    void OnScroll(PointerEventData&) override { onScroll.invoke(); }
    void OnSelect(BaseEventData&) override { onSelect.invoke(); }
    void OnDeselect(BaseEventData&) override { onDeselect.invoke(); }
    void OnSubmit(BaseEventData&) override { onSubmit.invoke(); }

    // These strings are the keys used in scene data, so renaming one cuts off the bindings saved
    // under it. A new event kind needs four matching parts: the base interface, the UiEvent, the
    // override and a field here.
    static void Reflect(ClassBuilder<EventTrigger>& c) {
        c.field("onPointerEnter", &EventTrigger::onPointerEnter)
            .field("onPointerExit", &EventTrigger::onPointerExit)
            .field("onPointerDown", &EventTrigger::onPointerDown)
            .field("onPointerUp", &EventTrigger::onPointerUp)
            .field("onPointerClick", &EventTrigger::onPointerClick)
            .field("onBeginDrag", &EventTrigger::onBeginDrag)
            .field("onDrag", &EventTrigger::onDrag)
            .field("onEndDrag", &EventTrigger::onEndDrag)
            .field("onDrop", &EventTrigger::onDrop)
            .field("onScroll", &EventTrigger::onScroll)
            .field("onSelect", &EventTrigger::onSelect)
            .field("onDeselect", &EventTrigger::onDeselect)
            .field("onSubmit", &EventTrigger::onSubmit);
    }
};

} // namespace eng::ui
