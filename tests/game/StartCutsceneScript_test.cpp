// The opening in the main scene, from a new game to control in the tavern: watched with a
// reader who dismisses each line, skipped at the moments that matter, and with the listener
// volumes whose ramps used to overshoot or divide by zero.
#include "main_scene_fixture.hpp"

#include "Controllers/Cursor.hpp"
#include "Cutscenes/MuerteCutscene.hpp"
#include "Cutscenes/StartCutsceneScript.hpp"
#include "Cutscenes/StoryImagesScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"
#include "UI/DialogScript.hpp"

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Drives the opening cutscene of the real main scene frame by frame and checks the state it
// leaves. A run begins with newGame, goes on through readingFrame, which dismisses each typed line
// and records it in `shown`, and stops in toTheEnd when the script reports its end; skip may come
// in between. expectEnd then holds watched and skipped runs to one final state. A second suite
// shortens arrays in the scene data before the scene starts and looks for the matching error in
// the log.
class OpeningTest : public test::MainSceneTest {
protected:
    StartCutsceneScript& opening() { return *find<StartCutsceneScript>("startCutscene"); }
    DialogScript& box() { return *find<DialogScript>("dialogBox"); }
    MasterPlayer& hub() { return *find<MasterPlayer>("player"); }
    eng::GameObject& obj(const std::string& id) { return *engine.scene()->findById(id); }

    // The listener volume is static, so a value left by an earlier run would carry over: it is set
    // first, and the same value goes to the script as the level its ramps must come back to.
    void newGame(float volume) {
        eng::AudioListener::volume = volume;
        opening().ComenzarCutscene(volume);
    }
    /// One frame, with a reader who dismisses each line once it is typed; the lines seen are
    /// kept in order.
    void readingFrame() {
        DialogScript& b = box();
        // A line stays in the box for many frames, so it is recorded only when it differs from the
        // last one recorded. Two equal lines in a row would therefore count as one.
        if (!b.sentencia.empty() && (shown.empty() || shown.back() != b.sentencia))
            shown.push_back(b.sentencia);
        // The dismissal waits for the typing to end and comes before step, so the scene's next
        // frame already runs with the line dismissed.
        if (!b.sentencia.empty() && !b.Escribiendo) b.LimpiarDialogo();
        step();
    }
    /// Runs until control is back (at most two minutes of play).
    void toTheEnd() {
        // 60 * 120 is 7200 frames, two minutes at 60 a second. Reaching that limit ends the loop
        // without a failure, so the caller has to assert CutsceneTerminada itself.
        for (int f = 0; f < 60 * 120 && !opening().CutsceneTerminada; ++f)
            readingFrame();
    }
    // Calls the click handlers directly, whether or not the button is showing; a test that skips
    // must first check that the player could have pressed it.
    void skip() { opening().SaltarBoton->get<eng::ui::Button>()->onClick.invoke(); }

    /// What the end of the opening leaves, watched or skipped alike.
    void expectEnd(const std::string& caso) {
        MasterPlayer& m = hub();
        EXPECT_LT(eng::math::distance(player().transform().position(),
                                      obj("opening.endPos").transform().position()),
                  0.05f)
            << caso;
        EXPECT_TRUE(m.move->canMove && m.ray->PuedeInteractuar) << caso;
        EXPECT_TRUE(Cursor::Bloqueado()) << caso;
        EXPECT_TRUE(m.puedePausar && m.puedeVerInventario) << caso;
        EXPECT_TRUE(obj("playerCanvas").activeSelf()) << caso;
        EXPECT_FALSE(obj("cutCam").activeSelf()) << caso;
        EXPECT_FALSE(obj("dariveCut").activeSelf() || obj("fernandoCut").activeSelf()) << caso;
        EXPECT_TRUE(obj("in1.chair0").activeSelf() && obj("in1.chair1").activeSelf()) << caso;
        EXPECT_FALSE(obj("opening.silla0").activeSelf()) << caso;
        EXPECT_FALSE(obj("ubicacionTexto").activeSelf()) << caso;
        EXPECT_EQ(opening().UbicacionTexto->text, "") << caso;
        EXPECT_FALSE(obj("storyImage").activeSelf()) << caso;
        EXPECT_FALSE(opening().SaltarBoton->activeSelf()) << caso;
        EXPECT_FALSE(box().textSonido->ignoreListenerVolume) << caso << ": typing follows again";
    }

    std::vector<std::string> shown;
};

TEST_F(OpeningTest, ANewGameHidesThePlayerAndSilencesTheListener) {
    newGame(1);
    step();
    EXPECT_FALSE(obj("playerCanvas").activeSelf());
    EXPECT_TRUE(obj("cutCam").activeSelf());
    EXPECT_TRUE(obj("dialogBox").activeInHierarchy()) << "the box speaks on its own canvas";
    EXPECT_FALSE(hub().puedePausar || hub().puedeVerInventario);
    EXPECT_FALSE(hub().move->canMove || hub().ray->PuedeInteractuar);
    EXPECT_FALSE(opening().CutsceneTerminada);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume, 0.f);
    // One frame has already run, so the two checks fall just after 3.5 s and 4.5 s, and the button
    // has to appear between them. That is why no row of the run table skips before 4.5 s.
    rig.seconds(3.5f);
    EXPECT_FALSE(opening().SaltarBoton->activeSelf()) << "no skip in the first seconds";
    rig.seconds(1);
    EXPECT_TRUE(opening().SaltarBoton->activeSelf());
    ASSERT_TRUE(eng::ui::EventSystem::current());
    EXPECT_EQ(eng::ui::EventSystem::current()->currentSelectedGameObject(), opening().SaltarBoton)
        << "the skip button takes the gamepad's selection";
}

// `volumen` is both the volume handed to the opening and the one expected at its end.
struct Recorrido {
    const char* caso;
    float volumen;
    float saltoEn; // seconds after the start at which the skip is pressed; < 0: watched
};

class OpeningRun : public OpeningTest, public ::testing::WithParamInterface<Recorrido> {};

// Watched and skipped runs end alike, and every volume ramp ends on the volume the opening
// was given: 0 divides nothing, and 0.05 is not overshot to a third.
TEST_P(OpeningRun, EndsInControlInTheTavernAtTheVolumeGiven) {
    const Recorrido& r = GetParam();
    newGame(r.volumen);
    if (r.saltoEn >= 0) {
        // 4.5 s gives 270 frames and 12 s gives 720. The reader dismisses lines on the way, so a
        // late skip lands well into the dialogue and not on an undismissed first line.
        for (int f = 0; f < int(r.saltoEn * 60); ++f)
            readingFrame();
        ASSERT_TRUE(opening().SaltarBoton->activeSelf()) << r.caso;
        skip();
        // Checked before any further frame: the press itself has to hide the button, so it can't
        // be pressed twice.
        EXPECT_FALSE(opening().SaltarBoton->activeSelf());
    }
    toTheEnd();
    ASSERT_TRUE(opening().CutsceneTerminada) << r.caso;
    if (r.saltoEn < 0) {
        // Only a watched run can promise the full count. A missing line makes `shown` too short
        // and a repeated one too long; the first and last lines then pin both ends of the order.
        ASSERT_EQ(shown.size(), size_t(StartCutsceneScript::NumLineas)) << "every line, once";
        EXPECT_NE(shown.front().find("Ulbrenteza"), std::string::npos);
        EXPECT_NE(shown.back().find("Lucia"), std::string::npos);
    }
    expectEnd(r.caso);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume, r.volumen) << r.caso;
    EXPECT_EQ(box().sentencia, "") << r.caso;
}

// Test names may hold only letters, digits and underscores, so the sentences in `caso` can't
// serve; the index gives A to G instead.
INSTANTIATE_TEST_SUITE_P(
    Runs, OpeningRun,
    ::testing::Values(Recorrido{"watched", 1, -1},
                      Recorrido{"skipped while the title types and the volume rises", 1, 4.5f},
                      Recorrido{"skipped on a line", 1, 12},
                      Recorrido{"watched at volume 0", 0, -1},
                      Recorrido{"watched at volume 0.05", 0.05f, -1},
                      Recorrido{"skipped at volume 0", 0, 4.5f},
                      Recorrido{"skipped at volume 0.05", 0.05f, 4.5f}),
    [](const auto& info) { return std::string(1, char('A' + info.index)); });

} // namespace

namespace {

// `estropear` is a plain function pointer, so the lambdas in the table can't capture anything.
// `mensaje` is a fragment, matched anywhere in an error line.
struct DatoMalo {
    const char* caso;
    void (*estropear)(test::GameScene&);
    const char* mensaje;
};

class CutsceneSceneData : public ::testing::TestWithParam<DatoMalo> {};

// Short arrays in the scene data are named when the scene starts, not met later as a crash.
TEST_P(CutsceneSceneData, ShortArraysAreReportedNamingObjectAndField) {
    test::GameScene rig("main");
    // The damage has to be done before rig.start(), because the arrays are checked when the scene
    // starts.
    GetParam().estropear(rig);
    std::vector<std::string> errores;
    auto previous = eng::Log::setSink([&](eng::LogLevel nivel, const std::string& linea) {
        if (nivel == eng::LogLevel::Error) errores.push_back(linea);
    });
    rig.start();
    // The sink writes to `errores` by reference, so the previous one is put back before that
    // vector goes out of scope and before the checks report anything.
    eng::Log::setSink(previous);
    bool hallado = false;
    for (const std::string& e : errores)
        hallado |= e.find(GetParam().mensaje) != std::string::npos;
    EXPECT_TRUE(hallado) << GetParam().caso << ": " << ::testing::PrintToString(errores);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CutsceneSceneData,
    ::testing::Values(
        DatoMalo{"three pictures",
                 [](test::GameScene& r) {
                     // Removing one picture leaves three, the number the message has to quote; the
                     // other rows work the same way with their own counts.
                     r.get<StartCutsceneScript>("startCutscene").ImagenesHistoria.pop_back();
                 },
                 "StartCutsceneScript on 'StartCutscene': field 'ImagenesHistoria' holds 3"},
        DatoMalo{"one glass",
                 [](test::GameScene& r) {
                     r.get<StartCutsceneScript>("startCutscene").Whiskys.pop_back();
                 },
                 "field 'Whiskys' holds 1 glasses, fewer than 2"},
        DatoMalo{"an anchor short",
                 [](test::GameScene& r) {
                     r.get<StartCutsceneScript>("startCutscene").WhiskyPosMesa.pop_back();
                 },
                 "need an anchor per glass"},
        DatoMalo{"three death texts",
                 [](test::GameScene& r) {
                     r.get<MuerteCutscene>("muerteCutscene").Textos.pop_back();
                     r.obj("muerteCutscene").SetActive(true);
                 },
                 "MuerteCutscene on 'MuerteCanvas': field 'Textos' holds 3 texts, not 4"},
        DatoMalo{"two death buttons",
                 [](test::GameScene& r) {
                     r.get<MuerteCutscene>("muerteCutscene").Botones.pop_back();
                     r.obj("muerteCutscene").SetActive(true);
                 },
                 "field 'Botones' holds 2 buttons, not 3"}),
    [](const auto& info) { return std::string(1, char('A' + info.index)); });

} // namespace
