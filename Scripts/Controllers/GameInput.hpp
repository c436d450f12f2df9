#pragma once
// The only reader of the input devices: once per frame it picks the control scheme (touch,
// gamepad, keyboard and mouse), turns that scheme's devices into action flags and look
// deltas, and keeps the button prompts whose glyph matches the scheme.
#include "engine/core/reflect.hpp"

#include <string>

namespace eng {
struct Touch;
class Gamepad;
} // namespace eng

class LangController;

class GameInput : public eng::Behaviour {
    ENG_COMPONENT(GameInput)
public:
    LangController* lang = nullptr;

    bool front = false, back = false, right = false, left = false;
    bool frontOnce = false, backOnce = false, rightOnce = false, leftOnce = false;
    bool jump = false;
    bool run = false;
    bool click = false;
    bool clickOnce = false;
    bool rightClick = false;
    bool manualFire = false;
    bool drop = false;
    bool flash = false;
    bool pause = false;
    bool reload = false;
    float VerticalMouse = 0, HorizontalMouse = 0;
    int wheelAxis = 0;
    bool tab = false, map = false, inv = false;
    bool num1 = false, num2 = false, num3 = false, num4 = false;
    bool touchedThisFrame = false;
    bool usandoMando = false;

    std::string InteractText, PickText, InteractGeneric, InteractEnter, InteractOpen, InteractExit,
        KepPres, PresRep;

    /// 0 keyboard and mouse or a DualShock pad, 1 an XInput pad, defaultControl another
    /// pad, 4 touch; also the glyph index of every prompt.
    int ControlIndex = 0;
    int defaultControl = 0;
    int CurrentInput = 0;
    bool usandoTactil = false;
    bool modificandoManualmenteMouseInput = false;
    int Touches = 0;
    /// Persistent on-screen buttons toggled on. Static, so each scene's load starts it at 0:
    /// a button left on in the scene before must not hold the touch scheme.
    static inline int PersistentTouches = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Rebuilds the eight prompts for the current language and ControlIndex.
    void GenerateText();
    /// Any movement, action or menu input this frame, or a finger on the screen.
    bool CualquierTecla() const;
    void CheckForGamepadOrKeyboard();
    void Touched();
    void Untouched();

    static void Reflect(eng::ClassBuilder<GameInput>& c);

private:
    /// False when there is no pad to read.
    bool LeerMandoOTactil();
    /// False when there is no keyboard.
    bool LeerTecladoYRaton();

    int fingerToken_ = 0;
};
