// The death screen in the main scene, reached by the player's real death: nothing takes the
// pointer before its label is opaque, leaving a revealed button gives its label back opaque
// white, and Retry and Exit do what they say once, with and without a saved game.
#include "main_scene_fixture.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/SaveController.hpp"
#include "Cutscenes/MuerteCutscene.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/DecisionesScript.hpp"
#include "UI/DialogScript.hpp"
#include "UI/Menus/BotonAnimacionScript.hpp"

#include "engine/audio/audio_listener.hpp"
#include "engine/core/log.hpp"
#include "engine/persist/preferences.hpp"
#include "engine/persist/save_file.hpp"
#include "engine/persist/storage_paths.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

class MuerteTest : public test::MainSceneTest {
protected:
    MuerteCutscene& screen() { return *find<MuerteCutscene>("muerteCutscene"); }
    MasterPlayer& hub() { return *find<MasterPlayer>("player"); }
    eng::GameObject& obj(const std::string& id) { return *engine.scene()->findById(id); }
    eng::ui::Button& button(int i) { return *screen().Botones[size_t(i)]; }
    eng::ui::Text& label(int i) { return *screen().Textos[size_t(i)]; }
    bool takesPointer(int i) {
        return button(i).interactable && button(i).get<eng::ui::Image>()->raycastTarget &&
               button(i).gameObject().activeInHierarchy();
    }

    void die(float volume = 1) {
        eng::AudioListener::volume = volume;
        hub().Atacado("latigo", -MasterPlayer::SaludMaxima, 0);
        ASSERT_TRUE(hub().Muerto);
    }
    /// Until both buttons take the pointer (at most 15 s), checking at every frame that no
    /// button takes it before its label is opaque.
    void revealAll() {
        for (int f = 0; f < 60 * 15 && !takesPointer(2); ++f) {
            step();
            for (int b : {1, 2})
                if (takesPointer(b)) {
                    ASSERT_FLOAT_EQ(label(b).color.a, 1.f) << "button " << b << " frame " << f;
                }
        }
        ASSERT_TRUE(takesPointer(1) && takesPointer(2));
    }
};

struct Muerte {
    float volumen; // the listener's volume before the death, given back by the screen
    int idioma;
    const char* titulo;
};

class MuerteRevelar : public MuerteTest, public ::testing::WithParamInterface<Muerte> {};

TEST_P(MuerteRevelar, TheScreenRevealsTitleRetryNoticeAndExitInTurn) {
    const Muerte& m = GetParam();
    find<LangController>("gameServices")->LangIndex = m.idioma;
    // Mid-conversation: a line in the box and the answers offered.
    DialogScript& box = *find<DialogScript>("dialogBox");
    box.nuevoDialogo("¿Y entonces?", 1, 1, 1, 1, true);
    find<DecisionesScript>("decisiones")->decisionesState = DecisionesScript::Inactivas;
    die(m.volumen);
    rig.seconds(1);
    EXPECT_EQ(box.sentencia, "") << "the death screen clears the box";
    EXPECT_EQ(find<DecisionesScript>("decisiones")->decisionesState, DecisionesScript::Ocultas);
    EXPECT_TRUE(obj("muerteCutscene").activeSelf());
    EXPECT_FALSE(obj("playerCanvas").activeSelf());
    EXPECT_TRUE(obj("cutsceneCam").activeSelf());
    EXPECT_EQ(obj("cutsceneCam").transform().parent(), &obj("camHolder").transform());
    EXPECT_FALSE(Cursor::Bloqueado());
    EXPECT_FALSE(label(0).gameObject().activeSelf()) << "the title waits for the screen to clear";
    revealAll();
    EXPECT_EQ(label(0).text, m.titulo);
    EXPECT_TRUE(label(0).gameObject().activeSelf() && label(3).gameObject().activeSelf());
    EXPECT_TRUE(button(0).gameObject().activeSelf());
    EXPECT_FLOAT_EQ(eng::AudioListener::volume, m.volumen) << "the volume before the death";
    EXPECT_FALSE(Cursor::Bloqueado()) << "the cursor stays free for the buttons";
    ASSERT_TRUE(eng::ui::EventSystem::current());
    EXPECT_EQ(eng::ui::EventSystem::current()->currentSelectedGameObject(), &button(1).gameObject())
        << "Retry takes the gamepad's selection";
}

INSTANTIATE_TEST_SUITE_P(Rows, MuerteRevelar,
                         ::testing::Values(Muerte{1, 6, "ВЫ ПОГИБЛИ"}, Muerte{0.6f, 1, "YOU DIED"},
                                           Muerte{0, 0, "HAS MUERTO"}),
                         [](const auto& info) { return std::string(1, char('A' + info.index)); });

TEST_F(MuerteTest, LeavingARevealedButtonGivesItsLabelBackOpaqueWhite) {
    die();
    revealAll();
    for (int b : {1, 2}) {
        auto& anim = *button(b).get<BotonAnimacionScript>();
        eng::ui::PointerEventData e;
        anim.OnPointerEnter(e);
        EXPECT_EQ(label(b).color, (eng::Color{1, 0, 0, 1})) << b;
        anim.OnPointerExit(e);
        EXPECT_EQ(label(b).color, (eng::Color{1, 1, 1, 1})) << b;
    }
}

struct Pulsacion {
    const char* caso;
    bool haySave;
    std::vector<const char*> botones; // "retry" or "exit", pressed in this order in one frame
    bool reint, quits;
    int guardados; // achievement saves
    int recargas;
};

class MuerteBotones : public MuerteTest, public ::testing::WithParamInterface<Pulsacion> {};

TEST_P(MuerteBotones, OnlyTheFirstPressCounts) {
    const Pulsacion& p = GetParam();
    // The scene's saver looks for its file in a folder of this test's own.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ulb_muerte_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::StoragePaths::setOverride(dir);
    eng::SaveFiles::forgetFiles();
    if (p.haySave) std::ofstream(dir / SaveController::Archivo) << "{}";
    eng::Preferences::shared().remove("Reint");
    int guardados = 0;
    auto previous = eng::Log::setSink([&](eng::LogLevel, const std::string& line) {
        if (line.find("guardar los logros") != std::string::npos ||
            line.find("Guardo los logros") != std::string::npos)
            ++guardados;
    });
    die();
    revealAll();
    // Every press in one frame, as a double click lands before the reload at its end.
    const eng::Scene* antes = engine.scene();
    for (const char* b : p.botones)
        button(std::string(b) == "retry" ? 1 : 2).onClick.invoke();
    step();
    // The fixture's scene is named after its file, which scenes/ does not hold: the reload
    // it asks for shows as a failed load of that name.
    int recargas = engine.scene() != antes || !engine.lastLoadStatus().ok();
    eng::Log::setSink(previous);
    EXPECT_EQ(eng::Preferences::shared().getInt("Reint", 0), p.reint ? 1 : 0) << p.caso;
    EXPECT_EQ(engine.quitRequested(), p.quits) << p.caso;
    EXPECT_EQ(guardados, p.guardados) << p.caso;
    EXPECT_EQ(recargas, p.recargas) << p.caso;
    eng::Preferences::shared().remove("Reint");
    eng::Preferences::shared().flush();
    eng::StoragePaths::setOverride({});
    eng::SaveFiles::forgetFiles();
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MuerteBotones,
    ::testing::Values(Pulsacion{"retry with a save", true, {"retry"}, true, false, 1, 1},
                      Pulsacion{"retry without a save", false, {"retry"}, false, false, 0, 1},
                      Pulsacion{"retry twice", true, {"retry", "retry"}, true, false, 1, 1},
                      Pulsacion{"exit", true, {"exit"}, false, true, 1, 0},
                      Pulsacion{"exit after retry", true, {"retry", "exit"}, true, false, 1, 1}),
    [](const auto& info) { return std::string(1, char('A' + info.index)); });

} // namespace
