/*
 * Checks menu pages that select their first button when enabled and bring it back when the current
 * selection has been switched off. Each test plants a selection in the scene's event system,
 * toggles pages or buttons, lets time pass and reads the selection again. One page waits on game
 * time and the other goes on working at time scale 0. The time scale is global, so it returns to 1
 * after each case that changes it and again in teardown.
 */
#include "fixtures/game/game_scene.hpp"

#include "UI/FirstSelect.hpp"

#include "engine/ui/event_system.hpp"

#include <gtest/gtest.h>

namespace {

class FirstSelectTest : public ::testing::Test {
protected:
    test::GameScene rig{"first_select"};
    eng::ui::EventSystem* events = nullptr;

    void SetUp() override {
        rig.start();
        events = &rig.get<eng::ui::EventSystem>("eventSystem");
    }
    void TearDown() override { eng::Time::setTimeScale(1); }
    eng::GameObject* selected() const { return events->currentSelectedGameObject(); }
};

TEST_F(FirstSelectTest, EnablingSelectsTheFirstButtonOverAnOldSelection) {
    for (const char* page : {"scaledPage", "unscaledPage"}) {
        SCOPED_TRACE(page);
        // A rival selection is planted first, so the page has to replace it. No step follows the
        // activation: the selection must change within SetActive itself.
        events->setSelectedGameObject(&rig.obj("scaledOther"));
        rig.obj(page).SetActive(true);
        std::string first = std::string(page) == "scaledPage" ? "scaledFirst" : "unscaledFirst";
        EXPECT_EQ(selected(), &rig.obj(first));
        rig.obj(page).SetActive(false);
    }
}

TEST_F(FirstSelectTest, ASwitchedOffSelectionComesBackWithinHalfASecond) {
    struct Case {
        const char* page;
        const char* first;
        const char* other;
        float timeScale;
        bool comesBack;
    };
    // The same steps run for both pages at both time scales. Only the scaled page at scale 0 fails
    // to recover, because its wait never advances.
    const Case cases[] = {{"scaledPage", "scaledFirst", "scaledOther", 1, true},
                          {"scaledPage", "scaledFirst", "scaledOther", 0, false},
                          {"unscaledPage", "unscaledFirst", "unscaledOther", 1, true},
                          {"unscaledPage", "unscaledFirst", "unscaledOther", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " at time scale " + std::to_string(c.timeScale));
        eng::Time::setTimeScale(c.timeScale);
        rig.obj(c.page).SetActive(true);
        rig.step();
        // The other button is selected while still active and switched off afterwards, which
        // leaves the event system pointing at an inactive object.
        events->setSelectedGameObject(&rig.obj(c.other));
        rig.obj(c.other).SetActive(false);
        // Slightly more than the half second allowed for the recovery.
        rig.seconds(0.55f);
        if (c.comesBack)
            EXPECT_EQ(selected(), &rig.obj(c.first));
        else
            EXPECT_EQ(selected(), &rig.obj(c.other)) << "game time stands still";
        // The button is shared by two cases, so it has to be active again before the next one
        // selects it.
        rig.obj(c.other).SetActive(true);
        rig.obj(c.page).SetActive(false);
        eng::Time::setTimeScale(1);
        rig.step();
    }
}

TEST_F(FirstSelectTest, ALiveSelectionIsKeptAndADisabledKeeperStopsWatching) {
    rig.obj("unscaledPage").SetActive(true);
    events->setSelectedGameObject(&rig.obj("unscaledOther"));
    // Long enough for two half-second waits, so a keeper that took the selection back would have
    // had time to do so.
    rig.seconds(1.1f);
    EXPECT_EQ(selected(), &rig.obj("unscaledOther")) << "an active selection is left alone";

    rig.get<FirstSelectUnscaled>("unscaledPage").setEnabled(false);
    // An empty selection would normally be a reason to step in. With the component disabled it has
    // to stay empty.
    events->setSelectedGameObject(nullptr);
    rig.seconds(1.1f);
    EXPECT_EQ(selected(), nullptr);
}

} // namespace
