// The options screen: each control's handler writes its field and applies it, opening shows the
// stored values and applies nothing, closing flushes the store, the texts, and the back button
// bound by whichever screen opened it.
#include "menu_scene_fixture.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/PrefsManager.hpp"
#include "Player/FPSMouse.hpp"
#include "UI/Menus/OpcionesScript.hpp"
#include "UI/Menus/PauseScript.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

#include <gtest/gtest.h>

namespace {

// Drives the options screen through op and checks its effects in pm, both looked up by id once the
// base fixture has built the scene.
class Opciones : public test::MenuSceneTest {
protected:
    Opciones() : MenuSceneTest("play") {}
    OpcionesScript* op = nullptr;
    PrefsManager* pm = nullptr;

    void SetUp() override {
        MenuSceneTest::SetUp();
        op = find<OpcionesScript>("opciones");
        pm = find<PrefsManager>("gameServices");
    }
    // Activates the screen and runs one step, so what it does on opening has happened before a
    // test looks at it. A test that opens it twice deactivates the object in between, to make the
    // second activation a real one.
    void Abrir() {
        op->gameObject().SetActive(true);
        step();
    }
};

TEST_F(Opciones, EachControlWritesItsFieldAndAppliesIt) {
    Abrir();
    struct Slider {
        const char* name;
        eng::ui::Slider* control;
        float valor;
        // A pointer to member lets one loop check four different fields: pm->*c.campo reads the
        // one named in the row, and clave is the key the same value must have in the store.
        float PrefsManager::*campo;
        const char* clave;
    } sliders[] = {
        {"volume", op->VolumenSlider, 0.4f, &PrefsManager::Volumen, "volumen"},
        {"music", op->MusicaSlider, 0.3f, &PrefsManager::VolumenMusica, "volumenMusica"},
        {"sensitivity", op->SensiSlider, 35, &PrefsManager::Sensibilidad, "sensible"},
        {"brightness", op->BrilloSlider, 0.9f, &PrefsManager::Brillo, "brillo"},
    };
    for (const Slider& c : sliders) {
        // The second argument makes the change reach the control's handler. The opening test below
        // leaves it out when it only wants to move a toggle, and there LimitFPS keeps its value.
        c.control->setValue(c.valor, true);
        EXPECT_FLOAT_EQ(pm->*c.campo, c.valor) << c.name;
        // The fallback of -1 matches no value in the table, so a key that was never written fails
        // here instead of passing by chance.
        EXPECT_FLOAT_EQ(prefs().getFloat(c.clave, -1), c.valor) << c.name;
    }
    // 0.4 comes from the first row; the music, sensitivity and brightness rows that ran after it
    // must not have disturbed the listener.
    EXPECT_FLOAT_EQ(eng::AudioListener::volume, 0.4f) << "applied at once";
    struct Toggle {
        const char* name;
        eng::ui::Toggle* control;
        int PrefsManager::*campo;
        const char* clave;
    } toggles[] = {
        {"tutorials", op->TutosToggle, &PrefsManager::QuiereTutorial, "tutos"},
        {"achievements", op->LogrosToggle, &PrefsManager::QuiereLogro, "logros"},
        {"60 FPS", op->FPSToggle, &PrefsManager::LimitFPS, "FPS"},
        {"performance", op->GraficosBajosToggle, &PrefsManager::graficosBajos, "graficosBajos"},
        {"photosensitive", op->FotosensibleToggle, &PrefsManager::fotosensible, "fotosen"},
    };
    for (const Toggle& c : toggles)
        for (bool on : {true, false, true}) {
            // The order on, off, on includes a switch in each direction whatever state the toggle
            // starts in, and leaves it on.
            c.control->setIsOn(on, true);
            EXPECT_EQ(pm->*c.campo, on ? 1 : 0) << c.name;
            // For graficosBajos only the field is checked; its stored value is not read.
            if (std::string(c.clave) != "graficosBajos") {
                EXPECT_EQ(prefs().getInt(c.clave, -1), on ? 1 : 0) << c.name;
            }
        }
    // The debug toggle only shows the debug line; nothing is stored.
    for (bool on : {true, false}) {
        op->DebugToggle->setIsOn(on, true);
        EXPECT_EQ(op->DebugText->activeSelf(), on);
    }
    EXPECT_FALSE(prefs().has("debug"));
}

TEST_F(Opciones, OpeningShowsTheStoredValuesAndAppliesNothing) {
    // The fields are written directly, not through the controls, so the sliders and toggles can
    // show these values only if opening copies them over.
    pm->Volumen = 0.3f;
    pm->VolumenMusica = 0.6f;
    pm->Sensibilidad = 42;
    pm->Brillo = 0.8f;
    pm->QuiereTutorial = 0;
    pm->QuiereLogro = 1;
    pm->LimitFPS = 2; // neither on nor off: the toggle stays as it was
    pm->fotosensible = 1;
    pm->graficosBajos = 0;
    op->FPSToggle->setIsOn(true);
    // Kept different from the 0.3 in Volumen: if opening ran the volume handler, the listener
    // would drop to 0.3 and the check below would fail.
    eng::AudioListener::volume = 1;
    // The debug toggle has no stored value, so on opening it has to take its state from whether
    // the text is active.
    op->DebugText->SetActive(true);
    Abrir();
    EXPECT_FLOAT_EQ(op->VolumenSlider->value, 0.3f);
    EXPECT_FLOAT_EQ(op->MusicaSlider->value, 0.6f);
    EXPECT_FLOAT_EQ(op->SensiSlider->value, 42);
    EXPECT_FLOAT_EQ(op->BrilloSlider->value, 0.8f);
    EXPECT_FALSE(op->TutosToggle->isOn);
    EXPECT_TRUE(op->LogrosToggle->isOn);
    EXPECT_TRUE(op->FPSToggle->isOn);
    EXPECT_TRUE(op->FotosensibleToggle->isOn);
    EXPECT_FALSE(op->GraficosBajosToggle->isOn);
    EXPECT_TRUE(op->DebugToggle->isOn);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume, 1) << "nothing applied";
    EXPECT_EQ(pm->LimitFPS, 2);
    // Second half of the LimitFPS case: with 2 still in the field the toggle now starts off and
    // must stay off. Together with the first opening, which kept it on, this shows that 2 forces
    // neither state.
    op->FPSToggle->setIsOn(false);
    op->gameObject().SetActive(false);
    Abrir();
    EXPECT_FALSE(op->FPSToggle->isOn) << "still untouched";
}

TEST_F(Opciones, ClosingFlushesTheStore) {
    Abrir();
    op->VolumenSlider->setValue(0.25f, true);
    {
        // A separate Preferences object opened on the same file sees what is on disk, not what the
        // game holds in memory. Before closing, the new 0.25 must not be there yet.
        eng::Preferences disco;
        ASSERT_TRUE(disco.open(dir / "preferences.json").ok());
        EXPECT_NE(disco.getFloat("volumen", -1), 0.25f);
    }
    op->gameObject().SetActive(false);
    // Opened anew after closing, because the reader above loaded the file as it was before the
    // flush.
    eng::Preferences disco;
    ASSERT_TRUE(disco.open(dir / "preferences.json").ok());
    EXPECT_FLOAT_EQ(disco.getFloat("volumen", -1), 0.25f);
}

TEST_F(Opciones, LabelsFollowTheLanguageExceptSevenAndNine) {
    LangController& lang = *find<LangController>("gameServices");
    // Copies taken before any language change; each later opening is compared with them.
    const std::string siete = op->Textos[7]->text, nueve = op->Textos[9]->text;
    // Index 0 and index 10 expect the same Spanish texts, so 10 ends up with the wording of 0.
    struct Case {
        int idioma;
        const char* titulo;
        const char* volver;
    } cases[] = {{1, "Game Options", "Back"},
                 {9, "게임 설정", "뒤로"},
                 {0, "Opciones del Juego", "Volver"},
                 {10, "Opciones del Juego", "Volver"}};
    for (const Case& c : cases) {
        // The index is set before the screen is closed and reopened, because the labels are
        // checked as a fresh opening leaves them.
        lang.LangIndex = c.idioma;
        op->gameObject().SetActive(false);
        Abrir();
        EXPECT_EQ(op->Textos[0]->text, c.titulo) << c.idioma;
        EXPECT_EQ(op->Textos[12]->text, c.volver) << c.idioma;
        EXPECT_EQ(op->Textos[7]->text, siete) << c.idioma;
        EXPECT_EQ(op->Textos[9]->text, nueve) << c.idioma;
    }
}

// Uses the base fixture's default start instead of "play", since this test needs the main menu as
// well as the pause menu.
class OpcionesCompartidas : public test::MenuSceneTest {};

TEST_F(OpcionesCompartidas, TheBackButtonReturnsOnlyToTheScreenThatOpenedIt) {
    HastaCarteles();
    eng::ui::Button& volver = *menu->BotonVolverOpciones;
    PauseScript& pausa = *find<PauseScript>("pauseMenu");
    // Both menus share one back button, so each has to replace the other's listener. If one only
    // added its own, the count would reach 2 at the first handover; the second round also covers
    // the handover from the pause back to the menu.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        menu->IrOpciones();
        step(62);
        ASSERT_TRUE(menu->OpcionesParent->activeSelf());
        EXPECT_EQ(volver.onClick.listenerCount(), 1u);
        volver.press();
        EXPECT_FALSE(menu->OpcionesParent->activeSelf());
        EXPECT_EQ(menu->MenuCamState, 1);
        EXPECT_FALSE(pausa.PausaParent->activeSelf()) << "not the pause's return";
        step(62);

        pausa.IrOpciones();
        EXPECT_EQ(volver.onClick.listenerCount(), 1u);
        volver.press();
        EXPECT_TRUE(pausa.PausaParent->activeSelf());
        EXPECT_FALSE(menu->OpcionesParent->activeSelf());
        // The pause's options were opened without pausing first, so returning leaves its sheet
        // showing. It is hidden by hand to let the next round start from the main menu alone.
        pausa.PausaParent->SetActive(false);
        step(62);
        EXPECT_TRUE(menu->BotonesMenu[1]->activeSelf());
    }
}

} // namespace
