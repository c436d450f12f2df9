#pragma once
// Event data and the handler interfaces widgets and game components implement. A component
// receives an event when it is enabled on an active object. Pointer events go to the
// topmost hit object, or its nearest ancestor with a handler of that kind.
#include "engine/core/guard.hpp"
#include "engine/core/object.hpp"

namespace eng::ui {

class EventSystem;

struct BaseEventData {
    EventSystem* eventSystem = nullptr;
    bool used = false;
};

struct RaycastHit {
    GameObject* gameObject = nullptr;
    int canvasSortOrder = 0;
    int depth = 0; // draw order within the canvas
    Vec2 screenPosition{0};
    Vec3 worldPosition{0};
    explicit operator bool() const { return gameObject != nullptr; }
};

struct PointerEventData : BaseEventData {
    int pointerId = 0; // -1 the mouse, finger ids otherwise
    Vec2 position{0};  // screen pixels, origin bottom-left, y up
    Vec2 delta{0};     // since the previous frame
    Vec2 pressPosition{0};
    Vec2 scrollDelta{0};
    RaycastHit current;  // what the pointer is over now
    RaycastHit pressHit; // what it was over when it went down
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr; // receiver of down/up/click
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr; // receiver of the drag events
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
};

enum class MoveDirection { Left, Up, Right, Down, None };

struct AxisEventData : BaseEventData {
    MoveDirection moveDir = MoveDirection::None;
    Vec2 moveVector{0};
};

struct PointerEnterHandler {
    static constexpr const char* callback = "OnPointerEnter";
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct PointerExitHandler {
    static constexpr const char* callback = "OnPointerExit";
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct PointerDownHandler {
    static constexpr const char* callback = "OnPointerDown";
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct PointerUpHandler {
    static constexpr const char* callback = "OnPointerUp";
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct PointerClickHandler {
    static constexpr const char* callback = "OnPointerClick";
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
/// Called on press for the object that would receive drags (sliders jump to the pointer).
struct InitializePotentialDragHandler {
    static constexpr const char* callback = "OnInitializePotentialDrag";
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct BeginDragHandler {
    static constexpr const char* callback = "OnBeginDrag";
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct DragHandler {
    static constexpr const char* callback = "OnDrag";
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct EndDragHandler {
    static constexpr const char* callback = "OnEndDrag";
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct DropHandler {
    static constexpr const char* callback = "OnDrop";
    virtual ~DropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
struct ScrollHandler {
    static constexpr const char* callback = "OnScroll";
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
struct SelectHandler {
    static constexpr const char* callback = "OnSelect";
    virtual ~SelectHandler() = default;
    virtual void OnSelect(BaseEventData& e) = 0;
};
struct DeselectHandler {
    static constexpr const char* callback = "OnDeselect";
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& e) = 0;
};
struct MoveHandler {
    static constexpr const char* callback = "OnMove";
    virtual ~MoveHandler() = default;
    virtual void OnMove(AxisEventData& e) = 0;
};
struct SubmitHandler {
    static constexpr const char* callback = "OnSubmit";
    virtual ~SubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& e) = 0;
};
struct CancelHandler {
    static constexpr const char* callback = "OnCancel";
    virtual ~CancelHandler() = default;
    virtual void OnCancel(BaseEventData& e) = 0;
};

/// The enabled components of `obj` that implement H.
template <typename H> std::vector<H*> handlersOn(GameObject& obj) {
    std::vector<H*> out;
    if (!obj.activeInHierarchy()) return out;
    for (auto& c : obj.components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->enabled()) out.push_back(h);
    return out;
}

/// `obj` or its nearest ancestor with an enabled H; null when none.
template <typename H> GameObject* handlerInParents(GameObject* obj) {
    for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent())
        if (!handlersOn<H>(t->gameObject()).empty()) return &t->gameObject();
    return nullptr;
}

/// Calls fn on every enabled H of `obj`; false when it has none. Each handler is checked
/// again before its call, since an earlier one may switch it off.
template <typename H, typename F> bool execute(GameObject* obj, F&& fn) {
    if (!obj) return false;
    auto hs = handlersOn<H>(*obj);
    for (H* h : hs) {
        auto* c = dynamic_cast<Component*>(h);
        if (c && c->isActiveAndEnabled()) guarded(*c, H::callback, [&] { fn(*h); });
    }
    return !hs.empty();
}

} // namespace eng::ui
