#pragma once
// An on-screen button with a toggle mode. Without `persistent` it is the ordinary button (the
// control is 1 while held). With it, each press toggles: turning on sends 1, darkens the image
// (red, green and blue halved) and counts the button in GameInput::PersistentTouches, which
// holds the touch scheme with no finger on the screen; turning off sends 0, restores the colour
// and takes the count back one frame later (time stopped or not), so the scheme stays for the
// frame in which the control returns to 0. A button disabled while on turns off at once.
#include "engine/core/routine.hpp"
#include "engine/input/on_screen_button.hpp"

namespace eng::ui {
class Image;
}

class PersistentOnScreenButton : public eng::OnScreenButton {
    ENG_COMPONENT(PersistentOnScreenButton)
public:
    bool persistent = false;
    bool isActive = false;
    eng::ui::Image* optionalGraphic = nullptr;
    eng::Color graphicColor{1, 1, 1, 1};

    void Start() override;
    void OnDisable() override;
    void OnPointerDown(eng::Vec2 position) override;
    void OnPointerUp(eng::Vec2 position) override;
    void RemovePersistentTouchesNextFrame();

    static void Reflect(eng::ClassBuilder<PersistentOnScreenButton>& c);

private:
    void Encender();
    void Apagar();
    eng::Routine BajarTrasUnFrame();

    eng::RoutineHandle bajada_;
};
