/*
 * Tests the note as an object in the world: what it shows when looked at, what it hands to the
 * reader on confirm, how it picks page texts by language, and when it refuses. Each test places a
 * note straight ahead of the player, so the ray finds it without any aiming.
 */
#include "fixtures/game/player_scene.hpp"

#include "UI/NotaScript.hpp"

#include <gtest/gtest.h>

namespace {

class NotaScriptTest : public ::testing::Test {
protected:
    test::PlayerScene rig;
    NotaScript* note = nullptr;

    void SetUp() override {
        eng::GameObject& g =
            rig.box({0, 1.62f, 1.5f}, {0.3f, 0.3f, 0.05f}, "Interactable", "Interactable");
        note = &rig.add<NotaScript>(g);
        note->master = rig.master;
        note->input = rig.input;
        note->lang = rig.lang;
        note->notac = rig.notes;
        note->Ingles = {"Page one", "Page two"};
        // One page against two in English, which leaves page two absent when a test switches to
        // language 0.
        note->Español = {"Página uno"};
        rig.start();
        rig.useKeyboard();
    }
};

TEST_F(NotaScriptTest, LookingAtItShowsTheEyeAndTheReadPrompt) {
    rig.step();
    EXPECT_EQ(rig.crosshair->sprite.name, "crosshair/6");
    EXPECT_EQ(rig.info->text, "Press <sprite=0> to read this");
    rig.lang->LangIndex = 8;
    rig.step(2); // the prompt head is rebuilt after the note's text step

    EXPECT_EQ(rig.info->text, "<sprite=0> を押して読む");
}

TEST_F(NotaScriptTest, ConfirmHandsThePagesToTheReader) {
    rig.device.tap(eng::MouseButton::Left);
    rig.step();
    EXPECT_EQ(note->Paginas, 1) << "no page count reads as one page";
    EXPECT_EQ(rig.notes->NotaContenido1, "Page one");
    EXPECT_EQ(rig.notes->NotaContenido2, "Page two");
    EXPECT_EQ(rig.info->text, "");
}

TEST_F(NotaScriptTest, AnAbsentPageKeepsThePreviousLanguagesText) {
    // This frame fills both contents in English, and page two must still hold that text after the
    // switch.
    rig.step();
    rig.lang->LangIndex = 0;
    note->GenerateText();
    EXPECT_EQ(note->Contenido1, "Página uno");
    EXPECT_EQ(note->Contenido2, "Page two");
}

TEST_F(NotaScriptTest, RefusedWhileTheCreatureIsNear) {
    rig.master->AparecioEnemigo();
    // Text planted by hand, so an empty prompt afterwards shows that the refusal clears it and
    // does not merely write nothing.
    rig.info->text = "left over";
    rig.step();
    EXPECT_EQ(rig.crosshair->sprite.name, "crosshair/0");
    EXPECT_EQ(rig.info->text, "");
}

} // namespace
