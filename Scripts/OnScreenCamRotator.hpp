#pragma once
// The look zone: a finger dragged on it turns the view. Each frame while a finger is down the
// pointer's movement since the last frame, in screen pixels ÷ 100, becomes the look deltas of
// GameInput (not scaled by time; the look applies the sensitivity), and GameInput leaves those
// deltas alone. Lifting the finger zeroes them. The zone takes touches only where its picture's
// alpha is at least 0.1. A new touch starts from where it goes down, so the view never jumps
// by the distance from the previous touch; the touch also ends if the zone goes away under it.
#include "engine/core/reflect.hpp"
#include "engine/ui/pointer_events.hpp"

class GameInput;

class OnScreenCamRotator : public eng::Behaviour,
                           public eng::ui::PointerDownHandler,
                           public eng::ui::BeginDragHandler,
                           public eng::ui::DragHandler,
                           public eng::ui::PointerUpHandler {
    ENG_COMPONENT(OnScreenCamRotator)
public:
    static constexpr float UmbralAlfa = 0.1f;
    static constexpr float PixelesPorUnidad = 100;

    GameInput* input = nullptr;
    bool Tocando = false;
    eng::Vec2 lastPosition{0}, thisPosition{0};

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(eng::ui::PointerEventData& e) override;
    void OnBeginDrag(eng::ui::PointerEventData& e) override;
    void OnDrag(eng::ui::PointerEventData& e) override;
    void OnPointerUp(eng::ui::PointerEventData& e) override;

    static void Reflect(eng::ClassBuilder<OnScreenCamRotator>& c);

private:
    void Soltar();
};
