/*
 * Drives the note reader through a whole player scene, with simulated mouse and gamepad input, and
 * checks the states a note passes through: picture, text, closed. A click on the note in the world
 * opens it, the next one shows the text and the one after that closes it. While a note is open the
 * cursor is free and the interaction ray is off. The ray returns one frame after the close, so the
 * tests step frames between presses and their order matters.
 */
#include "fixtures/game/player_scene.hpp"

#include "Controllers/Cursor.hpp"
#include "UI/NotaScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

namespace {

class ReaderTest : public ::testing::Test {
protected:
    test::PlayerScene rig;
    NotaScript* note = nullptr;
    // Initialised from rig, so it must stay declared after it: members are built in declaration
    // order.
    NotaController* reader = rig.notes;

    // The note's references are wired by hand before start(), and the last step leaves the scene
    // with one frame already run in keyboard mode.
    void SetUp() override {
        eng::GameObject& g =
            rig.box({0, 1.62f, 1.5f}, {0.3f, 0.3f, 0.05f}, "Interactable", "Interactable");
        note = &rig.add<NotaScript>(g);
        note->master = rig.master;
        note->input = rig.input;
        note->lang = rig.lang;
        note->notac = rig.notes;
        note->Ingles = {"One", "Two", "Three"};
        rig.start();
        rig.useKeyboard();
        rig.step();
    }
    /// A left click at the middle of the screen, where the crosshair and the note both are.
    void click() {
        rig.device.setMousePosition({640, 360});
        rig.device.tap(eng::MouseButton::Left);
        rig.step();
    }
    bool textShown() const { return reader->TextoNota->gameObject().activeSelf(); }
};

// Follows one note through all three states with three clicks, checking what each state turns on
// and off.
TEST_F(ReaderTest, AOneCountNoteOpensOnItsPictureThenShowsItsTextThenCloses) {
    note->Paginas = 0;
    click();
    ASSERT_TRUE(reader->NotaMostrada());
    EXPECT_EQ(reader->paginasActuales, 1) << "no page count reads as one page";
    EXPECT_TRUE(rig.master->usandoCursor);
    EXPECT_FALSE(Cursor::Bloqueado());
    EXPECT_FALSE(rig.ray->PuedeInteractuar);
    EXPECT_TRUE(reader->BlackFondo->activeSelf());
    EXPECT_TRUE(reader->firstSelect->activeSelf());
    EXPECT_FALSE(textShown());
    std::string anim = reader->get<eng::Animator>()->currentStateName();
    EXPECT_TRUE(anim == "Anim1" || anim == "Anim2" || anim == "Anim3" || anim == "Anim4") << anim;
    EXPECT_TRUE(reader->Sonido1->isPlaying());

    rig.seconds(0.5f); // the entry has played
    click();
    EXPECT_TRUE(textShown());
    EXPECT_EQ(reader->TextoNota->text, "One");
    EXPECT_EQ(reader->Nota->color, reader->colorOscuro);
    EXPECT_FALSE(reader->Botones->activeSelf()) << "one page: no page buttons";

    // Sonido2 is silenced after these frames, so finding it playing after the next click proves
    // that the close itself started it.
    rig.step(2);
    reader->Sonido2->stop();
    click(); // closes; the ray is off for exactly this frame, so the click cannot reopen it
    EXPECT_FALSE(reader->NotaMostrada());
    EXPECT_FALSE(rig.master->usandoCursor);
    EXPECT_TRUE(Cursor::Bloqueado());
    EXPECT_FALSE(rig.ray->PuedeInteractuar);
    EXPECT_TRUE(reader->Sonido2->isPlaying());
    EXPECT_FALSE(reader->BlackFondo->activeSelf());
    rig.step();
    EXPECT_TRUE(rig.ray->PuedeInteractuar);
    // Three more frames with the ray back on would expose a late reopening by the click that
    // closed the note.
    rig.step(3);
    EXPECT_FALSE(reader->NotaMostrada());
}

// The page buttons exist only in the text state, so the note is clicked twice before any page is
// turned.
TEST_F(ReaderTest, PageButtonsWrapBothWays) {
    note->Paginas = 3;
    click();
    rig.step(2);
    click();
    ASSERT_TRUE(reader->Botones->activeSelf());
    struct Turn {
        int by;
        int page;
        const char* text;
    };
    // The rows run in sequence from page 1, and pages count from 1: -1 wraps to 3, the following
    // +1 wraps back to 1, and three more steps pass 2 and 3 and wrap to 1 again.
    const Turn turns[] = {
        {-1, 3, "Three"}, {1, 1, "One"}, {1, 2, "Two"}, {1, 3, "Three"}, {1, 1, "One"}};
    for (const Turn& t : turns) {
        reader->ProximaPagina(t.by);
        EXPECT_EQ(reader->paginaActual, t.page);
        EXPECT_EQ(reader->TextoNota->text, t.text);
    }
}

TEST_F(ReaderTest, AForcedCloseIsSilentAndGivesTheRayBackAFrameLater) {
    note->Paginas = 2;
    click();
    ASSERT_TRUE(reader->NotaMostrada());
    reader->Sonido2->stop();
    // The health change is 0, so it is the blow itself, and no death, that closes the note.
    rig.master->Atacado("latigo", 0, 0); // struck while reading
    EXPECT_FALSE(reader->NotaMostrada());
    EXPECT_FALSE(reader->Sonido2->isPlaying());
    EXPECT_FALSE(reader->firstSelect->activeSelf());
    EXPECT_FALSE(rig.ray->PuedeInteractuar);
    rig.step();
    EXPECT_TRUE(rig.ray->PuedeInteractuar);
    EXPECT_FALSE(rig.master->usandoCursor);
}

TEST_F(ReaderTest, WithThePadEastOpensAndSouthSubmitsTheKeptSelection) {
    int pad = rig.device.connectPad(eng::GamepadKind::Xbox);
    // Press and release each get a frame of their own, so the next push of the same button counts
    // as a new press.
    auto push = [&](eng::GamepadButton b) {
        rig.device.press(pad, b);
        rig.step();
        rig.device.release(pad, b);
        rig.step();
    };
    // This press only moves the input over to the gamepad, which the next line confirms before the
    // note is tried.
    push(eng::GamepadButton::West);
    ASSERT_TRUE(rig.input->usandoMando);
    note->Paginas = 2;
    push(eng::GamepadButton::East); // the game's confirm reads the note
    ASSERT_TRUE(reader->NotaMostrada());
    rig.step();
    auto& events = rig.get<eng::ui::EventSystem>("eventSystem");
    EXPECT_EQ(events.currentSelectedGameObject(), &reader->Nota->gameObject())
        << "the reader's keeper selects the note";
    push(eng::GamepadButton::South);
    EXPECT_TRUE(textShown());
    EXPECT_TRUE(reader->Botones->activeSelf());
    push(eng::GamepadButton::South);
    EXPECT_FALSE(reader->NotaMostrada());
    rig.step(3);
    EXPECT_FALSE(reader->NotaMostrada()) << "the closing press reopens nothing";
}

} // namespace
