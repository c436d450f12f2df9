/*
 * Checks how the dialog box types a line behind a colour tag and how that line is completed,
 * dismissed, replaced or timed out. nuevoDialogo writes the tag at once, the frames add characters
 * while Escribiendo is true, and after that a click, a touch or the cooldown empties the text. The
 * fixture catches the engine log to count refused lines. Log sink and time scale are global, so
 * TearDown restores both.
 */
#include "fixtures/game/player_scene.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The tag for the colour 1, 0.5, 0: 0.5 * 255 is 127.5, a tie that goes to the even 128, hex 80.
constexpr const char* kOrange = "<color=#FF8000>";

class DialogScriptTest : public ::testing::Test {
protected:
    test::PlayerScene rig;
    // Relies on rig being declared first, since members are initialised in that order.
    DialogScript* box = rig.dialog;
    std::vector<std::string> log;
    eng::Log::Sink previous;

    void SetUp() override {
        // The new sink holds a pointer to this fixture, so the previous one must be back in place
        // before the fixture is gone.
        previous =
            eng::Log::setSink([this](eng::LogLevel, const std::string& l) { log.push_back(l); });
        rig.start();
        rig.useKeyboard();
    }
    void TearDown() override {
        eng::Log::setSink(previous);
        eng::Time::setTimeScale(1);
    }
    const std::string& text() const { return box->dialogText->text; }
    void say(const std::string& line, bool important = false) {
        box->nuevoDialogo(line, 1, 0.5f, 0, 0, important);
    }
    void click() {
        rig.device.tap(eng::MouseButton::Left);
        rig.step();
    }
    /// Steps until the line is typed out (at most `limit` frames).
    void typeOut(int limit = 600) {
        // The limit ends the loop if the typing never finishes, so a check on the text fails
        // instead of the test hanging.
        for (int i = 0; i < limit && box->Escribiendo; ++i)
            rig.step();
    }
    int busyLines() const {
        int n = 0;
        for (const std::string& l : log)
            n += l == "El dialogo estaba ocupado y el mensaje no era importante";
        return n;
    }
};

TEST_F(DialogScriptTest, ColourTagComesFirstThenOneCharacterPerWait) {
    say("Hola");
    EXPECT_EQ(text(), kOrange) << "in place before the call returns";
    EXPECT_TRUE(box->Escribiendo);
    rig.step();
    EXPECT_EQ(text(), std::string(kOrange) + "H");
    rig.seconds(0.03f);
    EXPECT_EQ(text(), std::string(kOrange) + "Ho");
    typeOut();
    EXPECT_EQ(text(), std::string(kOrange) + "Hola");
    EXPECT_EQ(box->sentencia, "Hola");
}

TEST_F(DialogScriptTest, TypesWholeCharactersOfAnyScript) {
    // Both characters take three bytes in UTF-8, so typing byte by byte would show a broken
    // character after the first step.
    say("はい");
    rig.step();
    EXPECT_EQ(text(), std::string(kOrange) + "は");
    typeOut();
    EXPECT_EQ(text(), std::string(kOrange) + "はい");
}

TEST_F(DialogScriptTest, ColourDigitsRoundHalvesToEvenAndClamp) {
    EXPECT_EQ(DialogScript::EtiquetaColor(1, 0.5f, 0), "<color=#FF8000>");
    EXPECT_EQ(DialogScript::EtiquetaColor(0, 0, 0), "<color=#000000>");
    EXPECT_EQ(DialogScript::EtiquetaColor(1, 1, 1), "<color=#FFFFFF>");
    // 1.5 clamps to FF, -0.2 clamps to 00, and 0.2 * 255 = 51 is hex 33.
    EXPECT_EQ(DialogScript::EtiquetaColor(1.5f, -0.2f, 0.2f), "<color=#FF0033>");
    int ties = 0;
    for (int k = 0; k < 255; ++k) {
        float v = (float(k) + 0.5f) / 255.f;
        if (v * 255.f != float(k) + 0.5f) continue; // not an exact half in float
        ++ties;
        // A tie goes to the even neighbour: 126.5 to 126, but 127.5 to 128.
        int even = k % 2 == 0 ? k : k + 1;
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", even);
        EXPECT_EQ(DialogScript::EtiquetaColor(v, 0, 0), std::string("<color=#") + hex + "0000>")
            << k << ".5";
    }
    // Without this check the loop could skip each k as inexact and pass with nothing tested.
    EXPECT_GT(ties, 10);
}

TEST_F(DialogScriptTest, ConfirmCompletesTheTypingAndDoesNotAlsoDismiss) {
    say("A long line that would take a while");
    rig.step(2);
    click();
    EXPECT_EQ(text(), std::string(kOrange) + "A long line that would take a while");
    EXPECT_FALSE(box->Escribiendo);
    // The second counts from the completed line: a click after 0.9 s is ignored, and one a further
    // 0.2 s later clears the box.
    rig.seconds(0.9f);
    click();
    EXPECT_NE(text(), "") << "not before a second has passed";
    rig.seconds(0.2f);
    click();
    EXPECT_EQ(text(), "");
    EXPECT_EQ(box->sentencia, "");
}

TEST_F(DialogScriptTest, TouchOnlyDismissesAFinishedLine) {
    say("Touch me");
    rig.step(2);
    rig.device.touchDown(1, {50, 50});
    rig.step();
    rig.device.touchUp(1);
    EXPECT_TRUE(box->Escribiendo) << "a touch never completes the typing";
    typeOut();
    rig.seconds(1.1f);
    rig.device.touchDown(2, {50, 50});
    rig.step();
    rig.device.touchUp(2);
    EXPECT_EQ(text(), "");
}

TEST_F(DialogScriptTest, WithoutClickingTheLineWaitsForItsCooldown) {
    box->puedeClicar = false;
    say("Wait");
    typeOut();
    rig.seconds(1.5f);
    click();
    EXPECT_NE(text(), "");
    // 1.5 + 6.6 = 8.1 s after the typing ended, so the cooldown clears the line that the click
    // could not.
    rig.seconds(6.6f); // past maxCooldown 8
    EXPECT_EQ(text(), "");
}

TEST_F(DialogScriptTest, AShortCooldownClearsAtTheFirstFramePastOneSecond) {
    // The cooldown is shorter than the one second a finished line stays up, so that second
    // decides: the line is there after 0.98 s and gone after 1.03 s.
    box->maxCooldown = 0.5f;
    say("Quick");
    typeOut();
    rig.seconds(0.98f);
    EXPECT_NE(text(), "");
    rig.seconds(0.05f);
    EXPECT_EQ(text(), "");
}

TEST_F(DialogScriptTest, BusyBoxDropsOrdinaryLinesAndImportantOnesReplace) {
    say("First");
    say("Second");
    EXPECT_EQ(busyLines(), 1);
    EXPECT_EQ(box->sentencia, "First");
    rig.step(3);
    // An important line cuts the typing of the old one short: tag and sentencia are already the
    // new ones when the call returns.
    box->nuevoDialogo("Now", 0, 0, 1, 1, true);
    EXPECT_EQ(text(), "<color=#0000FF>");
    EXPECT_EQ(box->sentencia, "Now");
    EXPECT_TRUE(box->Escribiendo);
    typeOut();
    EXPECT_EQ(text(), "<color=#0000FF>Now");
    say("Shown lines keep the box busy too");
    EXPECT_EQ(busyLines(), 2);
}

TEST_F(DialogScriptTest, AnEmptyLineShowsNoTextFound) {
    say("");
    typeOut();
    EXPECT_EQ(text(), std::string(kOrange) + "[NO TEXT FOUND]");
}

TEST_F(DialogScriptTest, BackdropFadesInWithALineAndOutAfterIt) {
    eng::ui::Image* bg = box->TextBackground;
    say("Backdrop");
    // The backdrop gains 0.5 alpha a second: 0.25 after half a second, then it stops at 0.5. The
    // way out takes as long.
    rig.seconds(0.5f);
    EXPECT_NEAR(bg->color.a, 0.25f, 0.02f);
    rig.seconds(0.6f);
    EXPECT_FLOAT_EQ(bg->color.a, 0.5f);
    box->LimpiarDialogo();
    rig.seconds(0.5f);
    EXPECT_NEAR(bg->color.a, 0.25f, 0.03f);
    rig.seconds(0.6f);
    EXPECT_FLOAT_EQ(bg->color.a, 0.f);
}

TEST_F(DialogScriptTest, StoppedTimeHoldsTypingAndTheCooldown) {
    say("Paused");
    rig.step(2);
    eng::Time::setTimeScale(0);
    rig.step();
    std::string typed = text();
    rig.seconds(1);
    EXPECT_EQ(text(), typed);
    eng::Time::setTimeScale(1);
    typeOut();
    rig.seconds(0.5f);
    eng::Time::setTimeScale(0);
    rig.seconds(5);
    EXPECT_NE(text(), "") << "the cooldown stands still";
    eng::Time::setTimeScale(1);
}

} // namespace
