// Every button of every menu screen reached and pressed by each device: the pointer of a mouse
// or a finger on the button, and the arrows with Enter or the pad's d-pad with South along the
// explicit links from the screen's first selection (the one its keeper selects).
#include "answer_log.hpp"
#include "menu_scene_fixture.hpp"

#include "UI/Menus/CambiarIdiomaScript.hpp"
#include "UI/Menus/PauseScript.hpp"

#include "engine/input/gamepad.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

namespace {

// The order matters: Nombre uses the value as an index into its table of names.
enum class Dispositivo { Raton, Teclado, Mando, Tactil };
// Ninguna is for the first step of a screen, where the object is already selected and no move is
// made.
enum class Dir { Ninguna, Arriba, Abajo, Izquierda, Derecha };

/// One step along a screen: the move that reaches an object, and whether it is pressed there.
struct Paso {
    // The move is made from the object of the previous step, so the steps have to follow the links
    // in order.
    Dir dir;
    const char* id;
    // False for sliders and toggles, which only have to be reached. A step whose object has no
    // button must set it to false, because Registrar gives such an object no number.
    bool pulsar = true;
};

// The first step names the object selected at the start, so the list must not be empty.
struct Pantalla {
    const char* name;
    const char* abrir; // the screen's object, or null for the signs
    std::vector<Paso> pasos;
};

// Each test runs once for every device, chosen by GetParam. Recorrer drives a screen: it has
// Registrar replace the button actions with log entries, then moves and presses step by step and
// compares the log with what it expects.
class MenuDevices : public test::MenuSceneTest, public ::testing::WithParamInterface<Dispositivo> {
protected:
    test::AnswerLog* log = nullptr;
    int pad = 0;

    void SetUp() override {
        MenuSceneTest::SetUp();
        HastaCarteles();
        log = &rig.add<test::AnswerLog>(rig.scene().createObject("Registro"));
        pad = device->connectPad(eng::GamepadKind::Xbox);
        step();
    }

    /// The button's presses go to the log under its number instead of its own calls.
    void Registrar(const std::vector<Paso>& pasos) {
        // Only objects with a button take a number. On the options screen the six sliders and
        // toggles are skipped and opcionesVolver gets 0, which matches the count of pressed steps
        // in Recorrer.
        int n = 0;
        for (const Paso& p : pasos) {
            auto* b = rig.obj(p.id).get<eng::ui::Button>();
            if (!b) continue;
            // Both the bindings and the listeners added at run time are dropped, so a press on a
            // sign does not open or leave anything in the middle of the walk.
            b->onClick.bindings.clear();
            b->onClick.removeAll();
            b->onClick.add(eng::Call(log, &test::AnswerLog::Elegir, n++));
        }
    }

    /// The button's centre on the window, through the menu camera for the signs.
    eng::Vec2 Centro(const char* id) {
        auto* r = rig.obj(id).get<eng::ui::RectTransform>();
        const auto c = r->worldCorners();
        // Corners 0 and 2 lie diagonally opposite, so half their sum is the centre: (0, 0) and
        // (10, 4) give (5, 2).
        const eng::Vec3 centro = (c[0] + c[2]) * 0.5f;
        eng::ui::Canvas* canvas = rig.obj(id).getInParents<eng::ui::Canvas>();
        // On a screen-space canvas the corners are already window pixels and need no camera.
        if (canvas->rootCanvas()->isScreenSpace()) return {centro.x, centro.y};
        const eng::render::Camera* cam = canvas->rootCanvas()->camera();
        const eng::Vec3 v = cam->worldToViewport(centro);
        // The viewport runs from 0 to 1, so it is scaled to the 1280 by 720 window: (0.5, 0.25)
        // becomes (640, 180).
        return {v.x * 1280, v.y * 720};
    }

    void Mover(Dir d) {
        // This must come first, because the chains below treat any direction they don't name as
        // right.
        if (d == Dir::Ninguna) return;
        const bool mando = GetParam() == Dispositivo::Mando;
        eng::Key k = d == Dir::Arriba      ? eng::Key::Up
                     : d == Dir::Abajo     ? eng::Key::Down
                     : d == Dir::Izquierda ? eng::Key::Left
                                           : eng::Key::Right;
        eng::GamepadButton b = d == Dir::Arriba      ? eng::GamepadButton::DpadUp
                               : d == Dir::Abajo     ? eng::GamepadButton::DpadDown
                               : d == Dir::Izquierda ? eng::GamepadButton::DpadLeft
                                                     : eng::GamepadButton::DpadRight;
        mando ? device->press(pad, b) : device->press(k);
        step();
        // Releasing before the next move makes each press a new one, so several moves down in a
        // row advance one object each.
        mando ? device->release(pad, b) : device->release(k);
        step(2);
    }

    // The pointer devices aim at the button's centre and don't need it selected. Enter and South
    // act on the current selection, so for them Mover must already have reached the object.
    void Pulsar(const char* id) {
        switch (GetParam()) {
        case Dispositivo::Raton:
            device->setMousePosition(Centro(id));
            // The mouse rests on the button for two frames before the press, while a finger has no
            // such hover and goes down on it directly.
            step(2);
            device->press(eng::MouseButton::Left);
            step();
            device->release(eng::MouseButton::Left);
            step(2);
            break;
        case Dispositivo::Tactil:
            device->touchDown(1, Centro(id));
            step();
            device->touchUp(1);
            step(3);
            break;
        case Dispositivo::Teclado:
            device->press(eng::Key::Enter);
            step();
            device->release(eng::Key::Enter);
            step(2);
            break;
        case Dispositivo::Mando:
            device->press(pad, eng::GamepadButton::South);
            step();
            device->release(pad, eng::GamepadButton::South);
            step(2);
            break;
        }
    }

    void Recorrer(const Pantalla& p) {
        Registrar(p.pasos);
        // The log is shared by all screens of a run and the numbers start again at 0 for each, so
        // old entries must go.
        log->chosen.clear();
        const bool navega = GetParam() == Dispositivo::Teclado || GetParam() == Dispositivo::Mando;
        auto* es = eng::ui::EventSystem::current();
        if (navega) es->setSelectedGameObject(&rig.obj(p.pasos[0].id));
        std::vector<int> esperado;
        int n = 0;
        for (const Paso& paso : p.pasos) {
            if (navega) {
                Mover(paso.dir);
                // A failed assertion leaves only this function. The test then goes on with the
                // next screen, and the rest of this one is skipped.
                ASSERT_EQ(es->currentSelectedGameObject(), &rig.obj(paso.id))
                    << p.name << ": " << paso.id << " not reached";
            }
            if (!paso.pulsar) continue;
            Pulsar(paso.id);
            esperado.push_back(n++);
            // The whole list is compared, so a missing, doubled or wrong press shows up: after the
            // third button it must be exactly 0, 1, 2.
            EXPECT_EQ(log->chosen, esperado) << p.name << ": " << paso.id;
        }
    }
};

TEST_P(MenuDevices, EveryButtonOfEveryScreenIsReachedAndPressed) {
    using D = Dir;
    // Signs come first because they are visible from the start and later screens switch them off
    // for good. The language picker is walked as a snake through two columns, 0, 1, 3, 2, 4 and so
    // on, so that all ten buttons are reached with single moves.
    const Pantalla pantallas[] = {
        {"signs",
         nullptr,
         {{D::Ninguna, "botonNueva"},
          {D::Derecha, "botonCargar"},
          {D::Derecha, "botonEstadisticas"},
          {D::Derecha, "botonOpciones"},
          {D::Derecha, "botonInformacion"},
          {D::Derecha, "botonIdioma"},
          {D::Derecha, "botonSalir"}}},
        {"language picker",
         "idiomas",
         {{D::Ninguna, "idioma0"},
          {D::Derecha, "idioma1"},
          {D::Abajo, "idioma3"},
          {D::Izquierda, "idioma2"},
          {D::Abajo, "idioma4"},
          {D::Derecha, "idioma5"},
          {D::Abajo, "idioma7"},
          {D::Izquierda, "idioma6"},
          {D::Abajo, "idioma8"},
          {D::Derecha, "idioma9"}}},
        {"statistics", "estadisticas", {{D::Ninguna, "estadisticasVolver"}}},
        {"information",
         "informacion",
         {{D::Ninguna, "informacionVolver"},
          {D::Abajo, "enlacesocial"},
          {D::Abajo, "enlacechat"},
          {D::Abajo, "enlacetienda"}}},
        {"options",
         "opciones",
         {{D::Ninguna, "opcionesVolumenSlider", false},
          {D::Abajo, "opcionesMusicaSlider", false},
          {D::Abajo, "opcionesSensiSlider", false},
          {D::Abajo, "opcionesTutosToggle", false},
          {D::Abajo, "opcionesLogrosToggle", false},
          {D::Abajo, "opcionesDebugToggle", false},
          {D::Abajo, "opcionesVolver"}}},
        {"pause",
         "pausaParent",
         {{D::Ninguna, "pausaBoton0"},
          {D::Abajo, "pausaBoton1"},
          {D::Abajo, "pausaBoton2"},
          {D::Abajo, "pausaBoton3"},
          {D::Abajo, "pausaBoton4"}}},
    };
    for (const Pantalla& p : pantallas) {
        if (p.abrir) {
            // The signs are hidden so that they can't take the pointer or the selection from the
            // screen under test.
            for (eng::GameObject* b : menu->BotonesMenu)
                b->SetActive(false);
            if (std::string(p.abrir) == "idiomas") {
                // The picker is opened through its own script and is given 65 frames, while the
                // other screens only need their object switched on.
                menu->IdiomaScript->InicializarIdiomas();
                step(65);
            } else {
                rig.obj(p.abrir).SetActive(true);
                step(2);
            }
        }
        Recorrer(p);
        // Closed again before the next screen opens, so that no two are active together.
        if (p.abrir) rig.obj(p.abrir).SetActive(false);
        step();
    }
}

// Turns the device into the suffix of the test's name. GoogleTest needs these suffixes to be
// unique and without spaces.
std::string Nombre(const ::testing::TestParamInfo<Dispositivo>& info) {
    static const char* const nombres[] = {"Mouse", "Keyboard", "Pad", "Touch"};
    return nombres[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Dispositivos, MenuDevices,
                         ::testing::Values(Dispositivo::Raton, Dispositivo::Teclado,
                                           Dispositivo::Mando, Dispositivo::Tactil),
                         Nombre);

} // namespace
