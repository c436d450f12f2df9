#pragma once
// Selectables: widgets the event system can select and move between with a gamepad or the
// arrow keys, with a colour transition on a target graphic.
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_events.hpp"

namespace eng::ui {

class Selectable;

enum class NavigationMode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

/// The navigation of a selectable, read and written whole.
struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    bool wrapAround = false;
    Selectable* selectOnUp = nullptr;
    Selectable* selectOnDown = nullptr;
    Selectable* selectOnLeft = nullptr;
    Selectable* selectOnRight = nullptr;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None = 0, ColorTint = 1 };

/// -1 or +1 for a move along `axis` (0 horizontal, 1 vertical; left and down negative),
/// 0 for a move across it.
float alongAxis(MoveDirection d, int axis);

class Selectable : public Behaviour,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler {
    ENG_COMPONENT(Selectable)
public:
    bool interactable = true;
    int navigationMode = int(NavigationMode::Automatic);
    bool wrapAround = false;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
    int transition = int(Transition::ColorTint);
    /// Tinted by the transition; the graphic on the same object when empty.
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f; // real seconds

    Navigation navigation() const;
    void setNavigation(const Navigation& n);
    bool isInteractable() const { return interactable; }
    SelectionState currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    /// The event system's current selection is this.
    bool hasSelection() const;
    Graphic* transitionGraphic() const;

    /// Makes this the event system's selection.
    void Select();
    /// The selectable a move in that direction reaches, or null.
    Selectable* findSelectableOnUp() const;
    Selectable* findSelectableOnDown() const;
    Selectable* findSelectableOnLeft() const;
    Selectable* findSelectableOnRight() const;
    /// Nearest selectable in a world direction, scored like the pointer would travel.
    Selectable* findSelectable(const Vec3& worldDir) const;

    /// Moves the tint towards the state's colour; the layout pass calls it each frame.
    virtual void updateVisual(float realDt);

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnMove(AxisEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(ClassBuilder<Selectable>& c) {
        c.field("interactable", &Selectable::interactable)
            .field("navigationMode", &Selectable::navigationMode)
            .field("wrapAround", &Selectable::wrapAround)
            .field("selectOnUp", &Selectable::selectOnUp, Optional)
            .field("selectOnDown", &Selectable::selectOnDown, Optional)
            .field("selectOnLeft", &Selectable::selectOnLeft, Optional)
            .field("selectOnRight", &Selectable::selectOnRight, Optional)
            .field("transition", &Selectable::transition)
            .field("targetGraphic", &Selectable::targetGraphic, Optional)
            .field("normalColor", &Selectable::normalColor)
            .field("highlightedColor", &Selectable::highlightedColor)
            .field("pressedColor", &Selectable::pressedColor)
            .field("selectedColor", &Selectable::selectedColor)
            .field("disabledColor", &Selectable::disabledColor)
            .field("colorMultiplier", &Selectable::colorMultiplier)
            .field("fadeDuration", &Selectable::fadeDuration);
    }

protected:
    Selectable* explicitTarget(const Ref<Selectable>& link) const;
    Selectable* automatic(const Vec3& localDir, bool horizontal) const;

private:
    Color colorFor(SelectionState s) const;
    bool pointerInside_ = false, pointerDown_ = false;
    Color tint_{1, 1, 1, 1};
    bool tintKnown_ = false;
};

} // namespace eng::ui
