#pragma once
// The hammer cursor of the boat repair minigame. While selected it moves its holder: by
// touch (each finger going down schedules one strike 0.25 s later), by the pad (every press
// strikes), or by the mouse (a press after moving brings the hammer to the pointer; a press
// without movement strikes). A strike shows the strike box for 0.35 s.
#include "Puzzles/CursorMinijuego.hpp"

namespace eng {
class Animator;
class AudioSource;
} // namespace eng

class MartilloUIScript : public CursorMinijuego {
    ENG_COMPONENT(MartilloUIScript)
public:
    bool intentandoMartillar = false;
    eng::Vec3 oldMousePos{0};
    eng::Vec2 oldTouchPos{0};
    eng::Vec3 oldThisPos{0};
    eng::Animator* parentAnim = nullptr;
    eng::AudioSource* MartillazoSound = nullptr;
    eng::GameObject* MartillazoBox = nullptr;
    bool martillando = false;

    void Start() override;
    void Update() override;

    void MoverTactil();
    void MoverCursor();
    void MoverMando();
    void IntentarMartillarTactil();
    void TerminarMartillazo();

    static void Reflect(eng::ClassBuilder<MartilloUIScript>& c);

private:
    void Martillar();
    eng::Transform& Holder();
    void Tactil();
    void ConBoton();
};
