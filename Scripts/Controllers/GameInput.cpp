/*
 * Turns device state into plain fields once per frame. Update first settles the scheme: fingers or
 * toggled screen buttons come first, otherwise a pad or key in use decides, and with none the
 * earlier scheme stays. One of two readers then fills the flags and look deltas, and when it
 * succeeds and the scheme index has moved, the prompts are rebuilt from a table of heads and tails
 * per language. Finger-down events take a separate path, a callback that raises a brief flag.
 */
#include "Controllers/GameInput.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"

#include <array>

using eng::GamepadButton;
using eng::Input;
using eng::Key;

ENG_REGISTER(GameInput)

void GameInput::Reflect(eng::ClassBuilder<GameInput>& c) {
    c.field("lang", &GameInput::lang)
        .field("front", &GameInput::front)
        .field("back", &GameInput::back)
        .field("right", &GameInput::right)
        .field("left", &GameInput::left)
        .field("frontOnce", &GameInput::frontOnce)
        .field("backOnce", &GameInput::backOnce)
        .field("rightOnce", &GameInput::rightOnce)
        .field("leftOnce", &GameInput::leftOnce)
        .field("jump", &GameInput::jump)
        .field("run", &GameInput::run)
        .field("click", &GameInput::click)
        .field("clickOnce", &GameInput::clickOnce)
        .field("rightClick", &GameInput::rightClick)
        .field("manualFire", &GameInput::manualFire)
        .field("drop", &GameInput::drop)
        .field("flash", &GameInput::flash)
        .field("pause", &GameInput::pause)
        .field("reload", &GameInput::reload)
        .field("VerticalMouse", &GameInput::VerticalMouse)
        .field("HorizontalMouse", &GameInput::HorizontalMouse)
        .field("wheelAxis", &GameInput::wheelAxis)
        .field("tab", &GameInput::tab)
        .field("map", &GameInput::map)
        .field("inv", &GameInput::inv)
        .field("num1", &GameInput::num1)
        .field("num2", &GameInput::num2)
        .field("num3", &GameInput::num3)
        .field("num4", &GameInput::num4)
        .field("touchedThisFrame", &GameInput::touchedThisFrame)
        .field("usandoMando", &GameInput::usandoMando)
        .field("InteractText", &GameInput::InteractText)
        .field("PickText", &GameInput::PickText)
        .field("InteractGeneric", &GameInput::InteractGeneric)
        .field("InteractEnter", &GameInput::InteractEnter)
        .field("InteractOpen", &GameInput::InteractOpen)
        .field("InteractExit", &GameInput::InteractExit)
        .field("KepPres", &GameInput::KepPres)
        .field("PresRep", &GameInput::PresRep)
        .field("ControlIndex", &GameInput::ControlIndex)
        .field("defaultControl", &GameInput::defaultControl)
        .field("CurrentInput", &GameInput::CurrentInput)
        .field("usandoTactil", &GameInput::usandoTactil)
        .field("modificandoManualmenteMouseInput", &GameInput::modificandoManualmenteMouseInput)
        .field("Touches", &GameInput::Touches)
        .method("GenerateText", &GameInput::GenerateText)
        .method("CheckForGamepadOrKeyboard", &GameInput::CheckForGamepadOrKeyboard)
        .method("Touched", &GameInput::Touched)
        .method("Untouched", &GameInput::Untouched)
        // Readers see each press once, at most one frame late; running first makes the
        // lag the same every frame.
        .executionOrder(-100);
}

namespace {

// A prompt is a head, the glyph index and a tail: "Press <sprite=" 0 "> to pick up".
struct Prompt {
    // Labels the rows given to the text registry; the prompt's destination is the member pointer
    // below.
    std::string_view nombre;
    // A pointer to member lets GenerateText fill all the prompts in one loop instead of naming
    // each field.
    std::string GameInput::*campo;
    // Both are indexed by LangIndex, so their entries must keep that language order.
    textos::Texto cabeza, cola;
};

// clang-format off
// The head most prompts share: "Press" and the glyph tag (the glyph leads in ja and ko).
constexpr textos::Texto kPresiona = {
    "Presiona <sprite=", "Press <sprite=", "Pressione <sprite=", "Premi <sprite=",
    "Appuyez sur <sprite=", "Drücke <sprite=", "Нажмите <sprite=", "按 <sprite=", "<sprite=",
    "<sprite="};

// The table is a local static, built on the first call. That makes it ready when the registry
// below asks for it during static initialization, and it keeps the addresses of its texts valid
// afterwards.
const std::array<Prompt, 8>& Prompts() {
    static const std::array<Prompt, 8> tabla = {{
        {"InteractText", &GameInput::InteractText,
         kPresiona,
         {"> para interactuar", "> to interact", "> para interagir", "> per interagire",
          "> pour interagir", "> zum Interagieren", ">, чтобы взаимодействовать", "> 互动",
          "> を押して調べる", "> 눌러 상호작용"}},
        {"PickText", &GameInput::PickText,
         kPresiona,
         {"> para recoger", "> to pick up", "> para pegar", "> per raccogliere",
          "> pour ramasser", "> zum Aufheben", ">, чтобы подобрать", "> 拾取",
          "> を押して拾う", "> 눌러 줍기"}},
        {"InteractGeneric", &GameInput::InteractGeneric,
         kPresiona,
         {"> ", "> ", "> ", "> ", "> ", "> ", ">, ", "> ", "> を押して", "> 눌러 "}},
        {"InteractEnter", &GameInput::InteractEnter,
         kPresiona,
         {"> para entrar", "> to enter", "> para entrar", "> per entrare", "> pour entrer",
          "> zum Betreten", ">, чтобы войти", "> 进入", "> を押して入る", "> 눌러 들어가기"}},
        {"InteractOpen", &GameInput::InteractOpen,
         kPresiona,
         {"> para abrir", "> to open", "> para abrir", "> per aprire", "> pour ouvrir",
          "> zum Öffnen", ">, чтобы открыть", "> 打开", "> を押して開ける", "> 눌러 열기"}},
        {"InteractExit", &GameInput::InteractExit,
         kPresiona,
         {"> para salir", "> to exit", "> para sair", "> per uscire", "> pour sortir",
          "> zum Verlassen", ">, чтобы выйти", "> 离开", "> を押して出る", "> 눌러 나가기"}},
        {"KepPres", &GameInput::KepPres,
         {"Manten <sprite=", "Keep <sprite=", "Mantenha <sprite=", "Tieni premuto <sprite=",
          "Maintenez <sprite=", "Halte <sprite=", "Удерживайте <sprite=", "按住 <sprite=",
          "<sprite=", "<sprite="},
         {"> presionado ", "> pressed ", "> pressionado ", "> ", "> enfoncé ", "> gedrückt ",
          "> ", "> ", "> を長押しして", "> 길게 눌러 "}},
        {"PresRep", &GameInput::PresRep,
         {"Presiona <sprite=", "Press <sprite=", "Pressione <sprite=", "Premi <sprite=",
          "Appuyez plusieurs fois sur <sprite=", "Drücke <sprite=", "Нажимайте <sprite=",
          "连续按 <sprite=", "<sprite=", "<sprite="},
         {"> repetidas veces ", "> repeatedly ", "> repetidamente ", "> ripetutamente ", "> ",
          "> wiederholt ", "> несколько раз ", "> ", "> を連打して", "> 연타해서 "}},
    }};
    return tabla;
}
// clang-format on

std::vector<textos::Fila> FilasDePrompts() {
    // The shared head is listed once here, so that it does not reappear for each prompt that uses
    // it.
    std::vector<textos::Fila> filas = {{"GameInput.cpp", "kPresiona", &kPresiona}};
    for (const Prompt& p : Prompts()) {
        // Only a prompt with its own head adds a row for it. KepPres and PresRep do, which with
        // the shared head and eight tails makes 11 rows.
        if (p.cabeza != kPresiona)
            filas.push_back({"GameInput.cpp", std::string(p.nombre) + ".cabeza", &p.cabeza});
        filas.push_back({"GameInput.cpp", std::string(p.nombre) + ".cola", &p.cola});
    }
    return filas;
}

// The rows hold addresses into kPresiona and the prompt table, so both have to stay at namespace
// or static lifetime.
const textos::Registro kFilas(FilasDePrompts());

// The pad controls whose actuation moves the game to the gamepad scheme.
constexpr std::array<GamepadButton, 14> kBotonesMando = {
    GamepadButton::North,        GamepadButton::West,          GamepadButton::South,
    GamepadButton::East,         GamepadButton::Start,         GamepadButton::Select,
    GamepadButton::DpadUp,       GamepadButton::DpadRight,     GamepadButton::DpadDown,
    GamepadButton::DpadLeft,     GamepadButton::RightShoulder, GamepadButton::RightTrigger,
    GamepadButton::LeftShoulder, GamepadButton::LeftTrigger};

// Looks at held buttons, not fresh presses, so a button kept down continues to claim the gamepad
// scheme on every frame it is checked.
bool MandoAccionado(const eng::Gamepad& pad) {
    if (pad.stickActuated(eng::Stick::Left) || pad.stickActuated(eng::Stick::Right)) return true;
    for (GamepadButton b : kBotonesMando)
        if (pad.button(b).held) return true;
    return false;
}

// A PlayStation pad shares index 0 with the keyboard, so going from one to the other leaves the
// prompts as they are.
int IndiceMando(const eng::Gamepad& pad, int defaultControl) {
    switch (pad.kind()) {
    case eng::GamepadKind::PlayStation:
        return 0;
    case eng::GamepadKind::Xbox:
        return 1;
    default:
        return defaultControl;
    }
}

// Reduces two directions to one step of -1, 0 or 1. Down is tested first and wins if both are
// true.
int Rueda(bool abajo, bool arriba) {
    return abajo ? -1 : arriba ? 1 : 0;
}

} // namespace

void GameInput::Awake() {
    PersistentTouches = 0;
}

void GameInput::Start() {
    // Replaces any value the field held before Start; pads of another kind then use glyph 2.
    defaultControl = 2;
    CurrentInput = ControlIndex;
    // A pretend finger: the first Update takes the touch branch, then overwrites this with the
    // real count. The game therefore opens in the touch scheme and leaves it once a pad or key is
    // used.
    Touches = 1;
    Input::enableTouch(true);
    // The token is kept because OnDestroy needs it to take the callback off again.
    fingerToken_ = Input::onFingerDown(eng::Call(this, &GameInput::Touched));
}

void GameInput::OnDestroy() {
    // The callback points at this component, so it must be removed before the component goes. A
    // token of 0 means there is nothing registered.
    if (fingerToken_) Input::removeFingerDown(fingerToken_);
    fingerToken_ = 0;
}

void GameInput::Update() {
    // Touches still holds the count taken in the previous Update. PersistentTouches keeps the
    // touch scheme alive while a toggled button is on, even with no finger down.
    if (Touches > 0 || PersistentTouches > 0) {
        usandoMando = false;
        usandoTactil = true;
        ControlIndex = 4;
    } else {
        CheckForGamepadOrKeyboard();
    }
    // Read after the scheme is chosen, so a finger that lands now changes the scheme on the next
    // frame.
    Touches = Input::touchCount();

    // Touch goes through the pad reader too. With no pad connected that reader returns before
    // writing, and the action flags keep the values they had.
    bool leido = (usandoMando || usandoTactil) ? LeerMandoOTactil() : LeerTecladoYRaton();
    if (!leido) return;

    // Comparing with the last index shown limits the string building to frames where the scheme
    // changed.
    if (ControlIndex != CurrentInput) {
        GenerateText();
        CurrentInput = ControlIndex;
    }
}

// The pad is tested first and wins when both are used in one frame. If neither is, nothing is
// written, so an idle player keeps the current scheme.
void GameInput::CheckForGamepadOrKeyboard() {
    const eng::Gamepad* pad = Input::currentGamepad();
    if (pad && MandoAccionado(*pad)) {
        usandoTactil = false;
        usandoMando = true;
        Touches = 0;
    } else if (Input::keyboardPresent() && Input::anyKeyPressed()) {
        usandoMando = false;
        usandoTactil = false;
        Touches = 0;
    }
}

bool GameInput::LeerMandoOTactil() {
    const eng::Gamepad* pad = Input::currentGamepad();
    if (!pad) return false;
    // Two views of a button: held stays true while it is down, for movement and sustained actions,
    // and pressed marks the moment it goes down, for the Once flags and single actions.
    auto held = [pad](GamepadButton b) { return pad->button(b).held; };
    auto pressed = [pad](GamepadButton b) { return pad->button(b).pressed; };

    front = held(GamepadButton::LeftStickUp);
    back = held(GamepadButton::LeftStickDown);
    right = held(GamepadButton::LeftStickRight);
    left = held(GamepadButton::LeftStickLeft);
    frontOnce = pressed(GamepadButton::LeftStickUp);
    backOnce = pressed(GamepadButton::LeftStickDown);
    rightOnce = pressed(GamepadButton::LeftStickRight);
    leftOnce = pressed(GamepadButton::LeftStickLeft);
    jump = held(GamepadButton::West);
    run = held(GamepadButton::South);
    click = held(GamepadButton::East);
    clickOnce = pressed(GamepadButton::East);
    rightClick = held(GamepadButton::LeftShoulder);
    manualFire = held(GamepadButton::RightShoulder);
    // On a pad one button sets both drop and reload, while the keyboard has a key for each.
    // Readers have to tell the two apart by context.
    drop = pressed(GamepadButton::North);
    reload = pressed(GamepadButton::North);
    pause = pressed(GamepadButton::Start);
    tab = pressed(GamepadButton::Select);
    num1 = pressed(GamepadButton::DpadUp);
    num2 = pressed(GamepadButton::DpadRight);
    num3 = pressed(GamepadButton::DpadDown);
    num4 = pressed(GamepadButton::DpadLeft);
    // The triggers stand in for the mouse wheel, one step per press: left gives -1, right gives 1.
    wheelAxis = Rueda(pressed(GamepadButton::LeftTrigger), pressed(GamepadButton::RightTrigger));
    // While this flag is set the look deltas are left alone, so values written from elsewhere are
    // not overwritten here.
    if (!modificandoManualmenteMouseInput) {
        eng::Vec2 mira = pad->stick(eng::Stick::Right);
        float dt = eng::Time::deltaTime();
        // A stick reports a position, so it is scaled by frame time to turn at the same speed at
        // any frame rate. Fully right in a 0.02 s frame gives 2 * 1 * 0.02 = 0.04.
        HorizontalMouse = 2.f * mira.x * dt;
        VerticalMouse = 1.2f * mira.y * dt;
    }
    // In the touch scheme the index must stay at 4, even though a connected pad has just been
    // read.
    if (!usandoTactil) ControlIndex = IndiceMando(*pad, defaultControl);
    return true;
}

bool GameInput::LeerTecladoYRaton() {
    ControlIndex = 0;
    if (!Input::keyboardPresent()) return false;
    auto held = [](Key k) { return Input::key(k).held; };
    auto pressed = [](Key k) { return Input::key(k).pressed; };

    front = held(Key::W);
    back = held(Key::S);
    right = held(Key::D);
    left = held(Key::A);
    frontOnce = pressed(Key::W);
    backOnce = pressed(Key::S);
    rightOnce = pressed(Key::D);
    leftOnce = pressed(Key::A);
    jump = held(Key::Space);
    run = held(Key::LeftShift);
    click = Input::mouseButton(eng::MouseButton::Left).held;
    clickOnce = Input::mouseButton(eng::MouseButton::Left).pressed;
    rightClick = Input::mouseButton(eng::MouseButton::Right).held;
    drop = pressed(Key::Q);
    reload = pressed(Key::R);
    pause = pressed(Key::Escape);
    tab = pressed(Key::Tab);
    map = pressed(Key::M);
    inv = pressed(Key::I);
    flash = pressed(Key::F);
    // The digit row and the keypad are equivalent; either one raises the flag.
    num1 = pressed(Key::Digit1) || pressed(Key::Keypad1);
    num2 = pressed(Key::Digit2) || pressed(Key::Keypad2);
    num3 = pressed(Key::Digit3) || pressed(Key::Keypad3);
    num4 = pressed(Key::Digit4) || pressed(Key::Keypad4);
    float rueda = Input::mouseWheel();
    // Only the wheel's direction counts, so a fast scroll in one frame is still a single step.
    wheelAxis = Rueda(rueda<0, rueda> 0);
    if (!modificandoManualmenteMouseInput) {
        eng::Vec2 raton = Input::mouseDelta();
        // The mouse delta is already the movement of this frame, so it takes no frame time. Ten
        // units give 0.1 sideways and, with the smaller vertical factor, 0.05 up or down.
        HorizontalMouse = raton.x * 0.01f;
        VerticalMouse = raton.y * 0.005f;
    }
    return true;
}

void GameInput::GenerateText() {
    // A missing language holder counts as -1, which the range check below rejects; the prompts
    // then keep their earlier text.
    int idioma = lang ? lang->LangIndex : -1;
    if (idioma < 0 || idioma >= textos::NumIdiomas) return;
    // With LangIndex 1 and ControlIndex 4, PickText becomes the English "Press" head, the digit 4
    // and the "to pick up" tail.
    std::string glifo = std::to_string(ControlIndex);
    for (const Prompt& p : Prompts())
        this->*p.campo =
            std::string(p.cabeza[size_t(idioma)]) + glifo + std::string(p.cola[size_t(idioma)]);
}

// Uses clickOnce, so a mouse button held from earlier does not count, whereas movement, jump and
// run count for as long as they are held.
bool GameInput::CualquierTecla() const {
    return front || back || right || left || clickOnce || jump || run || pause || tab ||
           rightClick || drop || flash || Touches > 0;
}

// Runs from the finger-down callback, outside Update. The flag is lowered after a delay of one
// frame's length; Untouched is named by a string, which is why Reflect registers it as a method.
void GameInput::Touched() {
    touchedThisFrame = true;
    Invoke("Untouched", eng::Time::deltaTime());
}

void GameInput::Untouched() {
    touchedThisFrame = false;
}
