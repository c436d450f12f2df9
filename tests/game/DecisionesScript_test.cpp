/*
 * Checks the answer buttons of a conversation: an offer of two or three answers fills texts,
 * callbacks and navigation, then passes from state 1 (shown but dead) to state 2 (coming alive)
 * after its delay. State 0, written by the caller, hides the buttons again. The tests run on a
 * fresh player scene in which an AnswerLog records the numbers of the pressed answers. The dialog
 * box's puedeClicar flag goes false while answers are up and true once they are hidden.
 */
#include "answer_log.hpp"
#include "fixtures/game/player_scene.hpp"

#include "UI/DecisionesScript.hpp"

#include "engine/ui/button.hpp"

#include <gtest/gtest.h>

ENG_REGISTER(test::AnswerLog)

namespace {

class DecisionesTest : public ::testing::Test {
protected:
    test::PlayerScene rig;
    DecisionesScript* answers = nullptr;
    eng::ui::Selectable* first = nullptr;
    test::AnswerLog* log = nullptr;

    void SetUp() override {
        answers = &rig.get<DecisionesScript>("decisiones");
        first = &rig.get<eng::ui::Button>("firstSelect");
        log = &rig.add<test::AnswerLog>(rig.make("Conversation"));
        rig.start();
    }

    // Builds a callback that calls Elegir(n) on the log, so a press leaves its number in
    // log->chosen.
    eng::Call pick(int n) { return eng::Call(log, &test::AnswerLog::Elegir, n); }
    void offer2(float delay = 0.5f) {
        answers->Nuevas2Decisiones(pick(1), pick(2), "Yes", "No", delay);
    }
    // The third text is empty, so each offer made through here also takes the placeholder path.
    void offer3(float delay = 0.5f) {
        answers->Nuevas3Decisiones(pick(1), pick(2), pick(3), "One", "Two", "", delay);
    }
    // Takes i from 1 to 3, as in the field names; the array itself starts at 0.
    eng::ui::Button* btn(int i) const {
        eng::ui::Button* b[] = {answers->btn1, answers->btn2, answers->btn3};
        return b[i - 1];
    }
    eng::ui::Text* txt(int i) const {
        eng::ui::Text* t[] = {answers->txt1, answers->txt2, answers->txt3};
        return t[i - 1];
    }
};

TEST_F(DecisionesTest, FirstFrameHidesEverythingAndAllowsDismissal) {
    // Both flags start with the opposite value, so the checks pass only if the first frame writes
    // them.
    rig.dialog->puedeClicar = false;
    answers->decisionesDesactivadas = false;
    rig.step();
    EXPECT_FALSE(answers->Decision1->activeSelf());
    EXPECT_FALSE(answers->Decision3->activeSelf());
    EXPECT_FALSE(answers->FirstSelect->activeSelf());
    EXPECT_TRUE(rig.dialog->puedeClicar);
    EXPECT_TRUE(answers->decisionesDesactivadas);
}

TEST_F(DecisionesTest, TwoAnswersShowDeadThenComeAliveAfterTheDelayAndFadeIn) {
    offer2(0.5f);
    EXPECT_EQ(answers->decisionesState, 1);
    EXPECT_TRUE(answers->Decision1->activeSelf());
    EXPECT_TRUE(answers->Decision2->activeSelf());
    EXPECT_FALSE(answers->Decision3->activeSelf());
    EXPECT_EQ(txt(1)->text, "Yes");
    EXPECT_EQ(txt(2)->text, "No");
    rig.step();
    EXPECT_FALSE(rig.dialog->puedeClicar);
    EXPECT_FALSE(btn(1)->interactable);
    EXPECT_FLOAT_EQ(txt(1)->color.a, 0);
    // 0.45 s stays short of the 0.5 s delay and the next 0.1 s crosses it, which pins the change
    // of state to a narrow window.
    rig.seconds(0.45f);
    EXPECT_EQ(answers->decisionesState, 1);
    rig.seconds(0.1f);
    EXPECT_EQ(answers->decisionesState, 2);
    EXPECT_FALSE(btn(1)->interactable) << "still fading in";
    rig.seconds(0.22f);
    EXPECT_GE(txt(1)->color.a, 1.f);
    EXPECT_TRUE(btn(1)->interactable);
    EXPECT_TRUE(btn(1)->get<eng::ui::Image>()->raycastTarget);
    EXPECT_FALSE(rig.dialog->puedeClicar) << "answers keep the line up";
    btn(2)->press();
    EXPECT_EQ(log->chosen, std::vector<int>{2});
    EXPECT_EQ(answers->decisionesState, 2) << "choosing does not hide by itself";
}

TEST_F(DecisionesTest, CallerHidesTheAnswersWithStateZero) {
    offer3(0);
    rig.seconds(0.3f);
    answers->decisionesState = 0;
    rig.step();
    for (eng::GameObject* g :
         {answers->Decision1, answers->Decision2, answers->Decision3, answers->FirstSelect})
        EXPECT_FALSE(g->activeSelf());
    EXPECT_TRUE(rig.dialog->puedeClicar);
    // Hiding also drops the callbacks and clears the alpha, so a later offer starts from dead,
    // transparent buttons.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(btn(i)->onClick.listenerCount(), 0u);
        EXPECT_FALSE(btn(i)->interactable);
        EXPECT_EQ(txt(i)->color, eng::Color(1, 1, 1, 0));
    }
}

TEST_F(DecisionesTest, ThreeAnswersAndEmptyTextsAndAZeroDelayStillPassInactive) {
    offer3(0);
    EXPECT_TRUE(answers->Decision3->activeSelf());
    EXPECT_EQ(txt(3)->text, "[NO TEXT FOUND]");
    EXPECT_EQ(answers->decisionesState, 1);
    // The offer call itself leaves state 1 even with a delay of 0; the change to state 2 takes a
    // frame.
    rig.step();
    EXPECT_EQ(answers->decisionesState, 2);
    EXPECT_FALSE(btn(3)->interactable);
    rig.seconds(0.22f);
    btn(3)->press();
    btn(1)->press();
    EXPECT_EQ(log->chosen, (std::vector<int>{3, 1}));
}

TEST_F(DecisionesTest, NavigationLinksUpAndDownOnly) {
    struct Link {
        eng::ui::Selectable* from;
        eng::ui::Selectable *up, *down;
    };
    auto check = [](const std::vector<Link>& links) {
        for (const Link& l : links) {
            eng::ui::Navigation n = l.from->navigation();
            EXPECT_EQ(n.mode, eng::ui::NavigationMode::Explicit);
            EXPECT_FALSE(n.wrapAround);
            EXPECT_EQ(n.selectOnUp, l.up);
            EXPECT_EQ(n.selectOnDown, l.down);
            EXPECT_EQ(n.selectOnLeft, nullptr);
            EXPECT_EQ(n.selectOnRight, nullptr);
        }
    };
    // With two answers, up and down from either one lead to the other, and the unused third button
    // gets no links. The first selectable leads down to the first answer and up to the last.
    offer2();
    check({{first, btn(2), btn(1)},
           {btn(1), btn(2), btn(2)},
           {btn(2), btn(1), btn(1)},
           {btn(3), nullptr, nullptr}});
    // With three, the ring is closed by explicit links: up from 1 is 3 and down from 3 is 1,
    // although wrapAround stays false.
    offer3();
    check({{first, btn(3), btn(1)},
           {btn(1), btn(3), btn(2)},
           {btn(2), btn(1), btn(3)},
           {btn(3), btn(2), btn(1)}});
}

TEST_F(DecisionesTest, ANewOfferReplacesCallbacksAndRestartsInactive) {
    offer3(0);
    rig.seconds(0.3f);
    // The new offer arrives while three live answers are up. If the old listeners stayed, a press
    // on button 1 would log 1 besides 10.
    answers->Nuevas2Decisiones(pick(10), pick(20), "A", "B", 1);
    EXPECT_EQ(answers->decisionesState, 1);
    EXPECT_FALSE(answers->Decision3->activeSelf());
    EXPECT_EQ(btn(1)->onClick.listenerCount(), 1u);
    rig.seconds(1.3f);
    btn(1)->press();
    EXPECT_EQ(log->chosen, std::vector<int>{10});
}

TEST_F(DecisionesTest, APendingActivationAfterHidingShowsNothing) {
    offer2(1);
    rig.step();
    // Hiding does not cancel the pending activation: after its second it still writes state 2, but
    // the buttons stay hidden and the dialog can be dismissed.
    answers->decisionesState = 0;
    rig.step();
    rig.seconds(1.1f);
    EXPECT_EQ(answers->decisionesState, 2);
    EXPECT_FALSE(answers->Decision1->activeSelf());
    EXPECT_TRUE(rig.dialog->puedeClicar);
}

TEST_F(DecisionesTest, StoppedTimeHoldsTheActivationAndTheFade) {
    offer2(0.2f);
    // Frames still run at time scale 0, but the delay counts scaled time, so a second of them does
    // not use up the 0.2 s.
    eng::Time::setTimeScale(0);
    rig.seconds(1);
    EXPECT_EQ(answers->decisionesState, 1);
    eng::Time::setTimeScale(1);
    rig.seconds(0.3f);
    EXPECT_EQ(answers->decisionesState, 2);
    eng::Time::setTimeScale(0);
    rig.step();
    float alpha = txt(1)->color.a;
    rig.seconds(1);
    EXPECT_FLOAT_EQ(txt(1)->color.a, alpha);
    eng::Time::setTimeScale(1);
}

} // namespace
