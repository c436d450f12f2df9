// The veteran's conversation in his house: reading time in whole seconds, every leaf leaving
// the story as it was and no line to repeat, and a new conversation on every address.
#include "main_scene_fixture.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/StoryScript.hpp"
#include "NPCs/VeteranoDial.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"
#include "UI/DecisionesScript.hpp"
#include "UI/DialogScript.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"

#include <gtest/gtest.h>

namespace {

class VeteranoDialTest : public test::MainSceneTest {
protected:
    // A member, so it is already listening when SetUp loads the scene and catches errors logged
    // during the load.
    test::LoggedErrors errores;

    void SetUp() override {
        MainSceneTest::SetUp();
        step(2);
    }

    VeteranoDial& vet() { return *find<VeteranoDial>("veterano"); }
    MasterPlayer& hub() { return *find<MasterPlayer>("player"); }
    DialogScript& box() { return *find<DialogScript>("dialogBox"); }
    // Maps 0 and 1 to the first two buttons and anything else to the third.
    eng::ui::Button& button(int i) {
        DecisionesScript& d = *find<DecisionesScript>("decisiones");
        return *(i == 0 ? d.btn1 : i == 1 ? d.btn2 : d.btn3);
    }
    // The click flag is up only during the call, so that no later frame can take the same click
    // for another action.
    void address() {
        find<GameInput>("gameServices")->clickOnce = true;
        vet().Interaction();
        find<GameInput>("gameServices")->clickOnce = false;
    }
    /// Waits for the answer to take clicks (the line's whole seconds plus the fade) and
    /// clicks it.
    void answer(int i) {
        // Gives up after 600 frames, so an answer that never opens ends in a failure and not in an
        // endless loop.
        for (int f = 0; f < 60 * 10 && !button(i).interactable; ++f)
            step();
        // A failed ASSERT leaves only this helper; the calling test goes on to its own next check.
        ASSERT_TRUE(button(i).interactable);
        button(i).press();
    }
};

TEST_F(VeteranoDialTest, ReadingTimeIsWholeSecondsOfTwentyFiveUnits) {
    // The rows lie on both sides of each multiple of 25, where rounding would give itself away: 49
    // units are still 1 second and 50 are 2.
    struct Fila {
        size_t unidades;
        float segundos;
    } filas[] = {{0, 0}, {24, 0}, {25, 1}, {49, 1}, {50, 2}, {74, 2}, {75, 3}};
    for (const Fila& f : filas)
        EXPECT_EQ(vet().cooldownTime(std::string(f.unidades, 'a')), f.segundos) << f.unidades;
    // Outside the Basic Multilingual Plane a character counts twice: 12 of them are 24 units.
    std::string fuera;
    // 13 characters of two units each make 26, so 1 second. Counting characters would give 13 and
    // 0 seconds; counting the 52 UTF-8 bytes would give 2.
    for (int i = 0; i < 13; ++i)
        fuera += "\xF0\x9F\x90\xB4";
    EXPECT_EQ(vet().cooldownTime(fuera), 1.f);
}

TEST_F(VeteranoDialTest, EveryLeafLeavesTheStoryAsItWasAndTheNextAddressStartsOver) {
    EXPECT_FALSE(errores.any("VeteranoDial")) << "its texts load and its rig fits";
    StoryScript& story = *find<StoryScript>("story");
    // A copy and not a reference, since it is compared with the live vector after each leaf.
    const std::vector<bool> dialogos = story.Dialogos;
    // Three answers to the introduction and three to each reply give nine leaves, all played in
    // one scene, so each pass also shows that the one before left nothing behind.
    for (int k = 0; k < 3; ++k)
        for (int m = 0; m < 3; ++m) {
            // Field names count from 1: k = 0 and m = 2 give 1x3, the suffix shared by the leaf's
            // line and its final line.
            const std::string hoja = std::to_string(k + 1) + "x" + std::to_string(m + 1);
            SCOPED_TRACE(hoja);
            address();
            ASSERT_EQ(box().sentencia, vet().texto("introduccion")) << "a new conversation";
            answer(k);
            ASSERT_EQ(box().sentencia, vet().texto("dialogo" + std::to_string(k + 1)));
            answer(m);
            const std::string& linea = vet().texto("dialogo" + hoja);
            ASSERT_EQ(box().sentencia, linea);
            EXPECT_FALSE(linea.empty());
            EXPECT_TRUE(vet().texto("final" + hoja).empty()) << "no final line is written";
            EXPECT_TRUE(vet().fnlDialogo.empty()) << "the leaf stores its empty final line";
            EXPECT_EQ(story.Dialogos, dialogos) << "no leaf marks anything";
            EXPECT_FALSE(vet().Terminado());

            float t = vet().cooldownTime(linea);
            // Samples 0.1 s before and 0.1 s after the line's reading time, to pin the moment when
            // the player gets control back.
            rig.seconds(t - 0.1f);
            EXPECT_TRUE(hub().usandoCursor) << "control comes back after " << t << " s";
            rig.seconds(0.2f);
            EXPECT_FALSE(hub().usandoCursor);
            // About two seconds more pass before the conversation is ready again; the next round's
            // address() depends on it.
            rig.seconds(2.1f);
            EXPECT_EQ(vet().estado(), Conversacion::Estado::Listo);
        }
    EXPECT_EQ(story.Dialogos, dialogos);
}

TEST_F(VeteranoDialTest, EveryLanguageFillsTheTwentyFiveTextsAndNoFinalLine) {
    LangController& lang = *find<LangController>("gameServices");
    const std::vector<std::string> campos = VeteranoDial::Def.campos();
    for (int idioma = 0; idioma < 10; ++idioma) {
        lang.LangIndex = idioma;
        // The texts are filled for the language set at the moment of the call, so each change of
        // LangIndex needs a new one.
        vet().GenerateText();
        int llenos = 0;
        for (const std::string& c : campos) {
            // The name decides what is expected: a field starting with final must be empty and
            // every other one filled.
            bool final = c.rfind("final", 0) == 0;
            EXPECT_EQ(vet().texto(c).empty(), final) << idioma << " " << c;
            llenos += !vet().texto(c).empty();
        }
        EXPECT_EQ(llenos, 25) << idioma;
    }
    // The comma operator runs these in order, and the result is copied into a string of its own,
    // so the later GenerateText cannot alter what is compared.
    const std::string ingles =
        (lang.LangIndex = 1, vet().GenerateText(), vet().texto("respuesta1"));
    EXPECT_EQ(ingles, "What do I need to look for?");
    // Lies outside the ten indices tried above, and the English texts just generated have to stay.
    lang.LangIndex = 12;
    vet().GenerateText();
    EXPECT_EQ(vet().texto("respuesta1"), ingles) << "an unknown index changes nothing";
}

} // namespace
