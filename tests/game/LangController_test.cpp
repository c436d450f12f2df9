// The language index: only the preferences write it, and each choice is stored for the next
// start.
#include "game_rig.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/PrefsManager.hpp"

#include "engine/persist/preferences.hpp"

#include <gtest/gtest.h>

namespace {

class LangControllerTest : public ::testing::Test {
protected:
    test::GameRig rig;
    eng::GameObject& services = rig.make("services");
    LangController& lang = rig.add<LangController>(services);
    PrefsManager& prefs = rig.add<PrefsManager>(services);

    LangControllerTest() {
        eng::Preferences::shared().clear();
        prefs.lang = &lang;
    }
    ~LangControllerTest() override { eng::Preferences::shared().clear(); }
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

    test::GameRig next; // a scene reload reads the stored choice
    auto& obj = next.make("services");
    auto& lang2 = next.add<LangController>(obj);
    auto& prefs2 = next.add<PrefsManager>(obj);
    prefs2.lang = &lang2;
    next.start();
    EXPECT_EQ(lang2.LangIndex, 7);
    EXPECT_FALSE(prefs2.NECESITAIDIOMA);
}

TEST_F(LangControllerTest, WorksWithoutARenderSystemOrCamera) {
    rig.start(); // headless: nothing to apply the screen and look settings to
    EXPECT_EQ(lang.LangIndex, 1);
    EXPECT_TRUE(eng::Preferences::shared().has("fotosen"));
}

} // namespace
