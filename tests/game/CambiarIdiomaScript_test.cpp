// The language picker: no click during its fade-in, the language applied at the click, the
// waiting flag cleared only once it has faded out, and the lists filled once.
#include "menu_scene_fixture.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/PrefsManager.hpp"
#include "UI/Menus/CambiarIdiomaScript.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

namespace {

// Exercises the language picker in the menu scene by opening it, stepping frames through its fades
// and pressing its buttons. A choice is checked in three places: LangController holds the language
// in use, the saved "idioma" preference holds the stored one, and PrefsManager's NECESITAIDIOMA
// stays true until the picker has gone. The frame counts matter, because clicks count only after
// the fade-in and the flag drops only after the fade-out.
class Selector : public test::MenuSceneTest {
protected:
    Selector() : MenuSceneTest("play") {}
    CambiarIdiomaScript* picker = nullptr;
    PrefsManager* pm = nullptr;
    LangController* lang = nullptr;
    void SetUp() override {
        MenuSceneTest::SetUp();
        picker = find<CambiarIdiomaScript>("idiomas");
        pm = find<PrefsManager>("gameServices");
        lang = find<LangController>("gameServices");
    }
};

// Thirty frames give half the opacity, so a fade takes about sixty. The press at frame 30 must
// change nothing, and 61 frames after opening the buttons are live. On the way out the picker is
// still held 58 frames after the click and released by 61.
TEST_F(Selector, FadesInTakesOneClickAppliesItAtOnceAndReleasesAfterItsFadeOut) {
    picker->InicializarIdiomas();
    EXPECT_TRUE(picker->gameObject().activeSelf());
    EXPECT_TRUE(pm->NECESITAIDIOMA);
    ASSERT_EQ(picker->Btns.size(), 10u);
    EXPECT_LT(picker->Titulo->color.a, 0.02f) << "its first step is taken at once";
    step(30);
    EXPECT_NEAR(picker->Imgs[0]->color.a, 0.5f, 0.05f);
    EXPECT_EQ(picker->Imgs[3]->color.r, picker->Titulo->color.r) << "in the title's colour";
    picker->Btns[6]->press(); // during the fade-in
    EXPECT_EQ(lang->LangIndex, 1);
    EXPECT_FALSE(picker->Imgs[6]->raycastTarget);
    EXPECT_FALSE(picker->FistSelect->activeSelf());
    step(31);
    EXPECT_TRUE(picker->Btns[6]->interactable);
    EXPECT_TRUE(picker->Imgs[6]->raycastTarget);
    EXPECT_TRUE(picker->FistSelect->activeSelf());

    picker->Btns[6]->press(); // Russian
    EXPECT_EQ(lang->LangIndex, 6) << "applied at the click";
    EXPECT_EQ(prefs().getInt("idioma", -1), 6);
    EXPECT_FALSE(picker->FistSelect->activeSelf());
    EXPECT_FALSE(picker->Btns[0]->interactable);
    EXPECT_TRUE(pm->NECESITAIDIOMA);
    step(58);
    EXPECT_TRUE(pm->NECESITAIDIOMA) << "held until the fade-out is over";
    EXPECT_TRUE(picker->gameObject().activeSelf());
    step(3);
    EXPECT_FALSE(pm->NECESITAIDIOMA);
    EXPECT_FALSE(picker->gameObject().activeSelf());
}

TEST_F(Selector, TheSameLanguageAgainStillWritesAndReleasesAndTheListsAreFilledOnce) {
    for (int vez = 0; vez < 2; ++vez) {
        // With the stored value gone, reading 1 afterwards proves that SetIdioma wrote it, even
        // though the language was already 1.
        prefs().remove("idioma");
        picker->InicializarIdiomas();
        // Enough frames for the whole fade-in, since a choice is only taken after it.
        step(62);
        picker->SetIdioma(1);
        EXPECT_EQ(prefs().getInt("idioma", -1), 1);
        step(62);
        EXPECT_FALSE(pm->NECESITAIDIOMA);
        // Still ten on the second opening; lists filled again each time would hold twenty.
        EXPECT_EQ(picker->Imgs.size(), 10u);
        EXPECT_EQ(picker->Btns.size(), 10u);
    }
}

TEST_F(Selector, EachButtonIsLabelledInItsOwnLanguageAndBoundToItsIndex) {
    const char* nombres[] = {"Español", "English", "Português", "Italiano", "Français",
                             "Deutsch", "Русский", "中文",      "日本語",   "한국어"};
    for (int i = 0; i < 10; ++i) {
        eng::GameObject& b = *picker->Botones[size_t(i)];
        EXPECT_EQ(b.getInChildren<eng::ui::Text>(true)->text, nombres[i]);
        // The binding is read as data and not pressed, so the method name and its integer argument
        // are checked without changing the language.
        const auto& bind = b.get<eng::ui::Button>()->onClick.bindings;
        ASSERT_EQ(bind.size(), 1u);
        EXPECT_EQ(bind[0].method(), "SetIdioma");
        EXPECT_EQ(std::get<int>(bind[0].arg()), i);
    }
}

} // namespace
