// The language index: only the preferences write it, and each choice is stored for the next
// start.
#include "fixtures/game/game_scene.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/PrefsManager.hpp"

#include "engine/persist/preferences.hpp"

#include <gtest/gtest.h>

namespace {

class LangControllerTest : public ::testing::Test {
protected:
    LangControllerTest() { eng::Preferences::shared().clear(); }
    ~LangControllerTest() override { eng::Preferences::shared().clear(); }

    test::GameScene rig{"player"};
    LangController& lang = rig.get<LangController>("gameServices");
    PrefsManager& prefs = rig.get<PrefsManager>("gameServices");
};

TEST_F(LangControllerTest, PickedLanguageIsAppliedAndKeptForTheNextStart) {
    rig.start();
    ASSERT_TRUE(prefs.NECESITAIDIOMA);
    for (int idioma : {0, 9, 7}) {
        prefs.Idioma = idioma;
        prefs.ActualizarIdioma();
        EXPECT_EQ(lang.LangIndex, idioma);
        EXPECT_EQ(eng::Preferences::shared().getInt("idioma", -1), idioma);
    }

    test::GameScene next{"player"}; // a scene reload reads the stored choice
    auto& lang2 = next.get<LangController>("gameServices");
    auto& prefs2 = next.get<PrefsManager>("gameServices");
    next.start();
    EXPECT_EQ(lang2.LangIndex, 7);
    EXPECT_FALSE(prefs2.NECESITAIDIOMA);
}

TEST_F(LangControllerTest, WorksHeadless) {
    rig.start(); // headless: nothing to apply the screen and look settings to
    EXPECT_EQ(lang.LangIndex, 1);
    EXPECT_TRUE(eng::Preferences::shared().has("fotosen"));
}

} // namespace
